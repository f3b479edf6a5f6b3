// Messages from the host app, whole or as the data of a reply to a callback waiting for a value of
// each kind: each reaches its callback, its error handler or the log, and none crashes.
#include <array>

#include "bridge/host_records.h"
#include "bridge/qrv_core.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "fuzz_input.h"

namespace {

using namespace keg;
using namespace keg::bridge;

constexpr std::array<const char*, 4> kEntries{"OnQRVCallback", "OnQRVEventCallback",
                                              "OnVisibilityStateChanged", "OnNestedCallback"};

struct Host {
  World world;
  QRVCore& core = QRVCore::Instance();

  void Send(const char* entry, std::string_view json) {
    if (SceneObject* object = world.FindObjectByName("QRVCore"))
      object->SendMessage(entry, std::string(json));
  }

  // A reply of `type` to a callback waiting for a T, with the input as its data.
  template <class T>
  void Reply(const char* type, bool success, std::string_view data) {
    std::string id = core.RegisterCallback<T>([](T) {}, [](const QRVException&) {});
    QRVCore::CallbackData message;
    message.CallbackId = id;
    message.TypeName = type;
    message.Result = ToJson(APIResponse{success, std::string(data), success ? "" : std::string(data)});
    Send("OnQRVCallback", ToJson(message));
    core.RemoveCallback(id);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  static Host host;
  uint8_t kind = input.Byte();
  bool success = !(input.Byte() & 0x80);
  std::string_view text = input.Rest();
  switch (kind % 12) {
    case 0:
    case 1:
    case 2:
    case 3:
      host.Send(kEntries[kind % 4], text);
      break;
    case 4:
      host.Reply<std::string>("string", success, text);
      break;
    case 5:
      host.Reply<double>("double", success, text);
      break;
    case 6:
      host.Reply<std::optional<bool>>("bool?", success, text);
      break;
    case 7:
      host.Reply<NetworkStatus>("NetworkStatus", success, text);
      break;
    case 8:
      host.Reply<std::optional<AppLoginResult>>("AppLoginResult", success, text);
      break;
    case 9:
      host.Reply<std::optional<std::vector<ImageResponse>>>("ImageResponse[]", success, text);
      break;
    case 10:
      host.Reply<std::optional<IAPGetPendingOrdersResult>>("IAPGetPendingOrdersResult", success, text);
      break;
    default:
      host.Reply<std::optional<SafeAreaInsets>>("SafeAreaInsets", success, text);
      break;
  }
  return 0;
}
