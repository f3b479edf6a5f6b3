// The summon's tests: a small catalogue, the summon screen's labels, its confirm popup, toast and
// result panel, and test ads for the daily ad draw.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../store/ads_fixture.h"
#include "meta/gacha/gacha_manager.h"
#include "meta/gacha/premium_gacha_choice_popup.h"

namespace keg::test {

// The title differs from the id, so a text showing one in place of the other can be told apart.
inline UnitDef CatalogueUnit(std::string id, UnitRare rarity) {
  UnitDef unit;
  unit.id = id;
  unit.title = id + " 제목";
  unit.su = rarity;
  return unit;
}

inline std::shared_ptr<const UnitDatabase> Catalogue(std::vector<UnitDef> units) {
  auto catalogue = std::make_shared<UnitDatabase>();
  catalogue->units = std::move(units);
  return catalogue;
}

// Two units of each rarity.
inline std::shared_ptr<const UnitDatabase> FullCatalogue() {
  return Catalogue({CatalogueUnit("n1", UnitRare::normal), CatalogueUnit("n2", UnitRare::normal),
                    CatalogueUnit("r1", UnitRare::rare), CatalogueUnit("r2", UnitRare::rare),
                    CatalogueUnit("h1", UnitRare::hero), CatalogueUnit("h2", UnitRare::hero),
                    CatalogueUnit("l1", UnitRare::legend), CatalogueUnit("l2", UnitRare::legend)});
}

// The panel, popup and toast are members, built before a test body starts. MakeGacha connects a
// manager to them, and tests then read results from the panel, questions from the popup and
// refusals from the toast.
class GachaTest : public AdsTest {
 protected:
  struct Labels {
    Label* free = nullptr;
    Label* ad = nullptr;
    Label* pity = nullptr;
    Label* premiumPity = nullptr;
    Label* rates = nullptr;
    Label* premiumRates = nullptr;
  };

  // Everything is assigned while the object is dormant, so the manager starts fully connected. The
  // configure callback runs last and can replace any of these settings before that start.
  GachaManager& MakeGacha(std::shared_ptr<const UnitDatabase> catalogue = FullCatalogue(),
                          const std::function<void(GachaManager&)>& configure = {}) {
    GachaManager* made = nullptr;
    world.BuildDormant([&] {
      SceneObject& holder = UiNode("Gacha", nullptr);
      made = &holder.AddComponent<GachaManager>();
      made->unitDatabase = std::move(catalogue);
      made->rewardResultCanvas = Ref<RewardResultCanvasUI>(&result);
      made->confirmPopup = Ref<ConfirmPopup>(popup.popup);
      // The toast member is only the label. The component that shows it sits on the label's parent
      // object, so it is fetched from there.
      made->floatingTextUI = Ref<FloatingTextUI>(toast.object().parent()->GetComponent<FloatingTextUI>());
      const auto label = [&](const char* name) { return &UiNode(name, &holder).AddComponent<Label>(); };
      // The braces fill Labels by position, so this order must match the order of its fields.
      // Swapping two of them would compile and leave tests reading the wrong label.
      labels = {label("Free"),        label("Ad"),    label("Pity"),
                label("PremiumPity"), label("Rates"), label("PremiumRates")};
      made->dailyFreeNormalDrawText = labels.free;
      made->dailyAdPremiumDrawText = labels.ad;
      made->pityText = labels.pity;
      made->premiumPityText = labels.premiumPity;
      made->rarityProbText = labels.rates;
      made->premiumRarityProbText = labels.premiumRates;
      if (configure) configure(*made);
    });
    return *made;
  }
  // The choice popup's panel, its ad button and its gem caption.
  PremiumGachaChoicePopup& MakeChoicePopup() {
    PremiumGachaChoicePopup* made = nullptr;
    world.BuildDormant([&] {
      SceneObject& holder = UiNode("Choice", nullptr);
      made = &holder.AddComponent<PremiumGachaChoicePopup>();
      // The panel is a child of the object carrying the component, and the ad button and gem
      // caption hang below the panel, so hiding the panel takes them along without disabling the
      // popup itself.
      made->root = Ref<SceneObject>(&UiNode("Panel", &holder));
      made->adButton = Ref<Button>(&UiNode("Ad", made->root.get()).AddComponent<Button>());
      made->gemButtonText = Ref<Label>(&UiNode("GemText", made->root.get()).AddComponent<Label>());
    });
    return *made;
  }
  // The shard counts on the result panel, in order.
  std::vector<int> Shown() {
    std::vector<int> amounts;
    for (const RewardResultData& card : CardsOn(result)) amounts.push_back(card.amount);
    return amounts;
  }
  // Adds up shards over all owned units. It equals the sum of the cards shown only when the player
  // began with no units, which PlayerWith arranges.
  int ShardsOwned(const SaveManager& save) {
    int total = 0;
    for (const OwnedUnitState& unit : save.GetOwnedUnitStates()) total += unit.shards;
    return total;
  }
  // The owned units are cleared so that the first card drawn is always a new unit and shard totals
  // start from zero.
  static SaveData PlayerWith(int gold, int gem) {
    SaveData record = ReturningPlayer();
    record.ownedUnits.clear();
    record.gold = gold;
    record.gem = gem;
    return record;
  }

  // These initialisers run in declaration order when the fixture is built, which is why MakeGacha
  // can rely on all three.
  RewardResultCanvasUI& result = MakeResultPanel();
  TestPopup popup = MakePopup();
  Label& toast = MakeToast();
  Labels labels;
};

}  // namespace keg::test
