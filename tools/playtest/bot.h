// The parts of the bot (bot.cpp) that both of its shops use: what it reads of a run from the
// game's probes, and the board choices made from it (where an offer goes, which two units merge).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "playtest/screen.h"

namespace keg::playtest::bot {

// Actions in one shop visit at most: a shop that keeps answering is left.
constexpr int kMaxShopActions = 40;
// A tap on a unit may open its panel; the bot closes it before its next look.
constexpr const char* kCloseUnitPanel = "UnitPanel/Blocker";

struct Cell {
  enum class Kind { Empty, Unit, Other, Rock };
  Kind kind = Kind::Empty;
  std::string unitId;
  int level = 0;
};

// One thing on sale: a slot-machine offer or a card-shop card.
struct Offer {
  std::string unitId;
  int level = 1;
  int price = 0;
  bool sold = false;
};

std::string ProbeText(std::string_view name);
int ProbeInt(std::string_view name, int fallback = 0);
bool ProbeBool(std::string_view name);

// The "board" probe, a cell a word.
std::vector<Cell> ReadBoard();
// An "id:level:price[:sold]" list probe: "offers" or "cards".
std::vector<Offer> ReadOffers(std::string_view probe);
// The board, the offers and the points in one word, to tell whether an action changed anything.
std::string Snapshot();

Target PathTarget(std::string path);
std::string SlotPath(size_t index);

// The cell an offer of (id, level) should go to: an equal unit below the top level to merge with,
// else the first empty cell.
std::optional<size_t> CellFor(const std::vector<Cell>& cells, const std::string& unitId, int level);
// Two cells holding equal units below the top level: the first is dragged onto the second.
std::optional<std::pair<size_t, size_t>> MergePair(const std::vector<Cell>& cells);
int Count(const std::vector<Cell>& cells, Cell::Kind kind);

}  // namespace keg::playtest::bot
