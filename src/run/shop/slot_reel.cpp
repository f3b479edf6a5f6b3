/*
 * Builds the strip of items and moves it by setting the content's anchored y. BuildContent turns
 * options and rarity templates into items and fills two parallel lists, the option and the rarity
 * of each item, which the position arithmetic reads afterwards. StartSpin raises a flag, Update
 * advances the strip while it is up, and StopAt lowers it and eases to the chosen item; SnapTo
 * jumps there at once. Until a build has produced items, spinning, stopping and snapping do
 * nothing.
 */
#include "run/shop/slot_reel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

constexpr float kFallbackItemHeight = 100;
constexpr float kMinStopEase = 0.01f;
constexpr float kSkipEaseBelow = 0.02f;
constexpr float kSnapToZeroWithin = 0.001f;
constexpr SlotReel::CardRarity kRarityOrder[] = {SlotReel::CardRarity::Common, SlotReel::CardRarity::Rare,
                                                 SlotReel::CardRarity::Epic, SlotReel::CardRarity::Legendary};

// Halves to the even neighbour, as the reel's index arithmetic expects.
float RoundEven(float x) {
  // nearbyint follows the current rounding mode, which is half-to-even by default: 2.5 gives 2 and
  // 3.5 gives 4.
  return std::nearbyint(x);
}

int Distance(int a, int b) {
  return a > b ? a - b : b - a;
}

}  // namespace

namespace reel {

float WrapY(float y, float length) {
  if (length <= 1) return y;
  // fmod keeps the sign of y, so a negative remainder is lifted by one length: with length 400,
  // -50 becomes 350.
  float r = std::fmod(y, length);
  return r < 0 ? r + length : r;
}

float NearestEquivalentY(float from, float target, float length) {
  if (length > 1) target = WrapY(target, length);
  if (length <= 0) return target;
  // The number of whole lengths to shift by. From 390 to target 0 with length 400, 0.975 rounds to
  // 1 and the result is 400, a move of 10 instead of 390 back.
  const float k = RoundEven((from - target) / length);
  return target + k * length;
}

int FindNearestItemIndex(const std::vector<ItemKey>& items, int topItem, int option, int rarity) {
  // One pass over the strip; the strict comparison below keeps the earlier item on a tie. Distance
  // is counted along the strip and not around the loop.
  auto closest = [&](bool anyRarity) {
    int best = -1;
    for (int n = 0; n < static_cast<int>(items.size()); ++n) {
      const ItemKey& item = items[static_cast<size_t>(n)];
      if (item.option != option || (!anyRarity && item.rarity != rarity)) continue;
      if (n == topItem) return n;
      if (best < 0 || Distance(n, topItem) < Distance(best, topItem)) best = n;
    }
    return best;
  };
  if (int n = closest(false); n >= 0) return n;
  if (int n = closest(true); n >= 0) return n;
  return std::clamp(topItem, 0, std::max(static_cast<int>(items.size()) - 1, 0));
}

}  // namespace reel

void SlotReel::Awake() {
  _rarityPrefabs.reserve(4);
  _options.reserve(16);
  _optionIndexPerItem.reserve(128);
  _rarityPerItem.reserve(128);
}

void SlotReel::SetRarityPrefabs(const std::vector<RarityPrefab>& prefabs, bool rebuildNow) {
  _rarityPrefabs = prefabs;
  RebuildRarityMap();
  if (rebuildNow) BuildContent();
}

void SlotReel::SetOptions(const std::vector<Option>& options, bool rebuildNow) {
  _options = options;
  if (rebuildNow) BuildContent();
}

void SlotReel::SetOptionsFromSprites(const std::vector<const Sprite*>& sprites,
                                     const std::vector<std::string>& labels, bool rebuildNow) {
  _options.clear();
  for (size_t i = 0; i < sprites.size(); ++i)
    _options.push_back({sprites[i], i < labels.size() ? labels[i] : std::string()});
  if (rebuildNow) BuildContent();
}

// Entries without a template are dropped, and for a rarity listed twice the last entry wins.
void SlotReel::RebuildRarityMap() {
  _prefabByRarity.clear();
  for (const RarityPrefab& entry : _rarityPrefabs)
    if (entry.prefab) _prefabByRarity[entry.rarity] = entry.prefab;
}

float SlotReel::LoopLength() const {
  return _itemHeight * static_cast<float>(_optionIndexPerItem.size());
}

void SlotReel::BuildContent() {
  RectTransform* strip = content.get();
  if (!strip) return;
  _itemHeight = kFallbackItemHeight;
  // The floor of 1 keeps the height usable as a divisor in TopItemIndex when the viewport has no
  // size yet.
  if (itemHeightFromViewport && viewport) _itemHeight = std::max(viewport->rect().height, 1.0f);
  RebuildRarityMap();
  _optionIndexPerItem.clear();
  _rarityPerItem.clear();
  _items.clear();
  if (_options.empty()) return;
  if (_prefabByRarity.empty()) {
    LogWarning("[SlotReel] No rarity prefabs. Call SetRarityPrefabs() first.");
    return;
  }
  int n = 0;
  // Items are laid out rarity by rarity, with all options inside each. With 3 options and height
  // 100, item 4 is option 1 of the second rarity present, at y -400. A rarity without a template
  // takes no room.
  for (CardRarity rarity : kRarityOrder) {
    auto found = _prefabByRarity.find(rarity);
    if (found == _prefabByRarity.end()) continue;
    for (int k = 0; k < static_cast<int>(_options.size()); ++k) {
      const Option& option = _options[static_cast<size_t>(k)];
      const float y = -static_cast<float>(n) * _itemHeight;
      const float height = _itemHeight;
      SceneObject* item = found->second->Instantiate(&strip->object(), [&](SceneObject& dormant) {
        dormant.SetLocalScale(1);
        dormant.SetLocalRotation(0);
        RectTransform* rt = dormant.GetComponent<RectTransform>();
        if (!rt) return;
        // Anchored to the parent's top edge and stretched across it, so the size delta's 0 means
        // full width.
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
        rt->SetSizeDelta({0, height});
        rt->SetAnchoredPosition({0, y});
      });
      _optionIndexPerItem.push_back(k);
      _rarityPerItem.push_back(rarity);
      _items.emplace_back(item);
      if (ReelItem* view = item ? item->GetComponent<ReelItem>() : nullptr) {
        view->SetIcon(option.icon);
        view->SetText(option.label);
      }
      ++n;
    }
  }
  const float length = _itemHeight * static_cast<float>(std::max(n, 1));
  strip->SetHeight(length);
  // The strip may have become shorter than its current scroll offset, so the offset is wrapped
  // into the new length.
  if (length > 1) strip->SetAnchoredY(reel::WrapY(strip->anchoredPosition().y, length));
}

