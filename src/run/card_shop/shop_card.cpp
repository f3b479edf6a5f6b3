/*
 * Fills one shop slot from a card definition and runs its entrance. Bind records the slot's rest
 * position and wires the button, so that a click passes the slot's index to GameFlow, which looks
 * the card up in its current offer. PlayAppear then moves the card from an offset back to that
 * rest position. Both halves share basePos, so it must be captured after the layout has settled
 * and before PlayAppear starts.
 */
#include "run/card_shop/shop_card.h"

#include <algorithm>
#include <numbers>

#include "engine/core/format.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "run/card_shop/card_def.h"
#include "run/card_shop/game_flow.h"

namespace keg {
namespace {

constexpr float kMinAppearSeconds = 0.01f;
constexpr float kAppearStartScale = 0.98f;
constexpr const char* kEmptyTitle = "-";

void PlaceAt(RectTransform& rt, Vec2 at, float scale) {
  rt.SetAnchoredPosition(at);
  rt.object().SetLocalScale(scale);
}

}  // namespace

void ShopCard::Awake() {
  rect = Ref<RectTransform>(object().GetComponent<RectTransform>());
}

void ShopCard::CaptureBasePos() {
  if (!rect) rect = Ref<RectTransform>(object().GetComponent<RectTransform>());
  RectTransform* rt = rect.get();
  if (!rt) return;
  // An appear cut short (a reroll mid-slide) leaves the card lowered: that is not its place.
  if (appearCo.running()) {
    StopRoutine(appearCo);
    PlaceAt(*rt, basePos, 1);
  }
  basePos = rt->anchoredPosition();
}

// The definition's own sprite wins; otherwise a unit card borrows the one on its template. An
// empty result means no icon, and Bind then disables the image.
std::string ShopCard::IconOf(const CardDef& def) {
  if (!def.cardSprite.empty()) return def.cardSprite;
  if (def.type != CardType::Unit || !def.unitPrefab) return "";
  const SpriteRenderer* renderer = def.unitPrefab->prototype().GetComponentInChildren<SpriteRenderer>(true);
  return renderer && renderer->sprite() ? renderer->sprite()->name : "";
}

void ShopCard::Bind(int idx, const CardDef* def) {
  CaptureBasePos();
  index = idx;
  Button* b = button.get();
  // Slots are bound again for each new offer; without this, listeners would pile up and one click
  // would buy several times.
  if (b) b->onClick.RemoveAllListeners();
  Image* icon = iconImage.get();
  if (!def) {
    if (Label* t = titleText.get()) t->SetText(kEmptyTitle);
    if (Label* t = descText.get()) t->SetText("");
    if (Label* t = costText.get()) t->SetText("");
    if (icon) {
      icon->SetSprite(static_cast<const Sprite*>(nullptr));
      icon->SetEnabled(false);
    }
    if (b) b->SetInteractable(false);
    return;
  }
  if (Label* t = titleText.get()) t->SetText(def->title);
  if (Label* t = descText.get()) t->SetText(def->desc);
  if (Label* t = costText.get()) t->SetText(Format("{0}", def->cost));
  if (icon) {
    const std::string sprite = IconOf(*def);
    if (sprite.empty())
      icon->SetSprite(static_cast<const Sprite*>(nullptr));
    else
      icon->SetSprite(sprite);
    icon->preserveAspect = true;
    icon->SetEnabled(!sprite.empty());
  }
  // The rarity's number is the index into the sprites, so their order must follow the enum. A
  // rarity without a sprite leaves the frame as it is.
  const auto rare = static_cast<size_t>(def->rare);
  if (Image* frame = frameImage.get();
      frame && rare < rareFrameSprites.size() && !rareFrameSprites[rare].empty())
    frame->SetSprite(rareFrameSprites[rare]);
  if (!b) return;
  b->SetInteractable(true);
  b->onClick.AddListener(*this, [this] {
    if (GameFlow* flow = GameFlow::I.get()) flow->BuyCard(index);
  });
}

void ShopCard::PlayAppear(float delay) {
  if (!object().activeInHierarchy() || !rect) return;
  if (appearCo) StopRoutine(appearCo);
  appearCo = StartRoutine(CoAppear(delay));
}

// The card stands at rest during its delay, then jumps to the offset and slides back. The
// references are checked after each wait because the card may be destroyed meanwhile.
Routine ShopCard::CoAppear(float delay) {
  Ref<RectTransform> rt = rect;
  const Vec2 rest = basePos;
  PlaceAt(*rt, rest, 1);
  if (delay > 0) {
    co_await RealSeconds(delay);
    if (!rt) co_return;
    PlaceAt(*rt, rest, 1);
  }
  const Vec2 from = rest + Vec2{0, appearSlideY};
  PlaceAt(*rt, from, kAppearStartScale);
  const float pop = appearPop;
  co_await Tween(std::max(appearDuration, kMinAppearSeconds), Clock::Real, [=](float p) {
    if (!rt) return;
    // Peaks halfway, where the scale equals appearPop, and returns to 0 at the end. The clamp
    // removes the tiny negative value that the sine of a rounded pi can give.
    const float bump = std::clamp(std::sin(p * std::numbers::pi_v<float>), 0.0f, 1.0f);
    PlaceAt(*rt, from + (rest - from) * EaseOutCubic(p), 1 + bump * (pop - 1));
  });
  if (rt) PlaceAt(*rt, rest, 1);
}

}  // namespace keg
