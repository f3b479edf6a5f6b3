// The card shop's cards: the pool built from the catalogue, the draw of three different units by
// shop weight (a fixed first shop in each run), and the purchase.
#include <algorithm>

#include "audio/audio_flow.h"
#include "battle/units/unit_def.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/rounding.h"
#include "engine/scene/template.h"
#include "run/card_shop/game_flow.h"
#include "run/card_shop/shop_ui.h"

namespace keg {
namespace {

constexpr int kCardsPerShop = 3;
constexpr int kWeightedDrawAttempts = 500;
constexpr int kUniformFillAttempts = 200;
// The level a bought unit is placed at, and so the level CanBuyUnitCard looks for on a full board;
// both must use the same value.
constexpr int kPlacedLevel = 1;

// An empty id never counts as used and MarkUsed never records one, so cards without an id may
// appear more than once in an offer.
bool IsUsed(const std::vector<std::string>& used, const std::string& id) {
  return !id.empty() && std::find(used.begin(), used.end(), id) != used.end();
}

void MarkUsed(std::vector<std::string>& used, const std::string& id) {
  if (!id.empty()) used.push_back(id);
}

}  // namespace

// Takes a unit only if its template is found and its pos, used as the draw weight, is above 0.
// Rebuilding invalidates any pointer that PickWeightedCardExcludingIds has returned; currentCards
// holds copies and is not affected.
void GameFlow::BuildCardPool() {
  cardPool.clear();
  unitWeightMap.clear();
  if (!unitDatabase || unitDatabase->units.empty()) {
    LogWarning("UnitDatabase is missing or empty");
  } else {
    for (const UnitDef& unit : unitDatabase->units) {
      const Template* prefab = unit.prefab.empty() ? nullptr : TemplateLibrary::Find(unit.prefab);
      if (!prefab || unit.pos <= 0) continue;
      cardPool.push_back(
          CardDef::Unit(unit.id, unit.title, unit.description, unit.cost, prefab, unit.su, unit.cardSprite));
      // Weights are kept by id, so if two units share an id, the later one's weight counts for
      // both cards.
      unitWeightMap[unit.id] = unit.pos;
    }
  }
  if (cardPool.empty()) LogWarning("[GameFlow] CardPool is empty. Check UnitDatabase and pos values.");
}

// An id without an entry weighs 1, and a card never weighs less than 1. The boost applies only to
// unit cards of the boosted rarity, and only with a multiplier above 1: base 5 at 1.5 gives 7.5,
// rounded to 8, while base 3 gives 4.5, rounded to 4, since halves go to the even number.
int GameFlow::GetCardWeight(const CardDef* card) const {
  if (!card) return 0;
  const auto found = unitWeightMap.find(card->id);
  const int base = found != unitWeightMap.end() ? found->second : 1;
  if (card->type == CardType::Unit && activeShopRareWeightMult > 1 && unitDatabase) {
    const UnitDef* unit = unitDatabase->GetById(card->id);
    if (unit && unit->su == activeShopBoostRare)
      return std::max(RoundHalfEven(std::max(activeShopRareWeightMult, 1.0f) * static_cast<float>(base)), 1);
  }
  return std::max(base, 1);
}

// Lays the unused cards' weights end to end and returns the card in whose stretch a random point
// falls. With weights 3, 1 and 6 the total is 10; a random 0.35 gives the target 3.5, which lies
// beyond 3 but within 4, so the second card is taken. Returns null when no unused card is left;
// the pointer leads into cardPool.
const CardDef* GameFlow::PickWeightedCardExcludingIds(const std::vector<std::string>& used) {
  int total = 0;
  for (const CardDef& card : cardPool)
    if (!IsUsed(used, card.id)) total += std::max(GetCardWeight(&card), 0);
  if (total <= 0) return nullptr;
  const float target = static_cast<float>(total) * Rng().Float01();
  int running = 0;
  for (const CardDef& card : cardPool) {
    if (IsUsed(used, card.id)) continue;
    const int weight = GetCardWeight(&card);
    if (weight <= 0) continue;
    running += weight;
    if (target <= static_cast<float>(running)) return &card;
  }
  return nullptr;
}

void GameFlow::Generate3Cards(bool /*isFirstShop*/) {
  currentCards.clear();
  if (cardPool.empty()) return;
  std::vector<std::string> used;
  const auto full = [this] { return currentCards.size() >= kCardsPerShop; };

  if (useFixedFirstShopCards && !firstShopCardsConsumed && !fixedFirstShopUnitIds.empty()) {
    for (const std::string& id : fixedFirstShopUnitIds) {
      if (full()) break;
      if (id.empty() || IsUsed(used, id)) continue;
      const auto card = std::find_if(cardPool.begin(), cardPool.end(), [&](const CardDef& c) {
        return c.type == CardType::Unit && c.id == id;
      });
      if (card == cardPool.end()) {
        LogWarning("[GameFlow] FixedFirstShop unitId '" + id +
                   "' not found in CardPool. (Check UnitDatabase id / pos>0)");
        continue;
      }
      currentCards.push_back(*card);
      MarkUsed(used, id);
    }
    // Set even if some ids were not found: the draws below fill the gaps, and later calls skip the
    // fixed list while this stays set.
    firstShopCardsConsumed = true;
  }

  for (int attempt = 0; attempt < kWeightedDrawAttempts && !full(); ++attempt) {
    const CardDef* card = PickWeightedCardExcludingIds(used);
    if (!card) break;
    MarkUsed(used, card->id);
    currentCards.push_back(*card);
  }
  // The attempt limit ends the loop when the pool has too few different ids: with only two, the
  // offer stays at two cards.
  for (int attempt = 0; attempt < kUniformFillAttempts && !full(); ++attempt) {
    const CardDef& card = cardPool[static_cast<size_t>(Rng().Below(static_cast<int>(cardPool.size())))];
    if (IsUsed(used, card.id)) continue;
    MarkUsed(used, card.id);
    currentCards.push_back(card);
  }
}

// One free slot is enough; on a full board there must be a unit of the same id at the placed level
// to merge with. A missing board also answers true, so BuyCard checks for the board itself.
bool GameFlow::CanBuyUnitCard(const std::string& unitId) const {
  UnitPlacer* board = Board();
  if (!board || board->slots.empty()) return true;
  for (const Ref<BuildSlotUI>& ref : board->slots)
    if (BuildSlotUI* slot = ref.get(); slot && !slot->IsOccupied()) return true;
  for (const Ref<BuildSlotUI>& ref : board->slots) {
    BuildSlotUI* slot = ref.get();
    if (!slot) continue;
    slot->ValidateOccupiedReference();
    UnitPlacer::AnyUnit unit;
    if (UnitPlacer::TryGetAnyUnit(slot->OccupiedUnit(), unit) && unit.UnitId() == unitId &&
        unit.Level() == kPlacedLevel)
      return true;
  }
  return false;
}

// Each refusal comes before the points are taken, since nothing later in the purchase gives them
// back. Points equal to the cost are enough, and a cost of 0 or less takes nothing.
void GameFlow::BuyCard(int cardIndex) {
  if (phase != GamePhase::Shop || cardIndex < 0 || cardIndex >= static_cast<int>(currentCards.size())) return;
  // A copy: the purchase draws a new set into the list.
  const CardDef card = currentCards[static_cast<size_t>(cardIndex)];
  if (card.type == CardType::Unit) {
    // Without a board the unit could never be placed, and the placing mode would never end.
    if (!Board()) {
      LogWarning("Cannot buy unit: there is no board to place it on.");
      return;
    }
    if (!CanBuyUnitCard(card.id)) {
      LogInfo("Cannot buy unit: slots are full and no merge target (same id & level) exists.");
      return;
    }
  }
  if (card.cost > 0) {
    if (points < card.cost) {
      LogInfo("Not enough points");
      if (ShopUI* ui = shopUI.get()) ui->ShowNotEnoughPoint();
      return;
    }
    points -= card.cost;
    RefreshUI();
  }
  AudioFlow::PlaySelect();
  ApplyCard(card);
  Generate3Cards(false);
  ShowCardsWhenPossible();
  RefreshUI();
}

void GameFlow::ApplyCard(const CardDef& card) {
  switch (card.type) {
    case CardType::Unit:
      isPlacingUnit = true;
      RefreshUI();
      if (UnitPlacer* board = Board()) board->BeginPlace(card.id, card.unitPrefab, kPlacedLevel);
      LogInfo("Bought UNIT: " + card.title);
      return;
    case CardType::Buff:
      AddGlobalUnitDamageMult(card.addGlobalUnitDamageMult);
      LogInfo(Format("Bought BUFF: {0} => globalUnitDamageMult={1}", card.title, globalUnitDamageMult));
      return;
    case CardType::Skill:
      if (card.skillKind != SkillKind::HealPlayer) return;
      // The heal is added first and then cut to the maximum if clamping is on: 18 HP plus 5 with a
      // maximum of 20 gives 20.
      hp += card.skillValue;
      if (clampHpToMax) hp = std::min(hp, GetPlayerMaxHp());
      LogInfo(Format("Skill HEAL {0}", card.skillValue));
      RefreshUI();
      return;
  }
}

}  // namespace keg
