// Whatever a server sends back, each call's reader gives a value or a BackendError, never a
// crash, and never a success without the parts that call needs.
#include "fuzz_input.h"
#include "platform/http_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace keg;
  fuzz::Input input(data, size);
  uint8_t call = input.Byte();
  HttpReply reply;
  // Most replies are answers with a 200; the rest any status a server may send.
  uint8_t status = input.Byte();
  reply.status = status < 160 ? 200 : 100 + (status - 160) * 5;
  reply.body = std::string(input.Rest());
  switch (call % 5) {
    case 0:
      if (auto login = ReadLoginReply("LoginWithCustomID", reply);
          login && (login.value().sessionTicket.empty() || login.value().playerId.empty()))
        fuzz::Broken("a login succeeded without its ticket or player id");
      break;
    case 1:
      (void)ReadUserDataReply("GetUserData", reply);
      break;
    case 2:
      (void)ReadEmptyReply("UpdateUserData", reply);
      break;
    case 3:
      (void)ReadDisplayNameReply("UpdateUserTitleDisplayName", reply);
      break;
    default:
      (void)ReadLeaderboardReply("GetLeaderboard", reply);
      break;
  }
  if (reply.status != 200) {
    if (ReadEmptyReply("UpdateUserData", reply))
      fuzz::Broken("a reply other than a 200 passed for a success");
  }
  return 0;
}