int SlotReel::TopItemIndex() const {
  const float c = reel::WrapY(content->anchoredPosition().y, LoopLength());
  // Rounding can give the item count itself: offset 390 on four items of 100 gives 4, which is one
  // past the last index.
  return static_cast<int>(RoundEven(c / _itemHeight));
}

int SlotReel::NearestItem(int option, CardRarity rarity) const {
  std::vector<reel::ItemKey> keys;
  keys.reserve(_optionIndexPerItem.size());
  for (size_t n = 0; n < _optionIndexPerItem.size(); ++n)
    keys.push_back({_optionIndexPerItem[n], static_cast<int>(_rarityPerItem[n])});
  return reel::FindNearestItemIndex(keys, TopItemIndex(), option, static_cast<int>(rarity));
}

// Needs at least one option, as it divides by the count; the callers check first. With 3 options,
// -1 becomes 2 and 7 becomes 1.
int SlotReel::WrapOption(int option) const {
  const int count = static_cast<int>(_options.size());
  const int r = option % count;
  return r < 0 ? r + count : r;
}

void SlotReel::SnapTo(int optionIndex, CardRarity targetRarity) {
  RectTransform* strip = content.get();
  if (!strip || _optionIndexPerItem.empty() || _options.empty()) return;
  const int n = NearestItem(WrapOption(optionIndex), targetRarity);
  strip->SetAnchoredY(reel::WrapY(static_cast<float>(n) * _itemHeight, LoopLength()));
}

void SlotReel::StartSpin() {
  if (!content || _optionIndexPerItem.empty()) return;
  // A second call during a spin starts the minimum spin time over.
  _spinTimer = 0;
  _spinning = true;
}

void SlotReel::Update() {
  RectTransform* strip = content.get();
  if (!_spinning || !strip || _optionIndexPerItem.empty()) return;
  const float dt = Time().unscaledDeltaTime;
  _spinTimer += dt;
  const float length = LoopLength();
  float y = strip->anchoredPosition().y + speed * dt;
  // One subtraction is enough as long as a frame moves the strip by less than its length.
  if (length > 1 && y >= length) y -= length;
  strip->SetAnchoredY(y);
}

Routine SlotReel::StopAt(int optionIndex, CardRarity targetRarity) {
  Ref<SlotReel> self(this);
  if (!content || _optionIndexPerItem.empty() || _options.empty()) co_return;
  const int option = WrapOption(optionIndex);
  // The timer only runs while the reel spins: a reel at rest would never reach minSpinTime.
  while (self && _spinning && _spinTimer < minSpinTime) co_await NextFrame();
  if (!self || !content) co_return;
  // Lowered before the target is chosen, so that Update no longer moves the strip under the ease.
  _spinning = false;
  const float length = LoopLength();
  const int n = NearestItem(option, targetRarity);
  const float current = content->anchoredPosition().y;
  // The target may lie outside the strip's range, and the ease may run backwards: from 10 to item
  // offset 300 with length 400, it goes to -100.
  const float target = length > 1 ? reel::NearestEquivalentY(reel::WrapY(current, length),
                                                             static_cast<float>(n) * _itemHeight, length)
                                  : static_cast<float>(n) * _itemHeight;
  co_await NextFrame();
  if (!self || !content) co_return;
  const float d = std::max(stopEaseTime, kMinStopEase);
  Vec2 from = content->anchoredPosition();
  // An ease time of 0.02 seconds or less skips the loop and jumps to the target.
  if (d > kSkipEaseBelow) {
    float t = 0;
    while (t < d) {
      co_await NextFrame();
      if (!self || !content) co_return;
      t += Time().unscaledDeltaTime;
      const float p = Clamp01(t / d);
      // Cubic ease-out: halfway through the time, 0.875 of the way is done.
      const float e = 1 - (1 - p) * (1 - p) * (1 - p);
      content->SetAnchoredPosition({from.x, from.y + (target - from.y) * e});
    }
  }
  float y = length > 1 ? reel::WrapY(target, length) : target;
  // Rounding can leave the wrapped value a hair under the full length, which is the same place as
  // 0.
  if (std::abs(y - length) < kSnapToZeroWithin) y = 0;
  content->SetAnchoredPosition({from.x, y});
}

void ReelItem::SetIcon(const Sprite* sprite) {
  Image* image = iconImage.get();
  if (!image) return;
  image->SetSprite(sprite);
  image->SetEnabled(sprite != nullptr);
}

void ReelItem::SetText(const std::string& text) {
  Label* label = labelText.get();
  if (!label) return;
  label->SetText(text);
  label->SetEnabled(!text.empty());
}

}  // namespace keg
