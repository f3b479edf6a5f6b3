/*
 * Mirrors the save's two currency amounts onto two labels. OnEnable finds the labels, tries to
 * bind at once and starts a coroutine that waits for the SaveManager and binds again; OnDisable
 * undoes both. TryBind can run repeatedly because it unbinds first, with _bound telling Unbind
 * whether there is anything to disconnect.
 */
#include "meta/home/gold_ui.h"

#include "account/save_manager.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"

namespace keg {
namespace {

std::string NameOf(const Ref<Label>& text) {
  return text ? text->object().name() : "null";
}

}  // namespace

Label* GoldUI::FindByNameKeyword(const std::vector<Label*>& texts, std::string_view keyword) {
  const std::string key = ToLower(Trim(keyword));
  // A keyword of blanks trims to nothing, and an empty key would match every name.
  if (key.empty()) return nullptr;
  for (Label* text : texts)
    if (Contains(ToLower(text->object().name()), key)) return text;
  return nullptr;
}

void GoldUI::OnEnable() {
  if (autoFindTextsIfNull) AutoFindTexts();
  TryBind();
  // Keeps a single waiting coroutine, however often the object is enabled.
  if (_co.running()) StopRoutine(_co);
  _co = StartRoutine(CoWaitAndBind());
}

void GoldUI::OnDisable() {
  Unbind();
  if (_co.running()) StopRoutine(_co);
}

void GoldUI::WarnTexts(std::string_view what) const {
  LogWarning(std::string("[GoldUI] ") + std::string(what) + " goldText=" + NameOf(goldText) +
             ", gemText=" + NameOf(gemText));
}

void GoldUI::AutoFindTexts() {
  if (goldText && gemText) return;
  const std::vector<Label*> texts = object().GetComponentsInChildren<Label>(true);
  if (texts.empty()) {
    LogWarning("[GoldUI] No text component under " + object().name() +
               ": put the gold and gem texts on its canvas, among its children.");
    return;
  }
  // Labels already set are kept; a name match comes before position in the list.
  if (!goldText) goldText = FindByNameKeyword(texts, goldNameKeyword);
  if (!gemText) gemText = FindByNameKeyword(texts, gemNameKeyword);
  if (!goldText) goldText = texts[0];
  // With two texts and no name match, gold takes the first and gems the second. With a single text
  // already used for gold, gemText stays null and the warning below is logged.
  if (!gemText) {
    if (texts.size() >= 2)
      gemText = texts[1];
    else if (texts[0] != goldText.get())
      gemText = texts[0];
  }
  if (!goldText || !gemText) WarnTexts("A currency text is missing:");
}

void GoldUI::TryBind() {
  SaveManager* save = SaveManager::I.get();
  if (!save) return;
  // Drops the earlier connections first, so the second bind from the coroutine does not make each
  // handler run twice.
  Unbind();
  save->OnGoldChanged.Connect(*this, &GoldUI::HandleGold);
  save->OnGemChanged.Connect(*this, &GoldUI::HandleGem);
  _bound = true;
  if (!goldText || !gemText) WarnTexts("Bound with a currency text missing:");
  // Amounts are painted directly here, so the labels do not have to wait for the next change.
  if (save->IsLoaded()) {
    HandleGold(save->GetGold());
    HandleGem(save->GetGem());
  } else {
    if (goldText) goldText->SetText(unknownAmountText);
    if (gemText) gemText->SetText(unknownAmountText);
  }
  // Comes after the connections, so that this counter is already listening when the broadcast goes
  // out.
  save->RequestBroadcastCurrency();
}

void GoldUI::Unbind() {
  if (!_bound) return;
  // The SaveManager may already be gone, in which case only the flag needs clearing.
  if (SaveManager* save = SaveManager::I.get()) {
    save->OnGoldChanged.Disconnect(*this, &GoldUI::HandleGold);
    save->OnGemChanged.Disconnect(*this, &GoldUI::HandleGem);
  }
  _bound = false;
}

void GoldUI::HandleGold(int value) {
  if (goldText) goldText->SetText(std::to_string(value));
}

void GoldUI::HandleGem(int value) {
  if (gemText) gemText->SetText(std::to_string(value));
}

Routine GoldUI::CoWaitAndBind() {
  co_await NextFrame();
  while (!SaveManager::I) co_await NextFrame();
  co_await NextFrame();
  // Searches again because labels may have appeared since OnEnable; those already found are left
  // alone.
  if (autoFindTextsIfNull) AutoFindTexts();
  TryBind();
}

}  // namespace keg
