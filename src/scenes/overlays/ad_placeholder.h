// AdPlaceholderOverlay: what stands where a rewarded ad would play. It covers every screen, is
// marked "테스트 광고", and counts down a few seconds of real time; once the count is out the
// reward is earned, and the player closes it. Closing it before then earns nothing.
//
//   AdPlaceholderOverlay::Install(services.ads());   // once, after the world exists
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "platform/rewarded_ads.h"

namespace keg {

class Button;
class Image;
class Label;

class AdPlaceholderOverlay : public Component, public AdPlaceholder {
 public:
  // Builds the placeholder, hidden and kept across scene loads, and makes it the one `ads` shows.
  static AdPlaceholderOverlay& Install(RewardedAds& ads);

  void Show(const AdPlaceholderContent& content, std::function<void(AdViewEvent)> report) override;
  bool showing() const { return static_cast<bool>(_report); }
  // Seconds left of the count; 0 once the reward is earned.
  float secondsLeft() const { return _left; }
  // What the close button does.
  void Close();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void ShowCount();

  std::weak_ptr<RewardedAds*> _ads;
  std::function<void(AdViewEvent)> _report;
  float _seconds = 0;
  float _left = 0;
  Ref<Label> _count;
  Ref<Label> _caption;
  Ref<Image> _bar;
  // Grey while closing forfeits the reward, green once it keeps it.
  Ref<Button> _close;
};

}  // namespace keg
