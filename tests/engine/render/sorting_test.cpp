/*
 * Checks the order in which things are drawn, without drawing them. Sprite renderers and sorting
 * groups are put in a world, Renderer::Collect turns them into draw items for a camera,
 * DrawList::Sort orders the items by key, and the outcome is compared as a list of object names.
 * The last test leaves the world out and submits quads to a DrawList by hand, to see where UI
 * falls.
 */
#include "engine/render/sorting.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

class SortOrder : public ::testing::Test {
 protected:
  SortOrder() {
    std::vector<SpriteImage> images(1);
    images[0] = {"dot", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)};
    _sheet = SpriteSheet::Build(std::move(images));
  }

  SpriteRenderer& Add(const char* name, std::string_view layer, int order, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    auto& r = o->AddComponent<SpriteRenderer>();
    r.SetSprite(_sheet->Find("dot"));
    r.sortingLayer = SortingLayers::Id(layer);
    r.sortingOrder = order;
    return r;
  }

  SceneObject* Group(const char* name, int order, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->AddComponent<SortingGroup>().sortingOrder = order;
    return o;
  }

  // Object names in the order they will be drawn.
  std::vector<std::string> Drawn() {
    DrawList list;
    Renderer::Collect(_world, Camera(540, 960), list);
    list.Sort();
    std::vector<std::string> names;
    for (const DrawItem& item : list.items()) {
      // The last level of a key carries the renderer's own id, even when groups add levels ahead
      // of it, so an item can be traced back to its object.
      InstanceId id = item.key.levels[item.key.depth - 1].id;
      for (auto* r : _world.FindObjectsOfType<SpriteRenderer>())
        if (r->id() == id) names.push_back(r->object().name());
    }
    return names;
  }

  World _world;
  std::unique_ptr<SpriteSheet> _sheet;
};

using Names = std::vector<std::string>;

// Layer outranks order: "back" comes first despite its 100 and "fx" last despite its -50. "late"
// and "early" tie at 3, so the one created first is drawn first.
TEST_F(SortOrder, LayerThenOrderThenCreation) {
  Add("fx", "FX", -50);
  Add("late", "Default", 3);
  Add("early", "Default", 3);
  Add("back", "Background", 100);
  Add("front", "Default", 7);
  EXPECT_EQ(Drawn(), (Names{"back", "late", "early", "front", "fx"}));
}

TEST_F(SortOrder, GroupsSortTheirMembersAsOneUnit) {
  // Without the group, "between" (5) would come between the unit's shadow (-10) and weapon (10).
  SceneObject* unit = Group("unit", 0);
  Add("weapon", "Default", 10, unit);
  Add("shadow", "Default", -10, unit);
  Add("between", "Default", 5);
  // A member's own layer still orders it within the group, and not outside it.
  Add("unitFx", "FX", 0, unit);
  EXPECT_EQ(Drawn(), (Names{"shadow", "weapon", "unitFx", "between"}));
}

TEST_F(SortOrder, NestedGroupsAndTheGroupOnTheRenderersOwnObject) {
  SceneObject* outer = Group("outer", 1);
  SceneObject* inner = Group("inner", 0, outer);
  Add("deep", "Default", 100, inner);
  Add("sibling", "Default", 50, outer);
  Add("before", "Default", 0);
  // A group on the renderer's own object encloses it: its order counts, not the renderer's.
  auto& self = Add("selfGrouped", "Default", -100);
  self.object().AddComponent<SortingGroup>().sortingOrder = 2;
  // The top level compares 0, 1 and 2: "before", the outer group, "selfGrouped". Inside outer, the
  // inner group's 0 goes ahead of the sibling's 50, and the 100 of "deep" counts only within
  // inner.
  EXPECT_EQ(Drawn(), (Names{"before", "deep", "sibling", "selfGrouped"}));

  // A disabled group no longer binds its members.
  inner->GetComponent<SortingGroup>()->SetEnabled(false);
  // Now "deep" competes in outer with its own 100 and falls behind "sibling" at 50.
  EXPECT_EQ(Drawn(), (Names{"before", "sibling", "deep", "selfGrouped"}));
}

TEST_F(SortOrder, HiddenDisabledAndOffScreenRenderersAreSkipped) {
  Add("shown", "Default", 0);
  Add("disabled", "Default", 0).SetEnabled(false);
  Add("inactive", "Default", 0).object().SetActive(false);
  Add("far", "Default", 0).object().SetLocalPosition(Vec2(40, 0));
  // The cast selects the overload that takes a sprite pointer rather than a name.
  Add("noSprite", "Default", 0).SetSprite(static_cast<const Sprite*>(nullptr));
  EXPECT_EQ(Drawn(), (Names{"shown"}));
}

TEST(DrawListOrder, UiDrawsAfterTheWorldByCanvasThenSubmission) {
  DrawList list;
  Quad q{};
  list.AddUiQuads(nullptr, {&q, 1}, {.canvasOrder = 5});
  list.AddUiQuads(nullptr, {&q, 1}, {.canvasOrder = 1});
  list.AddQuads(nullptr, {&q, 1}, SortKey::Single(99, 99, 1));
  list.AddUiQuads(nullptr, {&q, 1}, {.canvasOrder = 1});
  list.Sort();
  std::vector<uint32_t> sequence;
  for (const DrawItem& item : list.items()) sequence.push_back(item.sequence);
  // Sequence numbers count submissions from 0. The world quad (2) leads although its layer and
  // order are 99, then canvas 1 in the order submitted (1, 3), then canvas 5 (0).
  EXPECT_EQ(sequence, (std::vector<uint32_t>{2, 1, 3, 0}));
}

}  // namespace
}  // namespace keg
