// The run's shop: the top counters (tower HP, the wave ribbon, the enemy count) and the drawer under the
// board with the two next-wave buffs, the points, three offer cards, the slot machine (three reels in the
// spin button) and the start button; beside it the wave and clear banners and the legend banner, on a canvas
// of their own.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "scenes/kit/widget.h"

namespace keg {

class Image;
class Label;
class LegendBannerUI;
class SlotMachineShaker;
class SlotMachineUI;
class SpinChoiceItemUI;
class WaveSpawner;
class WaveStartBannerUI;

struct ShopPanel {
  Ref<SlotMachineUI> ui;
  Ref<SlotMachineShaker> shaker;
  Ref<SceneObject> drawer;  // what slides away for combat
  Ref<WaveStartBannerUI> waveBanner;
  Ref<LegendBannerUI> legendBanner;
};

// The run's top counters: the tower's HP pill, the wave ribbon and, under it, the enemies left.
struct TopHud {
  Ref<Label> hp, wave, enemies;
  Ref<Image> ribbon;
  Ref<SceneObject> enemyPill;
};
TopHud BuildTopHud(kit::Widget screen);

// The boss warning and the next wave's plan are the field's preview: the scene hands them over.
ShopPanel BuildShopPanel(kit::Widget screen, WaveSpawner* spawner);

// An offer card in the shop's look: rarity frame, backdrop, portrait, tags, name and price.
SpinChoiceItemUI& BuildOfferCard(SceneObject& parent, std::string name, Vec2 size);

}  // namespace keg
