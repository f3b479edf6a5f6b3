// Small components whose one operation an authored button calls: back to the start scene, open
// a web link, record a click for analytics.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace keg {

class Analytics;
class LinkOpener;

class GoToStartScene : public Component {
 public:
  std::string startSceneName = "Start";

  // Unpauses the game (time scale 1) and loads the start scene in place of this one.
  void Go();
};

class OpenURLButton : public Component {
 public:
  std::string url;
  // The app's link opener; it must outlive the button.
  const LinkOpener* links = nullptr;

  void Open();
};

class AnalyticsButton : public Component {
 public:
  std::string buttonId;
  // The app's analytics; it must outlive the button. Events before its start-up are dropped by
  // the service itself, with a warning.
  Analytics* analytics = nullptr;

  // Records "button_click" with "button_id" = buttonId.
  void OnClick();
};

}  // namespace keg
