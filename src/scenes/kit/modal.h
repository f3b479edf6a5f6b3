// A modal: the screen dims, a window pops up in the middle with a title ribbon and a close button,
// and nothing behind it can be pressed until it goes. Show and Hide animate in real time, so a
// modal opened on a paused game still moves.
//
//   Modal& settings = MakeModal(screen, "Settings", "설정", {900, 1000});
//   Column(settings.body(), "Rows") ...;
//   gear.onClick.AddAuthored(settings, &Modal::Show);
#pragma once

#include <functional>
#include <string>

#include "engine/widgets/canvas.h"
#include "engine/widgets/ui_event.h"
#include "scenes/kit/widget.h"

namespace keg::kit {

class ThemedButton;

class Modal : public Component {
 public:
  Ref<CanvasGroup> group;
  Ref<RectTransform> window;
  Ref<RectTransform> content;
  Ref<ThemedButton> closeButton;
  // What the close button and a tap on the dim do; empty hides the modal. A screen that closes it
  // its own way sets this.
  std::function<void()> close;
  // A tap on the dim outside the window closes it too.
  bool closeOnShade = true;
  UiEvent<> onHidden;

  // The window's inside, below the title: put the modal's pieces here.
  SceneObject& body() const { return content->object(); }
  bool shown() const { return object().activeSelf() && !_hiding; }
  void AskClose();
  void Show();
  void Hide();

 protected:
  void Awake() override;

 private:
  Routine CoPop(bool in);
  RoutineHandle _pop;
  bool _hiding = false;
};

// Starts hidden.
Modal& MakeModal(SceneObject& screen, std::string name, std::string title, Vec2 windowSize);

}  // namespace keg::kit
