// ShopCard: one card slot of the card shop. Binding shows a card (title, description, price, icon)
// and makes a click buy it; binding nothing shows "-" and takes no click. Cards slide up into
// place with a small pop, on real time, so that they appear while the game is paused too.
#pragma once

#include <array>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace keg {

class Button;
class Image;
class Label;
class RectTransform;
struct CardDef;

class ShopCard : public Component {
 public:
  Ref<Button> button;
  Ref<Label> titleText, descText, costText;
  Ref<Image> iconImage;
  // The frame shows the card's rarity when its four sprites are set (normal, rare, hero, legend).
  Ref<Image> frameImage;
  std::array<std::string, 4> rareFrameSprites;
  // The slot's place in the offer; -1 before the first binding.
  int index = -1;
  float appearSlideY = -40;
  float appearDuration = 0.14f;
  float appearPop = 1.06f;

  void Bind(int idx, const CardDef* def);
  void PlayAppear(float delay);
  void CaptureBasePos();
  Vec2 BasePos() const { return basePos; }

 protected:
  void Awake() override;

 private:
  Routine CoAppear(float delay);
  static std::string IconOf(const CardDef& def);

  Ref<RectTransform> rect;
  RoutineHandle appearCo;
  Vec2 basePos{};
};

}  // namespace keg
