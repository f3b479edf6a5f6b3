// The bot: plays the current run as a sensible player would, through the same taps and drags a
// script makes. It reads the run's board, offers and points from the game's probes to choose, and
// touches only what is on screen. In the slot machine's shop it merges equal units, fuses ready
// recipes, buys what it can place or merge, gives spare units to the altar, clears rocks once the
// board is full and spins when nothing on show is worth buying; the card shop has its own part
// (bot_card_shop.cpp). Then it starts the wave. It picks the first kill reward offered, declines
// the revive, and stops at the run's end.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/core/text.h"
#include "engine/scene/world.h"
#include "playtest/bot.h"
#include "playtest/player.h"

namespace keg::playtest {
namespace bot {

constexpr int kMaxLevel = 3;

std::string ProbeText(std::string_view name) {
  ProbeValue value = ReadProbe(name);
  auto* text = std::get_if<std::string>(&value);
  return text ? *text : std::string();
}

int ProbeInt(std::string_view name, int fallback) {
  ProbeValue value = ReadProbe(name);
  auto* number = std::get_if<int64_t>(&value);
  return number ? static_cast<int>(*number) : fallback;
}

bool ProbeBool(std::string_view name) {
  ProbeValue value = ReadProbe(name);
  auto* on = std::get_if<bool>(&value);
  return on && *on;
}

std::vector<Cell> ReadBoard() {
  std::vector<Cell> cells;
  std::string text = ProbeText("board");
  if (text.empty()) return cells;
  for (const std::string& word : Split(text, ",")) {
    Cell cell;
    if (word == "#") {
      cell.kind = Cell::Kind::Rock;
    } else if (word == "?") {
      cell.kind = Cell::Kind::Other;
    } else if (word != "-") {
      const std::vector<std::string> parts = Split(word, ":");
      cell.kind = Cell::Kind::Unit;
      cell.unitId = parts[0];
      cell.level = parts.size() > 1 ? ParseInt(parts[1]).value_or(1) : 1;
    }
    cells.push_back(cell);
  }
  return cells;
}

std::vector<Offer> ReadOffers(std::string_view probe) {
  std::vector<Offer> offers;
  std::string text = ProbeText(probe);
  if (text.empty()) return offers;
  for (const std::string& word : Split(text, ",")) {
    const std::vector<std::string> parts = Split(word, ":");
    Offer offer;
    offer.unitId = parts[0];
    offer.sold = parts.size() < 3 || (parts.size() > 3 && parts[3] == "sold");
    if (parts.size() >= 3) {
      offer.level = ParseInt(parts[1]).value_or(1);
      offer.price = ParseInt(parts[2]).value_or(0);
    }
    offers.push_back(offer);
  }
  return offers;
}

std::string Snapshot() {
  return fmt::format("{}|{}|{}|{}", ProbeText("board"), ProbeText("offers"), ProbeText("cards"),
                     ProbeInt("points"));
}

Target PathTarget(std::string path) {
  Target target;
  target.kind = Target::Kind::Path;
  target.text = std::move(path);
  return target;
}

std::string SlotPath(size_t index) {
  return fmt::format("Board/Slots/Slot{}", index);
}

std::optional<size_t> CellFor(const std::vector<Cell>& cells, const std::string& unitId, int level) {
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].kind == Cell::Kind::Unit && cells[i].unitId == unitId && cells[i].level == level &&
        level < kMaxLevel)
      return i;
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].kind == Cell::Kind::Empty) return i;
  return std::nullopt;
}

std::optional<std::pair<size_t, size_t>> MergePair(const std::vector<Cell>& cells) {
  for (size_t a = 0; a < cells.size(); ++a) {
    if (cells[a].kind != Cell::Kind::Unit || cells[a].level >= kMaxLevel) continue;
    for (size_t b = a + 1; b < cells.size(); ++b)
      if (cells[b].kind == Cell::Kind::Unit && cells[b].unitId == cells[a].unitId &&
          cells[b].level == cells[a].level)
        return std::pair{a, b};
  }
  return std::nullopt;
}

int Count(const std::vector<Cell>& cells, Cell::Kind kind) {
  int n = 0;
  for (const Cell& cell : cells) n += cell.kind == kind;
  return n;
}

}  // namespace bot

