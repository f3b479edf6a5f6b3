/*
 * Builds the error for a failed host call: each constructor ends in the three-argument one, which
 * stores the texts and sets the platform-unavailable flag by searching the message for known
 * marks.
 */
#include "bridge/host_shared.h"

#include <utility>

namespace keg::bridge {
namespace {

// What a host's script engine says when its side of the bridge is missing, in the order tested.
constexpr std::string_view kUnavailableMarks[] = {
    "__MORVALE_NATIVE_EMITTER",
    "ReactNativeWebView",
    "is not a constant handler",
};

}  // namespace

bool MessageSaysPlatformUnavailable(std::string_view message) {
  if (message.empty()) return false;
  // A case-sensitive substring match, so "window.ReactNativeWebView is undefined" counts, while
  // "reactnativewebview" does not.
  for (std::string_view mark : kUnavailableMarks)
    if (message.find(mark) != std::string_view::npos) return true;
  return false;
}

QRVException::QRVException(const std::string& message)
    : QRVException(std::string(), message, std::string()) {}

QRVException::QRVException(std::string apiName, const std::string& message)
    : QRVException(std::move(apiName), message, std::string()) {}

QRVException::QRVException(std::string apiName, const std::string& message, std::string errorCode)
    : std::runtime_error(message),
      _apiName(std::move(apiName)),
      _errorCode(std::move(errorCode)),
      _platformUnavailable(MessageSaysPlatformUnavailable(message)) {}

QRVException::QRVException(const std::string& message, std::exception_ptr innerException)
    : QRVException(message) {
  // Set in the body because a delegating constructor cannot also initialise members.
  _inner = std::move(innerException);
}

}  // namespace keg::bridge
