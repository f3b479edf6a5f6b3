#include "platform/backend.h"

#include <fmt/format.h>

#include "engine/scene/world.h"
#include "platform/backend_answers.h"

namespace keg {

std::string BackendError::GenerateErrorReport() const {
  std::string where = code == 0 ? std::string("no answer")
                                : fmt::format("HTTP {}{}{}", code, status.empty() ? "" : " ", status);
  std::string report = fmt::format("{} failed: {} (error {}, {})", call.empty() ? "call" : call,
                                   error.empty() ? "unknown error" : error, errorCode, where);
  if (!message.empty()) report += ": " + message;
  for (const auto& [field, problems] : details) {
    report += fmt::format("; {}: {}", field, fmt::join(problems, ", "));
  }
  return report;
}

Backend::Backend() : _self(std::make_shared<Backend*>(this)) {}
Backend::~Backend() = default;

void Backend::AttachTo(World& world) {
  // The world may outlive the backend and the backend the world, so the system holds only a weak
  // handle and is never removed.
  std::weak_ptr<Backend*> self = _self;
  world.AddSystem(World::Stage::Input, [self] {
    if (auto backend = self.lock()) (*backend)->Poll();
  });
}

void AnswerQueue::Add(std::function<void()> deliver) {
  Add(std::move(deliver), BackendFrame());
}

void AnswerQueue::Add(std::function<void()> deliver, int64_t askedInFrame) {
  _waiting.push_back({askedInFrame, std::move(deliver)});
}

void AnswerQueue::DeliverDue() {
  int64_t now = BackendFrame();
  // Delivering completes tasks and nothing else runs here, yet take the due ones out first, so
  // that an answer queued while delivering waits for its own later frame.
  std::vector<Waiting> due, later;
  for (auto& w : _waiting) (w.frame < now ? due : later).push_back(std::move(w));
  _waiting = std::move(later);
  for (auto& w : due) w.deliver();
}

void AnswerQueue::DeliverAll() {
  auto all = std::move(_waiting);
  _waiting.clear();
  for (auto& w : all) w.deliver();
}

int64_t BackendFrame() {
  World* world = World::CurrentOrNull();
  return world ? world->clock().frameCount : 0;
}

BackendError ClientError(std::string_view call, std::string_view name, std::string message) {
  BackendError error;
  error.call = std::string(call);
  error.error = std::string(name);
  error.message = std::move(message);
  return error;
}

}  // namespace keg