namespace {

using namespace bot;

// Spins in one shop visit at most.
constexpr int kMaxSpinsPerShop = 3;
// Points the bot keeps for a spin's offers after paying for one.
constexpr int kSpinReserve = 3;
// Spins a script's `spin` may take to bring the units it asks for.
constexpr int kMaxSpinsForUnits = 20;
// The offers come in after the reels.
constexpr int kSpinFrames = 90;
// A rock is cleared only with this many points to spare beyond its price.
constexpr int kObstaclePrice = 10;
constexpr int kObstacleReserve = 4;
// The altar takes units only while the board is full and this many cells hold level-1 units.
constexpr int kSpareUnitsForAltar = 2;
// How long the bot may take over a whole run, in game seconds, before it gives up.
constexpr double kLongestRunSeconds = 60 * 60;
// Frames to let a tap's answer show, and to wait between looks during a fight.
constexpr int kAnswerFrames = 20;
constexpr int kCombatLookFrames = 30;
// Where a unit stands above its cell's middle, in cell heights.
constexpr float kUnitAboveCell = 0.45f;

constexpr const char* kSkipRevive = "RevivePanel/Window/Skip";
constexpr const char* kStartWave = "StartWave";
constexpr const char* kSpin = "Spin";
constexpr const char* kAltar = "Altar/State";
constexpr const char* kClearRock = "ObstaclePanel/Clear";
constexpr const char* kMergeButton = "Merge";
constexpr const char* kMergeBadge = "Merge/Badge";
constexpr const char* kFuseAll = "FusionPanel/Window/FuseAll";
constexpr const char* kCloseFusion = "FusionPanel/Window/Close";

// The level-1 unit that is worth least: one whose kind is on the board once, the last such.
std::optional<size_t> SpareUnit(const std::vector<Cell>& cells) {
  std::optional<size_t> spare;
  int spares = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].kind != Cell::Kind::Unit || cells[i].level != 1) continue;
    ++spares;
    spare = i;
  }
  if (spares < kSpareUnitsForAltar) return std::nullopt;
  return spare;
}

}  // namespace

bool Player::Bot(int waves) {
  if (std::holds_alternative<std::monostate>(ReadProbe("phase")))
    return Fail("a run to play, but bot needs a run");
  const int firstWave = ProbeInt("wave");
  const double until = _app->world().clock().time + kLongestRunSeconds;
  while (_app->world().clock().time < until) {
    if (!Healthy()) return false;
    const std::string phase = ProbeText("phase");
    const int wave = ProbeInt("wave");
    if (phase == "GameOver") {
      _out << fmt::format("bot: the run ended at wave {}\n", wave);
      return true;
    }
    if (phase == "Clear") {
      _out << fmt::format("bot: the run was cleared at wave {}\n", wave);
      return true;
    }
    if (phase == "RevivePending") {
      BotTry(PathTarget(kSkipRevive));
      continue;
    }
    if (BotPickKillReward()) continue;
    if (phase != "Shop") {
      Step(kCombatLookFrames);
      continue;
    }
    if (waves > 0 && wave - firstWave >= waves) {
      _out << fmt::format("bot: played {} waves, to wave {}\n", waves, wave);
      return true;
    }
    // Only the card shop shows cards.
    if (std::holds_alternative<std::monostate>(ReadProbe("cards")))
      BotShop();
    else
      BotCardShop();
    if (!BotTry(PathTarget(kStartWave))) {
      Step(kCombatLookFrames);
      continue;
    }
    _out << fmt::format("bot: wave {} with {} units\n", wave + 1, ProbeInt("units"));
    for (int frame = 0; frame < 5 * 60 && ProbeText("phase") == "Shop"; ++frame) Step();
  }
  return Fail(fmt::format("the run to end within {:g} minutes of game time", kLongestRunSeconds / 60));
}

bool Player::BotTry(const Target& target) {
  if (!Visible(target) || !Tap(target)) {
    _failure.reset();
    return false;
  }
  Step(kAnswerFrames);
  return true;
}

bool Player::BotPickKillReward() {
  for (int i = 0; i < 3; ++i) {
    Target card = PathTarget(fmt::format("KillRewardPanel/Root/Window/Card{}", i));
    if (!Visible(card)) continue;
    if (BotTry(card)) {
      _out << fmt::format("bot: kill reward {}\n", i + 1);
      return true;
    }
  }
  return false;
}

bool Player::BotDrag(const std::string& from, const std::string& to) {
  Target start = PathTarget(from);
  // A unit stands on the upper half of its cell, and its collider hears the finger there; the
  // cell's own middle takes drops.
  if (from.starts_with("Board/"))
    for (const SeenItem& item : Look().items)
      if (item.path.ends_with(from)) {
        start.kind = Target::Kind::Point;
        start.point = {item.rect.center().x, item.rect.center().y - item.rect.size().y * kUnitAboveCell};
        break;
      }
  if (!Drag(start, PathTarget(to))) {
    _failure.reset();
    return false;
  }
  Step(kAnswerFrames);
  return true;
}

