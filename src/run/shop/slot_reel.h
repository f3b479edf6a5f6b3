// SlotReel: a looping vertical reel of item objects, one per option and rarity, that spins at a
// constant speed and stops on a chosen item; ReelItem shows one item's icon and label.
//
//   reel.SetRarityPrefabs(templates, false);
//   reel.SetOptions({{}}, true);               // one blank option: one item per rarity
//   reel.SnapTo(0, SlotReel::CardRarity::Common);
//   reel.StartSpin();
//   StartRoutine(reel.StopAt(2, SlotReel::CardRarity::Epic));
//
// Items hang from the top of `content`, item n at y = -n * itemHeight; the content's anchored y
// shows item y / itemHeight at the top of the window, and stays in [0, strip length) by wrapping.
// Movement runs on real time, so a reel turns while the game is paused.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace keg {

class Image;
class Label;
class RectTransform;
struct Sprite;
class Template;

namespace reel {

// y wrapped into [0, length); left alone when the length is 1 or less.
float WrapY(float y, float length);
// The copy of `target` (wrapped) closest to `from`, a whole number of lengths away.
float NearestEquivalentY(float from, float target, float length);

struct ItemKey {
  int option = 0;
  int rarity = 0;
};
// The item closest to the one at the window's top (g), among those of the option and rarity; else
// of the option in any rarity; else g clamped into the strip. Ties go to the lower index.
int FindNearestItemIndex(const std::vector<ItemKey>& items, int topItem, int option, int rarity);

}  // namespace reel

class SlotReel : public Component {
 public:
  enum class CardRarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };
  struct RarityPrefab {
    CardRarity rarity = CardRarity::Common;
    const Template* prefab = nullptr;  // carries a ReelItem
  };
  struct Option {
    const Sprite* icon = nullptr;
    std::string label;
  };

  Ref<RectTransform> viewport;
  Ref<RectTransform> content;
  bool itemHeightFromViewport = true;
  float speed = 1400;  // layout units a second
  float stopEaseTime = 0.25f;
  float minSpinTime = 0.5f;

  void SetRarityPrefabs(const std::vector<RarityPrefab>& prefabs, bool rebuildNow);
  void SetOptions(const std::vector<Option>& options, bool rebuildNow);
  void SetOptionsFromSprites(const std::vector<const Sprite*>& sprites,
                             const std::vector<std::string>& labels, bool rebuildNow);
  void BuildContent();
  void StartSpin();
  // Ends the spin on the item nearest the window for that option (any index: taken modulo the
  // option count) and rarity, once the reel has spun minSpinTime. The caller runs it and may wait.
  Routine StopAt(int optionIndex, CardRarity targetRarity);
  void SnapTo(int optionIndex, CardRarity targetRarity);

  bool spinning() const { return _spinning; }
  float itemHeight() const { return _itemHeight; }
  int itemCount() const { return static_cast<int>(_optionIndexPerItem.size()); }
  const std::vector<Ref<SceneObject>>& items() const { return _items; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void RebuildRarityMap();
  float LoopLength() const;
  int TopItemIndex() const;
  int NearestItem(int option, CardRarity rarity) const;
  int WrapOption(int option) const;

  std::vector<RarityPrefab> _rarityPrefabs;
  std::vector<Option> _options;
  std::map<CardRarity, const Template*> _prefabByRarity;
  float _itemHeight = 100;
  bool _spinning = false;
  float _spinTimer = 0;
  std::vector<int> _optionIndexPerItem;
  std::vector<CardRarity> _rarityPerItem;
  std::vector<Ref<SceneObject>> _items;  // the strip's objects, for inspection
};

class ReelItem : public Component {
 public:
  Ref<Image> iconImage;
  Ref<Label> labelText;

  // Shown, and the image enabled, only with a sprite.
  void SetIcon(const Sprite* sprite);
  // Shown, and the text enabled, only when not empty.
  void SetText(const std::string& text);
};

}  // namespace keg
