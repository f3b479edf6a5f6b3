// What the two backends share behind the Backend interface: answers held until a later frame, the
// fault switch, and the errors the client makes itself. Not for the game's code.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/service_fault.h"

namespace keg {

// Answers waiting for their frame. Each is delivered by the first poll of a frame after the one
// it was queued in, so a caller never sees its answer inside the call that asked for it.
class AnswerQueue {
 public:
  void Add(std::function<void()> deliver);
  // For an answer to a call made in `askedInFrame`, which may be delivered in the frame now running.
  void Add(std::function<void()> deliver, int64_t askedInFrame);
  void DeliverDue();
  void DeliverAll();
  bool empty() const { return _waiting.empty(); }

 private:
  struct Waiting {
    int64_t frame;
    std::function<void()> deliver;
  };
  std::vector<Waiting> _waiting;
};

// The frame now running, or 0 outside any world.
int64_t BackendFrame();

BackendError ClientError(std::string_view call, std::string_view name, std::string message);

// The answer `result`, delivered by the queue on a later frame.
template <class T>
Task<BackendResult<T>> AnswerLater(AnswerQueue& queue, BackendResult<T> result) {
  TaskSource<BackendResult<T>> source;
  queue.Add([source, result = std::move(result)]() mutable { source.SetResult(std::move(result)); });
  return source.task();
}

template <class T>
Task<BackendResult<T>> RefuseNow(BackendError error) {
  return CompletedTask(BackendResult<T>(std::move(error)));
}

// What the fault switch makes of a call; nothing when the call goes ahead.
template <class T>
std::optional<Task<BackendResult<T>>> FaultAnswer(ServiceFault fault, std::string_view call,
                                                  AnswerQueue& queue) {
  switch (fault) {
    case ServiceFault::None:
      return std::nullopt;
    case ServiceFault::Off:
      return RefuseNow<T>(ClientError(call, backend_error::kServiceOff, "the backend is switched off"));
    case ServiceFault::Silent:
      // A source nobody completes: the call stays pending, as with a service that hangs.
      return TaskSource<BackendResult<T>>().task();
    case ServiceFault::Error: {
      BackendError error =
          ClientError(call, backend_error::kServiceUnavailable, "the backend failed the call");
      error.code = 503;
      error.status = "ServiceUnavailable";
      return AnswerLater<T>(queue, std::move(error));
    }
  }
  return std::nullopt;
}

}  // namespace keg
