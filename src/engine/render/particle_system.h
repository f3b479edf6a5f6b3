// A small particle system: bursts and a steady rate, each particle with a lifetime, a speed in a
// cone, gravity, and size and colour that change over its life.
//
// It runs on game time in Update. Every random draw comes from its own generator, seeded by `seed`
// at the first draw, or from an injected one, so the same seed and frames give the same particles.
// Play, Stop and Clear reach the particle systems beneath it too, unless told not to.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/renderable.h"

namespace keg {

struct Sprite;

struct FloatRange {
  float min = 0;
  float max = 0;
};

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
};

struct Particle {
  Vec2 position;  // world units, or local to the object when not simulating in world space
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0.1f;
  float rotation = 0;  // degrees
};

class ParticleSystem : public Renderable {
 public:
  float duration = 1;
  bool looping = false;
  bool playOnAwake = true;
  float rateOverTime = 0;  // particles a second while playing
  std::vector<ParticleBurst> bursts;
  int maxParticles = 256;

  FloatRange lifetime{0.4f, 0.8f};
  FloatRange speed{1, 2};
  FloatRange startSize{0.08f, 0.16f};
  FloatRange startRotation{0, 0};
  float direction = 90;           // degrees, 0 along +x
  float spread = 360;             // the cone's full angle around `direction`
  float shapeRadius = 0;          // emitted from a random point of this disc
  Vec2 gravity{0, 0};             // world units a second squared
  float drag = 0;                 // fraction of speed lost a second
  FloatRange sizeOverLife{1, 1};  // multiplier at birth and at death
  Color startColor = Color::White();
  Color endColor = Color::White();
  // Moving the object leaves world-space particles where they were born.
  bool worldSpace = true;
  // Drawn as this sprite; a soft round dot without one.
  const Sprite* sprite = nullptr;

  uint32_t seed = 1;
  // Draws from `shared` instead of its own generator; it must outlive this system. Not the game's
  // rules generator: how many particles a frame draws would then change the rules' sequence.
  void SetRandom(Random* shared) { _shared = shared; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  void Emit(int count);
  // Advances by seconds of game time; Update calls it with the frame's delta.
  void Simulate(float seconds);

  bool isPlaying() const { return _playing; }
  // Playing, or still showing particles.
  bool isAlive() const { return _playing || !_particles.empty(); }
  const std::vector<Particle>& particles() const { return _particles; }
  Color ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;

  void Submit(DrawList& list, const Camera& camera) override;
  void CopyStateFrom(const Component& source) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  float Random01();
  float RandomIn(FloatRange range) { return LerpF(range.min, range.max, Random01()); }
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& f);

  std::vector<Particle> _particles;
  Random* _shared = nullptr;
  Random _own;
  bool _seeded = false;
  bool _playing = false;
  float _time = 0;
  float _emitCarry = 0;
};

}  // namespace keg
