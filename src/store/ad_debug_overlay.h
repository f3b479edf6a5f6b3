// AdDebugOverlay: the last lines of the ads' log on screen, for whoever tests ads on a device.
// The queue belongs to the app and keeps the newest 200 lines; lines logged before an overlay
// exists wait there and show once one is made. The ad managers and the ad button queue their own
// lines; Log adds any other.
//
//   AdDebugOverlay::Log("[Ads] preload start");
//
// The first overlay survives scene loads; a second destroys its own object. Not for players:
// the Workshop's test tools show and hide one.
#pragma once

#include <deque>
#include <string>

#include "engine/scene/component.h"

namespace keg {

class Label;

class AdDebugOverlay : public Component {
 public:
  static constexpr size_t kMaxQueuedLines = 200;

  Ref<Label> text;  // found among the children when unset
  int maxLines = 20;

  // Writes the line to the log as well.
  static void Log(std::string msg);
  // Only queues and redraws: for lines that have gone to the log already.
  static void Queue(std::string msg);
  static void Flush();
  static const std::deque<std::string>& lines() { return _lines; }
  static AdDebugOverlay* instance() { return _instance.get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool FindText();

  static inline std::deque<std::string> _lines;
  static inline Ref<AdDebugOverlay> _instance;
};

}  // namespace keg
