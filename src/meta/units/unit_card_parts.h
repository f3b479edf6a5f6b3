// The optional parts of a collection card that the grid fills when a card template carries them:
// a plain icon (UnitIconBinder; UnitIconItem is the same setter for other holders), a badge with
// the level and shard count (UnitOwnedBadge) and a shard bar towards the next level
// (UnitShardProgressUI).
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace keg {

class Image;
class Label;
class Slider;
struct Sprite;

class UnitIconBinder : public Component {
 public:
  Ref<Image> iconImage;

  // The image shows the icon, and only while there is one.
  void Bind(const Sprite* icon);
};

class UnitIconItem : public Component {
 public:
  Ref<Image> iconImage;

  void Set(const Sprite* icon);
};

class UnitOwnedBadge : public Component {
 public:
  Ref<Label> levelText;
  Ref<Label> shardsText;

  // The level as stored; the shards out of the next level's cost when there is one.
  void Bind(const std::string& unitId, int level, int shards);
};

class UnitShardProgressUI : public Component {
 public:
  Ref<Slider> slider;
  Ref<Label> shardsText;
  bool hideWhenMaxOrNoCost = true;
  bool hideWhenUnowned = false;
  // An empty bar still shows this much of itself.
  float minVisibleNormalized = 0.15f;

  // need 0 or less: there is no next level.
  void SetProgress(int current, int need, bool isOwned);
};

}  // namespace keg
