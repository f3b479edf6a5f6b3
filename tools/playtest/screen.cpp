/*
 * Turns the live world into a flat list of shown texts and tappable controls, and resolves a
 * script's targets against it. ReadScreen takes the snapshot; FindTarget picks an item from it,
 * but goes back to the world for points and bare objects and to the bot's readings for board cells
 * and offers. The screen, world and camera passed in should therefore belong to the same frame.
 * When nothing is found, WhyUnseen searches the world again for a reason to report. When something
 * is found, Covering tells whether another object would take the touch.
 */
#include "playtest/screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/text/text_renderer.h"
#include "engine/scene/world.h"
#include "engine/widgets/inspect.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "playtest/bot.h"

namespace keg::playtest {
namespace {

// A path names an object when it is the whole path or its end after a slash.
bool PathEndsWith(std::string_view path, std::string_view end) {
  // The slash check keeps matches to whole names: "Offers/Offer1" is named by "Offer1", but
  // "BigOffer1" is not. The size comparison must come first, since the index of the slash would
  // wrap below zero if both lengths were equal.
  if (path == end) return true;
  return path.size() > end.size() && path.ends_with(end) && path[path.size() - end.size() - 1] == '/';
}

// Accepts only text that is a number from its first character to its last. "12px", " 12" and an
// empty string all give nothing, which is how FromWord tells a point from a path that holds a
// comma.
std::optional<float> ParseFloat(std::string_view text) {
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The two corners may swap order on an axis when mapped to layout space, so the smaller coordinate
// becomes the origin and the size is taken as an absolute value.
Rect WorldRectToLayout(const Camera& camera, const Rect& world) {
  Vec2 a = camera.WorldToLayout(world.min());
  Vec2 b = camera.WorldToLayout(world.max());
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Texts drawn in the world rather than on a canvas: names over units, damage numbers.
void ReadWorldTexts(World& world, const Camera& camera, Screen& screen) {
  Rect whole{0, 0, Camera::kLayoutWidth, screen.layoutHeight};
  for (TextRenderer* text : world.FindObjectsOfType<TextRenderer>()) {
    if (!text->isActiveAndEnabled() || text->text().empty() || text->style.alpha <= 0) continue;
    Rect seen = WorldRectToLayout(camera, text->worldBounds());
    // Any overlap is enough, so a text cut by the edge is listed although its centre, where a tap
    // would go, may lie outside the layout.
    if (!seen.Overlaps(whole)) continue;
    SeenItem item;
    item.text = text->text();
    item.path = text->object().path();
    item.rect = seen;
    item.object = Ref<SceneObject>(text->object());
    screen.items.push_back(std::move(item));
  }
}

// Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values other than EOF, which a plain char can hold.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// Texts on one line of `look`, however many lines they take on screen.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\n') {
      quoted += "\\n";
    } else {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
  }
  return quoted + "\"";
}

// The nearest control at or above an object: what a tap on its text works.
const SeenItem* ControlOf(const Screen& screen, const SceneObject& object) {
  // Every candidate is an ancestor of the same object, or the object itself, so the longest path
  // is the deepest one: "Shop/Buy" (8) wins over "Shop" (4). The returned pointer points into
  // screen.items and lasts only as long as that list.
  const SeenItem* nearest = nullptr;
  size_t depth = 0;
  for (const SeenItem& item : screen.items) {
    if (item.kind != SeenItem::Kind::Control || !item.object || !object.IsChildOf(*item.object)) continue;
    size_t d = item.path.size();
    if (!nearest || d > depth) nearest = &item, depth = d;
  }
  return nearest;
}

// Separates "an offer was asked for, but none matches" from the empty optional, which means the
// target is no offer at all. As the largest size_t it can't be a real index.
constexpr size_t kNoOffer = static_cast<size_t>(-1);

// For an "Offer:ID[:LEVEL]" target, the index of the first unbought offer that matches, or
// kNoOffer; nothing for any other target.
std::optional<size_t> OfferOf(const Target& target) {
  // With "knight:2" after the prefix, id is "knight" and level is "2"; with "knight" alone, level
  // is empty and any level matches. Levels are compared as text, so "02" does not match level 2.
  if (target.kind != Target::Kind::Path || !target.text.starts_with(kOfferOf)) return std::nullopt;
  const std::string wanted = target.text.substr(kOfferOf.size());
  const size_t colon = wanted.find(':');
  const std::string id = wanted.substr(0, colon);
  const std::string level = colon == std::string::npos ? "" : wanted.substr(colon + 1);
  const std::vector<bot::Offer> offers = bot::ReadOffers("offers");
  for (size_t i = 0; i < offers.size(); ++i)
    if (!offers[i].sold && offers[i].unitId == id &&
        (level.empty() || std::to_string(offers[i].level) == level))
      return i;
  return kNoOffer;
}

// True in either direction, so a child drawn over its parent and a parent that holds the child
// both count as belonging together.
bool Related(const SceneObject& a, const SceneObject& b) {
  return a.IsChildOf(b) || b.IsChildOf(a);
}

}  // namespace

bool Screen::OnScreen(Vec2 p) const {
  return p.x >= 0 && p.x <= Camera::kLayoutWidth && p.y >= 0 && p.y <= layoutHeight;
}

Screen ReadScreen(World& world, const Camera& camera) {
  Screen screen;
  // Must be set before ReadWorldTexts, which uses it to drop texts outside the layout.
  screen.layoutHeight = camera.layoutHeight();
  // The order of filling is an order of precedence: FindTarget takes the first item that matches,
  // so a canvas text wins over an equal text in the world.
  for (ShownText& shown : VisibleTexts(world)) {
    SeenItem item;
    item.text = std::move(shown.text);
    item.path = std::move(shown.path);
    item.rect = shown.rect;
    item.object = shown.object;
    screen.items.push_back(std::move(item));
  }
  ReadWorldTexts(world, camera, screen);
  for (TapTarget& target : TapTargets(world)) {
    SeenItem item;
    item.kind = SeenItem::Kind::Control;
    item.control = std::move(target.kind);
    item.interactable = target.interactable;
    item.path = std::move(target.path);
    item.rect = target.rect;
    item.object = target.object;
    screen.items.push_back(std::move(item));
  }
  return screen;
}

Target Target::FromWord(const Word& word) {
  Target target;
  target.text = word.text;
  // Returned before the comma test, so a quoted "270,480" is looked up as text and never read as a
  // point.
  if (word.quoted) return target;
  // Splits at the first comma only. "270,480" becomes a point; in "1,2,3" the second half "2,3" is
  // no number, so the word falls through to a path.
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

std::optional<Found> FindTarget(const Screen& screen, World& world, const Camera& camera,
                                const Target& target) {
  // Only the first empty cell is tried. It is turned into its slot's path and resolved by a second
  // call; if that slot can't be found, later empty cells are not considered.
  if (target.kind == Target::Kind::Path && target.text == kEmptyCell) {
    const std::vector<bot::Cell> cells = bot::ReadBoard();
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i].kind == bot::Cell::Kind::Empty)
        return FindTarget(screen, world, camera, bot::PathTarget(bot::SlotPath(i)));
    return std::nullopt;
  }
  if (std::optional<size_t> offer = OfferOf(target)) {
    if (*offer == kNoOffer) return std::nullopt;
    // The index counts every offer, sold ones included, so it matches the object's number: if
    // offer 0 is sold and offer 1 matches, the path is "Offers/Offer1".
    return FindTarget(screen, world, camera, bot::PathTarget(fmt::format("Offers/Offer{}", *offer)));
  }
  auto found = [](const SeenItem& item) { return Found{item, item.rect.center()}; };
  // A point always resolves, even with nothing under it or outside the layout. The object is
  // filled in only when something there would take the touch.
  if (target.kind == Target::Kind::Point) {
    Found at;
    at.point = target.point;
    if (SceneObject* top = TopObjectAt(world, target.point)) {
      at.item.kind = SeenItem::Kind::Control;
      at.item.path = top->path();
      at.item.object = Ref<SceneObject>(*top);
    }
    at.item.rect = {target.point.x, target.point.y, 0, 0};
    return at;
  }
  auto first = [&](auto&& matches) -> const SeenItem* {
    for (const SeenItem& item : screen.items)
      if (matches(item)) return &item;
    return nullptr;
  };
  using Kind = SeenItem::Kind;
  if (target.kind == Target::Kind::Text) {
    // A whole match anywhere on the screen comes before a partial one, so "Buy" finds the text
    // "Buy" even when "Buy all" is listed earlier.
    const SeenItem* exact =
        first([&](const SeenItem& i) { return i.kind == Kind::Text && i.text == target.text; });
    if (exact) return found(*exact);
    const SeenItem* part = first([&](const SeenItem& i) {
      return i.kind == Kind::Text && i.text.find(target.text) != std::string::npos;
    });
    if (part) return found(*part);
    return std::nullopt;
  }

