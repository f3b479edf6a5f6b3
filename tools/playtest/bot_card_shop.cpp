// The bot in the card shop: it merges equal units, buys the first card it can afford and place by
// tapping the card and then the cell (an equal level-1 unit to merge with, else the first empty
// cell), and pays for a reroll when nothing on show fits. The shop's points come only from the
// run's start and from kill rewards, so the bot rerolls at most a few times a visit.
#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "playtest/bot.h"
#include "playtest/player.h"

namespace keg::playtest {
namespace {

using namespace bot;

constexpr int kMaxRerollsPerShop = 2;
constexpr const char* kReroll = "Actions/Reroll";

std::string CardPath(size_t index) {
  return fmt::format("Cards/Slots/ShopCard_{}", index);
}

}  // namespace

void Player::BotCardShop() {
  int rerolls = 0;
  // Each kind of action stops being tried in this visit once it changed nothing.
  bool canMerge = true, canBuy = true;
  for (int action = 0; action < kMaxShopActions && ProbeText("phase") == "Shop"; ++action) {
    if (BotPickKillReward()) continue;
    BotTry(PathTarget(kCloseUnitPanel));
    const std::vector<Cell> cells = ReadBoard();
    const std::vector<Offer> cards = ReadOffers("cards");
    const int points = ProbeInt("points");

    // A unit bought but not placed holds the start button: land it on the first free cell.
    if (ProbeBool("placing")) {
      const std::optional<size_t> cell = CellFor(cells, "", 1);
      if (!cell || !BotTry(PathTarget(SlotPath(*cell)))) return;
      continue;
    }

    if (canMerge && BotMerge(cells, canMerge)) continue;

    bool bought = false;
    if (canBuy)
      for (size_t i = 0; i < cards.size() && !bought; ++i) {
        const Offer& card = cards[i];
        if (card.price > points) continue;
        const std::optional<size_t> cell = CellFor(cells, card.unitId, card.level);
        if (!cell) continue;
        bought = true;
        // A bought unit waits for its cell: the card's tap must have armed it.
        if (!BotTry(PathTarget(CardPath(i))) || !ProbeBool("placing")) {
          canBuy = false;
          continue;
        }
        if (!BotTry(PathTarget(SlotPath(*cell))) || ProbeBool("placing")) {
          canBuy = false;
          continue;
        }
        _out << fmt::format("bot: bought {} for {} and placed it on {}\n", card.unitId, card.price,
                            SlotPath(*cell));
      }
    if (bought) continue;

    // A reroll is worth its price only when a card of the cheapest price on show stays affordable.
    const int rerollCost = ProbeInt("rerollCost", 1 << 20);
    int cheapest = 1 << 20;
    for (const Offer& card : cards) cheapest = std::min(cheapest, card.price);
    if (rerolls < kMaxRerollsPerShop && points >= rerollCost + cheapest) {
      ++rerolls;
      const std::string before = Snapshot();
      if (BotTry(PathTarget(kReroll)) && Snapshot() != before) {
        _out << fmt::format("bot: rerolled for {}\n", rerollCost);
        canBuy = true;
        continue;
      }
    }
    break;
  }
}

}  // namespace keg::playtest
