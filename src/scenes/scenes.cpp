#include "scenes/scenes.h"

#include "engine/render/text/text_renderer.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kWorldUnitsPerLayoutUnit = 1.0f / 192;

void Caption(std::string name, std::string text, Vec2 at, float size) {
  SceneObject* object = SceneObject::Create(std::move(name));
  object->SetLocalPosition(at);
  object->SetLocalScale(kWorldUnitsPerLayoutUnit);
  auto& caption = object->AddComponent<TextRenderer>();
  caption.SetText(std::move(text));
  caption.layout.size = size;
  caption.layout.hAlign = HAlign::Center;
  caption.style.outlineWidth = 0.2f;
}

void BuildTitle() {
  Caption("Title", "맥주통을 지켜라!", {0, 1.5f}, 96);
  Caption("Hint", "곧 열립니다", {0, 0}, 48);
}

}  // namespace

void RegisterScenes(World& world) {
  world.RegisterScene("Title", BuildTitle);
}

}  // namespace keg