  // Controls go before texts because both may end in the same path, and the control is what a tap
  // is meant to work.
  const SeenItem* control =
      first([&](const SeenItem& i) { return i.kind == Kind::Control && PathEndsWith(i.path, target.text); });
  if (control) return found(*control);
  const SeenItem* text =
      first([&](const SeenItem& i) { return i.kind == Kind::Text && PathEndsWith(i.path, target.text); });
  if (text) return found(*text);

  // An object that shows no text and takes no tap still has a place: its rectangle, or its
  // position in the world.
  SceneObject* named = nullptr;
  world.ForEachObject(
      [&](SceneObject& object) {
        // The callback can't end the walk, so the check on named is what keeps the first match.
        if (!named && PathEndsWith(object.path(), target.text)) named = &object;
      },
      false);
  if (!named) return std::nullopt;
  Found at;
  at.item.kind = Kind::Control;
  // Covering checks for this word to treat the item like plain text rather than as a control that
  // takes taps.
  at.item.control = "Object";
  at.item.path = named->path();
  at.item.object = Ref<SceneObject>(*named);
  if (auto* rect = named->GetComponent<RectTransform>(); rect && rect->canvas()) {
    at.item.rect = rect->layoutRect();
  } else {
    Vec2 p = camera.WorldToLayout(Vec2(named->position()));
    at.item.rect = {p.x, p.y, 0, 0};
  }
  at.point = at.item.rect.center();
  // The object came from the world and not from the snapshot, so nothing has yet checked that it
  // is within the layout.
  if (!screen.OnScreen(at.point)) return std::nullopt;
  return at;
}

