/*
 * Turns goal line colliders into triggers and passes an enemy that enters to
 * Enemy::ReachedGoalLine. GoalLineSync handles no entries itself: each LateUpdate it fits its box
 * to a UI rectangle seen through a camera.
 */
#include "battle/enemies/goal_line.h"

#include "battle/enemies/enemy.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

void MakeTrigger(const Component& self) {
  if (Collider* collider = self.GetComponent<Collider>()) collider->isTrigger = true;
}

}  // namespace

void GoalLine::Awake() {
  MakeTrigger(*this);
}

void GoalLine::OnTriggerEnter(Collider& other) {
  if (Enemy* enemy = other.object().GetComponent<Enemy>()) enemy->ReachedGoalLine();
}

void GoalLineTrigger::Awake() {
  MakeTrigger(*this);
}

void GoalLineTrigger::OnTriggerEnter(Collider& other) {
  // Searching upwards finds the enemy even when the collider sits on a child object.
  if (Enemy* enemy = other.object().GetComponentInParent<Enemy>()) enemy->ReachedGoalLine();
}

void GoalLineSync::Awake() {
  col = GetComponent<BoxCollider>();
  if (col) col->isTrigger = true;
  // An assigned canvas is kept; otherwise it comes from the UI line.
  if (!canvas && uiGoalLine) canvas = uiGoalLine->canvas();
}

void GoalLineSync::LateUpdate() {
  if (!uiGoalLine) return;
  const Camera& camera = worldCam ? *worldCam : Canvas::screen();
  Rect layout = uiGoalLine->layoutRect();
  // Layout y runs down the screen: the bottom left corner has the larger y.
  Vec2 bottomLeft = camera.LayoutToWorld({layout.x, layout.y + layout.height});
  Vec2 topRight = camera.LayoutToWorld({layout.x + layout.width, layout.y});
  Vec3 own = object().position();
  // Centres on the rectangle in x and y but keeps the object's own z.
  object().SetPosition(Vec3((bottomLeft + topRight) * 0.5f, own.z));
  if (!col) return;
  // The absolute value keeps the size positive whichever way the corners map.
  col->SetSize(glm::abs(topRight - bottomLeft));
  col->SetOffset({0, 0});
}

}  // namespace keg
