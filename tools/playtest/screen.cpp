#include "playtest/screen.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/text/text_renderer.h"
#include "engine/scene/world.h"

namespace keg::playtest {
namespace {

// A path names an object when it is the whole path or its end after a slash.
bool PathEndsWith(std::string_view path, std::string_view end) {
  if (path == end) return true;
  return path.size() > end.size() && path.ends_with(end) && path[path.size() - end.size() - 1] == '/';
}

Rect WorldRectToLayout(const Camera& camera, const Rect& world) {
  Vec2 a = camera.WorldToLayout(world.min());
  Vec2 b = camera.WorldToLayout(world.max());
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

std::optional<float> ParseFloat(std::string_view text) {
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

void ReadWorldTexts(World& world, const Camera& camera, Screen& screen) {
  for (TextRenderer* text : world.FindObjectsOfType<TextRenderer>()) {
    if (!text->isActiveAndEnabled() || text->text().empty() || text->style.alpha <= 0) continue;
    SeenItem item;
    item.kind = SeenItem::Kind::Text;
    item.text = text->text();
    item.path = text->object().path();
    item.rect = WorldRectToLayout(camera, text->worldBounds());
    item.object = &text->object();
    screen.items.push_back(std::move(item));
  }
}

}  // namespace

bool Screen::OnScreen(const Rect& rect) const {
  Vec2 c = rect.center();
  return c.x >= 0 && c.x <= Camera::kLayoutWidth && c.y >= 0 && c.y <= layoutHeight;
}

Screen ReadScreen(World& world, const Camera& camera) {
  Screen screen;
  screen.layoutHeight = camera.layoutHeight();
  ReadWorldTexts(world, camera, screen);
  return screen;
}

std::optional<bool> Reaches(World&, const Camera&, Vec2, SceneObject&) {
  return std::nullopt;
}

Target Target::FromWord(const Word& word) {
  Target target;
  target.text = word.text;
  if (word.quoted) return target;
  if (size_t comma = word.text.find(','); comma != std::string::npos) {
    auto x = ParseFloat(std::string_view(word.text).substr(0, comma));
    auto y = ParseFloat(std::string_view(word.text).substr(comma + 1));
    if (x && y) {
      target.kind = Kind::Point;
      target.point = {*x, *y};
      return target;
    }
  }
  target.kind = Kind::Path;
  return target;
}

std::string Target::Describe() const {
  switch (kind) {
    case Kind::Text:
      return fmt::format("\"{}\"", text);
    case Kind::Point:
      return fmt::format("{:g},{:g}", point.x, point.y);
    case Kind::Path:
      break;
  }
  return text;
}

std::optional<Found> FindTarget(const Screen& screen, World& world, const Camera& camera, const Target& target) {
  if (target.kind == Target::Kind::Point) {
    Found found;
    found.item.kind = SeenItem::Kind::Control;
    found.item.path = target.Describe();
    found.item.rect = {target.point.x, target.point.y, 0, 0};
    found.point = target.point;
    return found;
  }
  auto matches = [&](const SeenItem& item) {
    if (target.kind == Target::Kind::Text) return item.kind == SeenItem::Kind::Text && item.text.find(target.text) != std::string::npos;
    return PathEndsWith(item.path, target.text);
  };
  const SeenItem* first = nullptr;
  for (const SeenItem& item : screen.items) {
    if (!matches(item)) continue;
    if (screen.OnScreen(item.rect)) return Found{item, item.rect.center()};
    if (!first) first = &item;
  }
  if (first) return Found{*first, first->rect.center()};
  if (target.kind == Target::Kind::Text) return std::nullopt;

  // An object of the world that shows no text and takes no tap still has a place: its position.
  SceneObject* named = nullptr;
  world.ForEachObject(
      [&](SceneObject& object) {
        if (!named && PathEndsWith(object.path(), target.text)) named = &object;
      },
      false);
  if (!named) return std::nullopt;
  Found found;
  found.item.kind = SeenItem::Kind::Control;
  found.item.path = named->path();
  found.item.object = named;
  Vec2 at = camera.WorldToLayout(Vec2(named->position()));
  found.item.rect = {at.x, at.y, 0, 0};
  found.point = at;
  return found;
}

std::vector<std::string> Describe(const Screen& screen) {
  std::vector<std::string> lines;
  for (const SeenItem& item : screen.items) {
    std::string where = fmt::format("{} {},{} {}x{}", item.path, std::lround(item.rect.x), std::lround(item.rect.y),
                                    std::lround(item.rect.width), std::lround(item.rect.height));
    if (item.kind == SeenItem::Kind::Text) {
      lines.push_back(fmt::format("text \"{}\" {}", item.text, where));
    } else {
      lines.push_back("control " + where);
    }
  }
  return lines;
}

}  // namespace keg::playtest
