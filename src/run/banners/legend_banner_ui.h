// LegendBannerUI: the large banner that slams onto the screen with a kick and a shake before a
// legend unit is placed (from a spin, the legend shop or a fusion), holds, and fades away; on real
// time. LegendBannerSpriteDB: the authored table of which unit gets which banner picture.
//
//   const LegendBannerSpriteDB::Entry* entry = table.TryGet(unit.id);
//   if (entry && entry->showBanner && !entry->bannerSprite.empty()) banner.Show(entry->bannerSprite);
#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/records.h"
#include "engine/scene/component.h"

namespace keg {

class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;

struct LegendBannerSpriteDB {
  struct Entry {
    std::string unitId;
    std::string bannerSprite;
    bool showBanner = true;
  };
  std::vector<Entry> entries;

  // The first entry for exactly that id (case matters); nullptr for an empty id or none.
  const Entry* TryGet(std::string_view unitId) const;
  // data/legend_banners.json, read strictly.
  static ReadResult<LegendBannerSpriteDB> Load();
};
BOOST_DESCRIBE_STRUCT(LegendBannerSpriteDB::Entry, (), (unitId, bannerSprite, showBanner))
BOOST_DESCRIBE_STRUCT(LegendBannerSpriteDB, (), (entries))

class LegendBannerUI : public Component {
 public:
  Ref<SceneObject> root;  // empty: its own object
  Ref<Image> bannerImage;
  Ref<CanvasGroup> canvasGroup;  // empty: the root's own
  float fadeIn = 0.12f, settle = 0.16f, hold = 1.2f, fadeOut = 0.25f;
  float startScale = 0.55f, overshootScale = 1.22f, recoilScale = 0.94f;
  float impactKickY = 36;
  float impactShakeDuration = 0.12f, impactShakeStrength = 18;

  // An empty sprite name is ignored; a new show restarts a running one from the start.
  void Show(std::string_view sprite);
  bool showing() const { return _co.running(); }

 protected:
  void Awake() override;

 private:
  Routine CoShow();

  RoutineHandle _co;
  Ref<RectTransform> _rt;
  Vec2 _anchoredBasePos{0, 0};
};

}  // namespace keg
