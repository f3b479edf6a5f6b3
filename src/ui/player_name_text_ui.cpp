/*
 * Enabling shows the fallback text and starts a routine that polls until the save store is loaded,
 * connects to its rename signal and draws the current name. Disabling stops the routine and drops
 * the connection, so the next enable starts afresh. Text reaches the label through SetText, which
 * picks the fallback and applies the format.
 */
#include "ui/player_name_text_ui.h"

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"

namespace keg {
namespace {

bool SaveReady() {
  return SaveManager::I && SaveManager::I->IsLoaded();
}

}  // namespace

void PlayerNameTextUI::Awake() {
  if (!nameText) nameText = GetComponent<Label>();
}

void PlayerNameTextUI::OnEnable() {
  SetText(emptyText);
  _waitRoutine = StartRoutine(CoWaitForSave());
}

void PlayerNameTextUI::OnDisable() {
  StopRoutine(_waitRoutine);
  if (_subscribed && SaveManager::I)
    SaveManager::I->OnPlayerNameChanged.Disconnect(*this, &PlayerNameTextUI::OnNameChanged);
  _subscribed = false;
}

Routine PlayerNameTextUI::CoWaitForSave() {
  while (!SaveReady()) co_await NextFrame();
  if (!_subscribed) {
    SaveManager::I->OnPlayerNameChanged.Connect(*this, &PlayerNameTextUI::OnNameChanged);
    _subscribed = true;
  }
  Refresh();
}

void PlayerNameTextUI::Refresh() {
  if (!nameText) return;
  SetText(SaveReady() ? SaveManager::I->GetPlayerName() : emptyText);
}

void PlayerNameTextUI::SetText(const std::string& name) {
  if (!nameText) return;
  // Only the test is trimmed: a name of spaces counts as blank, while "  Al" is shown with its
  // spaces.
  const std::string& shown = Trim(name).empty() ? emptyText : name;
  std::string label;
  // An authored format that does not parse still shows the name.
  if (!TryFormat(label, format, shown)) label = shown;
  nameText->SetText(std::move(label));
}

}  // namespace keg
