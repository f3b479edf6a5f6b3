#include "battle/enemies/enemy_registry.h"

#include <algorithm>
#include <set>

#include "battle/enemies/enemy_fixture.h"
#include "engine/core/random.h"

namespace keg::test {
namespace {

// What a walk of the whole list finds within `radius`, the answer Near must match.
std::set<const Enemy*> Within(const std::vector<const Enemy*>& candidates, Vec2 point, float radius) {
  std::set<const Enemy*> found;
  for (const Enemy* e : candidates)
    if (glm::length(Vec2(e->object().position()) - point) <= radius) found.insert(e);
  return found;
}

std::set<const Enemy*> ByWalk(Vec2 point, float radius) {
  std::vector<const Enemy*> all;
  for (const Ref<Enemy>& e : EnemyRegistry::Alive()) all.push_back(e.get());
  return Within(all, point, radius);
}

class EnemyNearTest : public EnemyTest {
 protected:
  void ExpectSameAsWalk(const char* when) {
    SCOPED_TRACE(when);
    Random rng(7);
    for (int probe = 0; probe < 40; ++probe) {
      Vec2 point(rng.Range(-4.0f, 4.0f), rng.Range(-6.0f, 8.0f));
      for (float radius : {0.0f, 0.3f, 0.85f, 2.5f}) {
        const std::vector<const Enemy*>& near = EnemyRegistry::Near(point, radius);
        EXPECT_EQ(std::set<const Enemy*>(near.begin(), near.end()).size(), near.size()) << "listed once";
        EXPECT_EQ(Within(near, point, radius), ByWalk(point, radius))
            << point.x << "," << point.y << " r " << radius;
      }
    }
  }
};

TEST_F(EnemyNearTest, FindsWhatAWalkOfTheListFindsAsTheCrowdMovesAndThins) {
  Random rng(3);
  std::vector<Enemy*> crowd;
  for (int i = 0; i < 80; ++i)
    crowd.push_back(&MakeEnemy({rng.Range(-3.0f, 3.0f), rng.Range(-5.0f, 7.0f), 0}));
  // One far off the field, which the grid folds into its edge cells rather than growing for it.
  crowd.push_back(&MakeEnemy({1e6f, -1e6f, 0}));
  Step();
  ExpectSameAsWalk("as built");

  // Steps taken after the index was made this frame, each told, some across cell edges.
  for (size_t i = 0; i < crowd.size(); i += 3) {
    Vec3 at = crowd[i]->object().position();
    Vec3 to = at + Vec3(0.4f, -0.35f, 0);
    crowd[i]->object().SetPosition(to);
    EnemyRegistry::NoteStep(glm::length(Vec2(to - at)));
  }
  ExpectSameAsWalk("after steps in the same frame");

  // Deaths mid-frame leave the list at once; the index follows.
  for (size_t i = 0; i < crowd.size(); i += 4) EnemyRegistry::Unregister(crowd[i]);
  ExpectSameAsWalk("after deaths");
  Step();
  ExpectSameAsWalk("next frame");
}

TEST_F(EnemyNearTest, AnEmptyFieldHasNoOneNear) {
  EXPECT_TRUE(EnemyRegistry::Near({0, 0}, 5).empty());
}

}  // namespace
}  // namespace keg::test