bool Player::BotMerge(const std::vector<bot::Cell>& cells, bool& canMerge) {
  const auto pair = MergePair(cells);
  if (!pair) return false;
  const std::string before = Snapshot();
  if (!BotDrag(SlotPath(pair->first), SlotPath(pair->second)) || Snapshot() == before)
    canMerge = false;
  else
    _out << fmt::format("bot: merged {} onto {}\n", cells[pair->first].unitId, SlotPath(pair->second));
  return true;
}

void Player::BotShop() {
  int spins = 0;
  bool fused = false;
  // Each kind of action stops being tried in this visit once it changed nothing.
  bool canMerge = true, canBuy = true, canSacrifice = true, canClear = true;
  for (int action = 0; action < kMaxShopActions && ProbeText("phase") == "Shop"; ++action) {
    if (BotPickKillReward()) continue;
    // A tap on a unit may have opened its panel: close it first.
    BotTry(PathTarget(kCloseUnitPanel));
    const std::vector<Cell> cells = ReadBoard();
    const std::vector<Offer> offers = ReadOffers("offers");
    const int points = ProbeInt("points");
    const std::string before = Snapshot();
    const auto changed = [&] { return Snapshot() != before; };

    if (canMerge && BotMerge(cells, canMerge)) continue;

    if (!fused && Visible(PathTarget(kMergeBadge))) {
      fused = true;
      if (BotTry(PathTarget(kMergeButton))) {
        BotTry(PathTarget(kFuseAll));
        BotTry(PathTarget(kCloseFusion));
        if (changed()) _out << "bot: fused\n";
      }
      continue;
    }

    bool bought = false;
    if (canBuy)
      for (size_t i = 0; i < offers.size() && !bought; ++i) {
        const Offer& offer = offers[i];
        if (offer.sold || offer.price > points) continue;
        const std::optional<size_t> cell = CellFor(cells, offer.unitId, offer.level);
        if (!cell) continue;
        bought = true;
        if (!BotDrag(fmt::format("Offers/Offer{}", i), SlotPath(*cell)) || !changed())
          canBuy = false;
        else
          _out << fmt::format("bot: bought {} for {}\n", offer.unitId, offer.price);
      }
    if (bought) continue;

    const bool boardFull = Count(cells, Cell::Kind::Empty) == 0;
    if (canSacrifice && boardFull)
      if (auto spare = SpareUnit(cells)) {
        if (!BotDrag(SlotPath(*spare), kAltar) || !changed())
          canSacrifice = false;
        else
          _out << fmt::format("bot: gave {} to the altar\n", cells[*spare].unitId);
        // The altar may answer with a modal; a tap beside it closes it.
        BotTry(PathTarget("AltarModal/Window/Close"));
        continue;
      }

    if (canClear && boardFull && points >= kObstaclePrice + kObstacleReserve) {
      std::optional<size_t> rock;
      for (size_t i = 0; i < cells.size() && !rock; ++i)
        if (cells[i].kind == Cell::Kind::Rock) rock = i;
      if (rock) {
        canClear = false;
        if (BotTry(PathTarget(SlotPath(*rock)))) BotTry(PathTarget(kClearRock));
        if (changed()) {
          canClear = true;
          _out << "bot: cleared a rock\n";
        }
        continue;
      }
    }

    const int spinCost = ProbeInt("spinCost", 1 << 20);
    if (spins < kMaxSpinsPerShop && points >= spinCost + kSpinReserve && !boardFull) {
      ++spins;
      if (BotTry(PathTarget(kSpin))) {
        _out << "bot: spun\n";
        Step(kSpinFrames);
        canBuy = true;
        continue;
      }
    }
    break;
  }
}

bool Player::SpinFor(const std::vector<std::string>& units) {
  for (int spins = 0;; ++spins) {
    // An offer counts once: two of one unit asked for need two on show.
    std::vector<Offer> offers = ReadOffers("offers");
    bool all = true;
    for (const std::string& unit : units) {
      // "Spear" is a spear of any level, "Spear:1" one of level 1.
      const size_t colon = unit.find(':');
      const std::string id = unit.substr(0, colon);
      const int level = colon == std::string::npos ? 0 : ParseInt(unit.substr(colon + 1)).value_or(0);
      auto found = std::ranges::find_if(offers, [&](const Offer& o) {
        return !o.sold && o.unitId == id && (level == 0 || o.level == level);
      });
      if (found == offers.end()) {
        all = false;
        break;
      }
      found->sold = true;
    }
    if (all) return true;
    if (spins == kMaxSpinsForUnits)
      return Fail(fmt::format("offers of {} within {} spins, but the last were {}", fmt::join(units, ", "),
                              kMaxSpinsForUnits, ProbeText("offers")),
                  false);
    if (!Tap(PathTarget(kSpin))) return false;
    Step(kSpinFrames);
  }
}

}  // namespace keg::playtest
