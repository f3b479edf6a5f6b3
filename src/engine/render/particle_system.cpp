/*
 * Emits, moves and draws short-lived particles for a scene object. Update passes the frame time to
 * Simulate, which first ages and moves the living particles, then emits from bursts and the steady
 * rate while the system is playing. Emit draws each particle's starting values from Random01, and
 * Submit turns the survivors into quads coloured and sized by age. Positions are stored in world
 * or object space according to worldSpace, so Emit and Submit must agree on it.
 */
#include "engine/render/particle_system.h"

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
  float r = degrees * kDegToRad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// A shared generator wins over the system's own, which is seeded on its first draw, so a seed set
// before then still counts.
float ParticleSystem::Random01() {
  if (_shared) return _shared->FloatBelowOne();
  if (!_seeded) {
    _own.Seed(seed);
    _seeded = true;
  }
  return _own.FloatBelowOne();
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* system : object().GetComponentsInChildren<ParticleSystem>(true)) f(*system);
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
    // A system already playing keeps its clock and does not repeat its opening bursts.
    if (s._playing) return;
    s._playing = true;
    s._time = 0;
    s._emitCarry = 0;
    // Bursts at time 0 go off at once rather than a frame late.
    for (const ParticleBurst& burst : s.bursts)
      if (burst.time <= 0) s.Emit(burst.count);
  });
}

// Without clear, living particles play out their lives, since Simulate moves them even when
// stopped.
void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForSelfAndChildren(withChildren, [clear](ParticleSystem& s) {
    s._playing = false;
    if (clear) s._particles.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s._particles.clear(); });
}

void ParticleSystem::Emit(int count) {
  Vec2 origin = worldSpace ? Vec2(object().position()) : Vec2(0, 0);
  // Particles over the limit are dropped, not queued for later.
  for (int i = 0; i < count && int(_particles.size()) < maxParticles; ++i) {
    Particle p;
    // Spread is centred on direction: 90 with a spread of 30 gives 75 to 105 degrees.
    float angle = direction + (Random01() - 0.5f) * spread;
    Vec2 dir = Rotate({1, 0}, angle);
    Vec2 offset{0, 0};
    // The square root spreads points evenly over the disc's area; without it they would crowd the
    // centre.
    if (shapeRadius > 0) offset = Rotate({shapeRadius * std::sqrt(Random01()), 0}, Random01() * 360);
    p.position = origin + offset;
    p.velocity = dir * RandomIn(speed);
    // The floor keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(RandomIn(lifetime), 1e-3f);
    p.size = RandomIn(startSize);
    p.rotation = RandomIn(startRotation);
    _particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0) return;
  for (Particle& p : _particles) {
    p.age += seconds;
    p.velocity += gravity * seconds;
    // Held at 0 so that a long step cannot reverse the motion: drag 5 over 0.5 s would give a
    // factor of -1.5.
    if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * seconds);
    p.position += p.velocity * seconds;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!_playing) return;

  float before = _time;
  float after = _time + seconds;
  // The window excludes its start, so a burst on a step's boundary fires once and those at time 0
  // are left to Play.
  for (const ParticleBurst& burst : bursts)
    if (burst.time > before && burst.time <= after) Emit(burst.count);
  // The fraction carries over: 10 a second at 0.25 s steps gives 2.5, so 2 now and 3 next time.
  _emitCarry += rateOverTime * seconds;
  int steady = int(_emitCarry);
  _emitCarry -= float(steady);
  Emit(steady);

  _time = after;
  if (_time < duration) return;
  if (!looping) {
    _playing = false;
    return;
  }
  // The overshoot is kept: 2.1 in a duration of 2 becomes 0.1, and bursts up to 0.1 fire below.
  _time = std::fmod(_time, duration > 0 ? duration : 1);
  for (const ParticleBurst& burst : bursts)
    if (burst.time <= _time) Emit(burst.count);
}

void ParticleSystem::Update() {
  Simulate(Time().deltaTime);
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  return Lerp(startColor, endColor, Clamp01(p.age / p.lifetime));
}

float ParticleSystem::SizeAt(const Particle& p) const {
  return p.size * LerpF(sizeOverLife.min, sizeOverLife.max, Clamp01(p.age / p.lifetime));
}

void ParticleSystem::Submit(DrawList& list, const Camera& camera) {
  if (_particles.empty()) return;
  const DynamicImage* image = sprite ? sprite->page : &SoftDotImage();
  Rect uv = sprite ? sprite->uv : Rect{0, 0, 1, 1};
  Vec2 pivot = sprite ? sprite->pivot : Vec2(0.5f, 0.5f);
  // A sprite keeps its proportions: size sets its height.
  float aspect = sprite && sprite->pixelSize.y > 0 ? sprite->pixelSize.x / sprite->pixelSize.y : 1;
  const Mat3& toWorld = object().worldMatrix();
  Rect view = camera.worldView();

  std::vector<Quad> quads;
  quads.reserve(_particles.size());
  for (const Particle& p : _particles) {
    float size = SizeAt(p);
    Color color = ColorAt(p);
    if (size <= 0 || color.a <= 0) continue;
    // Local particles follow the object through its matrix; only their position is transformed,
    // not their size or rotation.
    Vec2 at = worldSpace ? p.position : Vec2(toWorld * Vec3(p.position, 1));
    if (!view.Overlaps({at.x - size, at.y - size, 2 * size, 2 * size})) continue;
    Quad quad = PivotQuad({size * aspect, size}, pivot, uv, color);
    // PivotQuad puts the pivot at the origin, so rotation must come before the move to the
    // particle's place.
    for (QuadVertex& v : quad.corners) v.position = at + Rotate(v.position, p.rotation);
    quads.push_back(quad);
  }
  list.AddQuads(image, quads, sortKey());
}

void ParticleSystem::CopyStateFrom(const Component& source) {
  const auto* other = dynamic_cast<const ParticleSystem*>(&source);
  if (!other) return;
  // Settings only: a copy starts with no particles of its own.
  duration = other->duration;
  looping = other->looping;
  playOnAwake = other->playOnAwake;
  rateOverTime = other->rateOverTime;
  bursts = other->bursts;
  maxParticles = other->maxParticles;
  lifetime = other->lifetime;
  speed = other->speed;
  startSize = other->startSize;
  startRotation = other->startRotation;
  direction = other->direction;
  spread = other->spread;
  shapeRadius = other->shapeRadius;
  gravity = other->gravity;
  drag = other->drag;
  sizeOverLife = other->sizeOverLife;
  startColor = other->startColor;
  endColor = other->endColor;
  worldSpace = other->worldSpace;
  sprite = other->sprite;
  seed = other->seed;
  sortingLayer = other->sortingLayer;
  sortingOrder = other->sortingOrder;
}

}  // namespace keg