// Meant for a target that FindTarget did not resolve: it looks for the cause and doesn't check
// first whether the target is visible after all.
std::string WhyUnseen(World& world, const Target& target) {
  if (target.kind == Target::Kind::Point) return "off screen";
  if (target.kind == Target::Kind::Path && target.text == kEmptyCell) return "no empty cell on the board";
  if (OfferOf(target)) return "no such offer on show (" + bot::ProbeText("offers") + ")";
  // As FindTarget does, a text that is the whole target comes before one that holds it.
  auto search = [&](bool exact) {
    SceneObject* match = nullptr;
    world.ForEachObject(
        [&](SceneObject& object) {
          if (match) return;
          if (target.kind == Target::Kind::Path) {
            if (PathEndsWith(object.path(), target.text)) match = &object;
            return;
          }
          std::string text;
          if (auto* label = object.GetComponent<Label>()) text = label->plainText();
          if (auto* inWorld = object.GetComponent<TextRenderer>()) text = inWorld->text();
          if (exact ? text == target.text : text.find(target.text) != std::string::npos) match = &object;
        },
        true);
    return match;
  };
  SceneObject* match = search(true);
  if (!match) match = search(false);
  if (!match) {
    if (target.kind == Target::Kind::Text) {
      // A near miss is the usual typo: the same text in another case.
      std::string wanted = Lower(target.text);
      for (const ShownText& shown : VisibleTexts(world))
        if (Lower(shown.text).find(wanted) != std::string::npos)
          return "not there, but \"" + shown.text + "\" is";
    }
    return "not in the scene";
  }
  if (!match->activeInHierarchy()) {
    const SceneObject* off = match;
    // Walks to the root without stopping, so the outermost inactive object is named. With "Shop"
    // and "Shop/Buy" both off, the report says "Shop", since switching on "Buy" alone would show
    // nothing.
    for (const SceneObject* o = match; o; o = o->parent())
      if (!o->activeSelf()) off = o;
    return fmt::format("hidden ({} is inactive)", off->path());
  }
  return fmt::format("off screen, faded out or masked ({})", match->path());
}

// An empty result means nothing is in the way; otherwise it is the path of the object in front, or
// a phrase when no object takes the tap.
std::string Covering(World& world, const Screen& screen, const Found& found) {
  const SeenItem& item = found.item;
  if (!item.object || item.control == "World") return {};
  const SceneObject& object = *item.object;
  SceneObject* top = TopObjectAt(world, found.point);
  // A text inside a control is judged by that control, so a button's icon lying over its label
  // does not count as covering it.
  const SeenItem* control = item.kind == SeenItem::Kind::Control ? &item : ControlOf(screen, object);
  if (control && control->control != "Object") {
    if (top && top->IsChildOf(*control->object)) return {};
    // For a control, having nothing on top is itself a failure, as the tap would reach nobody. For
    // plain text and bare objects below, it is fine.
    return top ? top->path() : "nothing that takes a tap";
  }
  // Plain text or a bare object: whatever is in front must belong to it, or hold it.
  if (!top || Related(*top, object)) return {};
  return top->path();
}

// One line per item in snapshot order, with position and size rounded to whole layout units. A
// control at 199.6,700 sized 140x60 reads "200,700 140x60", with " disabled" added when it is not
// interactable.
std::vector<std::string> Describe(const Screen& screen) {
  std::vector<std::string> lines;
  for (const SeenItem& item : screen.items) {
    std::string where =
        fmt::format("{} {},{} {}x{}", item.path, std::lround(item.rect.x), std::lround(item.rect.y),
                    std::lround(item.rect.width), std::lround(item.rect.height));
    if (item.kind == SeenItem::Kind::Text) {
      lines.push_back(fmt::format("text {} {}", Quoted(item.text), where));
    } else {
      lines.push_back(
          fmt::format("{} {}{}", Lower(item.control), where, item.interactable ? "" : " disabled"));
    }
  }
  return lines;
}

}  // namespace keg::playtest
