// What a skill shows where it acts: a sprite of the named picture that pops in, fades out and
// removes itself, and the ring that marks an area skill's reach.
//
//   SpawnSkillFx("fx/frost", enemy.position(), &enemy.object(), 1, 1.5f);
//   SpawnSkillRing(center, radius, kSplashTint);
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class SceneObject;

// Scales from popScale to 1 while it fades from full to clear, then destroys its object.
class SkillFxFade : public Component {
 public:
  float lifeTime = 0.5f;
  float popScale = 0.6f;
  float fadeStart = 0.4f;  // share of the life before the fade begins

 protected:
  void Start() override;

 private:
  Routine CoPlay();
};

// nullptr when nothing is named or nothing of that name exists. A parent carries the effect with
// it; without one it stands free at the position. A lifetime of 0 or less keeps it.
SceneObject* SpawnSkillFx(std::string_view name, Vec3 position, SceneObject* parent, float scale,
                          float lifeTime);
// A ring of the given world radius, tinted, on the effect layer.
SceneObject* SpawnSkillRing(Vec3 center, float radius, Color tint, float lifeTime = 0.35f);

}  // namespace keg
