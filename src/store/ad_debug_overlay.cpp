/*
 * Keeps a shared queue of log lines and draws its newest ones into a label. Log and Queue both end
 * in Flush, which does nothing until an overlay with a label exists; Awake flushes too, so earlier
 * lines appear then.
 */
#include "store/ad_debug_overlay.h"

#include "engine/core/log.h"
#include "engine/scene/app_lifetime.h"
#include "engine/widgets/label.h"

namespace keg {

void AdDebugOverlay::Awake() {
  if (!KeepFirstInstance(_instance, *this)) return;
  FindText();
  Flush();
}

void AdDebugOverlay::Start() {
  if (_instance.get() == this) Log("[Overlay] started");
}

void AdDebugOverlay::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the first overlay.
  if (_instance.get() == this) _instance.Reset();
}

bool AdDebugOverlay::FindText() {
  if (!text) text = Ref<Label>(object().GetComponentInChildren<Label>(true));
  return static_cast<bool>(text);
}

void AdDebugOverlay::Log(std::string msg) {
  LogInfo(msg);
  Queue(std::move(msg));
}

void AdDebugOverlay::Queue(std::string msg) {
  _lines.push_back(std::move(msg));
  while (_lines.size() > kMaxQueuedLines) _lines.pop_front();
  Flush();
}

void AdDebugOverlay::Flush() {
  AdDebugOverlay* overlay = _instance.get();
  if (!overlay || !overlay->FindText()) return;
  // A negative maxLines counts as 0. With 200 lines queued and maxLines at 20, drawing starts at
  // index 180.
  size_t shown = std::min(_lines.size(), static_cast<size_t>(std::max(overlay->maxLines, 0)));
  std::string text;
  for (size_t i = _lines.size() - shown; i < _lines.size(); ++i) text += _lines[i] + "\n";
  overlay->text->SetText(std::move(text));
}

}  // namespace keg
