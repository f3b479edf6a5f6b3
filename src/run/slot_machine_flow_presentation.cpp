// The run's presentation: the shop roots, the objects shown per phase, the panels and backdrops
// that slide away when a wave starts, the shop's boss warning and next-wave preview, and the
// battle cries of combat. Slides run on real time, so they play while the game is paused; the
// cries wait on game time, so a pause holds them.
#include <algorithm>

#include "audio/audio_flow.h"
#include "battle/waves/wave_spawner.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "run/shop/slot_machine_ui.h"
#include "run/side_back_slide.h"
#include "run/slot_machine_flow.h"

namespace keg {
namespace {

constexpr float kDefaultSlideWait = 0.18f;
// Applied to both the slide and the wait for it, so the two agree even when an entry's duration is
// 0.
constexpr float kMinSlideSeconds = 0.01f;
constexpr const char* kBossApproaching = "BOSS APPROACHING!";

// Ignores an empty reference and skips objects already in the wanted state, so callers can repeat
// it freely.
void SetActiveIfSet(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get(); o && o->activeSelf() != active) o->SetActive(active);
}

// Can be called again at any time. The root falls back to the panel's own object, while the shown
// position is stored just once: a second reading after a slide would record the hidden place as
// the shown one.
void Initialize(SlotMachineFlowSettings::CombatPanelSlideEntry& entry) {
  RectTransform* rect = entry.targetRect.get();
  if (!rect) return;
  if (!entry.targetRoot) entry.targetRoot = Ref<SceneObject>(&rect->object());
  if (entry.initialized) return;
  entry.shownPos = rect->anchoredPosition();
  entry.initialized = true;
}

// Holds a pointer to the entry across frames, so the list of entries must not be resized or
// destroyed while a slide runs. The rect is held as a checked reference and may disappear midway.
Routine SlideOut(SlotMachineFlowSettings::CombatPanelSlideEntry* entry) {
  Ref<RectTransform> rect = entry->targetRect;
  if (!rect) co_return;
  SetActiveIfSet(entry->targetRoot, true);
  // Starts from where the panel is now, so an interrupted slide goes on without a jump. The target
  // keeps the shown x and changes only y.
  const Vec2 from = rect->anchoredPosition();
  const Vec2 to{entry->shownPos.x, entry->hiddenY};
  co_await Tween(std::max(entry->duration, kMinSlideSeconds),
                 entry->useUnscaledTime ? Clock::Real : Clock::Game, [rect, from, to](float t) {
                   // The last step sets the target itself, free of rounding. From y 0 to -400, t =
                   // 0.5 eases to 0.875 and gives y = -350.
                   if (rect) rect->SetAnchoredPosition(t >= 1 ? to : from + (to - from) * EaseOutCubic(t));
                 });
  // Reached only when the tween finishes; a slide stopped early leaves its root active.
  if (entry->disableWhenHidden) SetActiveIfSet(entry->targetRoot, false);
}

}  // namespace

void SlotMachineFlow::SetRootsActive(bool on) {
  SetActiveIfSet(worldUI.slotRootToToggle, on);
  SetActiveIfSet(worldUI.extraRootToToggle, on);
}

void SlotMachineFlow::UpdateUI_TogglesOnPhaseChange() {
  const bool combat = phase == GamePhase::Combat;
  SetActiveIfSet(worldUI.house, combat);
  SetActiveIfSet(worldUI.hpBarUI, combat);
  SetActiveIfSet(worldUI.rerollButton, false);
  SetActiveIfSet(worldUI.mergeButton, !combat);
  SetActiveIfSet(worldUI.boardEffectUI, !combat);
  ApplySpinVsFightButtonToggle();
  // The toggles above are applied on every call, but the backdrops slide only when combat starts
  // or ends. Going from shop to game over does not restart them.
  if (combat == _lastCombatForSideBack) return;
  _lastCombatForSideBack = combat;
  SlideSideBacks(combat);
}

// Both buttons are shown together in the shop. In other phases they are left as they are.
void SlotMachineFlow::ApplySpinVsFightButtonToggle() {
  if (phase != GamePhase::Shop) return;
  SetActiveIfSet(worldUI.spinButtonRoot, true);
  SetActiveIfSet(worldUI.startWaveButtonRoot, true);
}

void SlotMachineFlow::SlideSideBacks(bool combat) {
  if (!worldUI.leftBackRect || !worldUI.rightBackRect) return;
  // Two slides at once would both write the same positions, so the running one is stopped first.
  if (_sideBackCo) StopRoutine(_sideBackCo);
  // Combat moves the backdrops apart: with an offset of 300, left goes from x -200 to -500 and
  // right from 200 to 500. The way back aims at the stored shop positions, so offsets never add
  // up.
  const Vec2 out{worldUI.sideBackSlideX, 0};
  _sideBackCo = StartRoutine(
      combat ? keg::SlideSideBacks(worldUI.leftBackRect, worldUI.rightBackRect, leftBackShopPos - out,
                                   rightBackShopPos + out, worldUI.sideBackSlideDuration)
             : keg::SlideSideBacks(worldUI.leftBackRect, worldUI.rightBackRect, leftBackShopPos,
                                   rightBackShopPos, worldUI.sideBackSlideDuration));
}

void SlotMachineFlow::StartCombatVoiceLoop() {
  if (!Config_EnableCombatVoices()) return;
  // Ends any earlier loop, so that two never shout over each other.
  StopCombatVoiceLoop();
  _combatVoiceCo = StartRoutine(CoCombatVoiceLoop());
}

void SlotMachineFlow::StopCombatVoiceLoop() {
  if (_combatVoiceCo) StopRoutine(_combatVoiceCo);
  _combatVoiceCo.Reset();
}

Routine SlotMachineFlow::CoCombatVoiceLoop() {
  while (phase == GamePhase::Combat) {
    const float lo = Config_VoiceIntervalMin(), hi = Config_VoiceIntervalMax();
    // The bounds are put in order first: a minimum of 8 and a maximum of 4 still wait between 4
    // and 8 seconds.
    co_await Seconds(Rng().Range(std::min(lo, hi), std::max(lo, hi)));
    // Combat may have ended during the wait, so the phase is checked again before a cry.
    if (phase != GamePhase::Combat) break;
    if (CombatEngaged() && Rng().Float01() <= Config_VoicePlayChance()) AudioFlow::PlayVikingCombatVoice();
  }
  // The loop ended by itself, so it drops its own handle; otherwise StopCombatVoiceLoop would
  // later try to stop a finished routine.
  _combatVoiceCo.Reset();
}

// Each panel's shown position is taken once, where the scene put it, before anything moves it.
void SlotMachineFlow::InitializeCombatPanelSlides() {
  for (CombatPanelSlideEntry& entry : refs.combatPanelSlides) Initialize(entry);
}

void SlotMachineFlow::ShowCombatPanelsInstant() {
  for (CombatPanelSlideEntry& entry : refs.combatPanelSlides) {
    Initialize(entry);
    // A running slide must stop before the panel is put back, or its next step would move it away
    // again.
    if (entry.co) StopRoutine(entry.co);
    SetActiveIfSet(entry.targetRoot, true);
    if (RectTransform* rect = entry.targetRect.get()) rect->SetAnchoredPosition(entry.shownPos);
  }
}

void SlotMachineFlow::SlideHideCombatPanels() {
  for (CombatPanelSlideEntry& entry : refs.combatPanelSlides) {
    Initialize(entry);
    if (entry.co) StopRoutine(entry.co);
    if (entry.targetRect) entry.co = StartRoutine(SlideOut(&entry));
  }
}

// The slides start together, so the longest one decides: 0.25 and 0.4 seconds give 0.4. Entries
// without a rect do not slide and are not counted; if none is left, the default applies.
float SlotMachineFlow::GetCombatPanelSlideWait() const {
  float wait = 0;
  for (const CombatPanelSlideEntry& entry : refs.combatPanelSlides)
    if (entry.targetRect) wait = std::max(wait, std::max(entry.duration, kMinSlideSeconds));
  return wait > 0 ? wait : kDefaultSlideWait;
}

void SlotMachineFlow::ApplyShopBossWarningPersistent() {
  SlotMachineUI* ui = refs.ui.get();
  WaveSpawner* spawner = refs.spawner.get();
  if (!ui || !spawner) return;
  const int next = wave + 1;
  // In the shop, wave is still the last one fought, so the warning looks at wave + 1. With a
  // maximum of 10, the shop after wave 10 shows none, because wave 11 does not exist.
  if (phase == GamePhase::Shop && next <= Config_MaxWave() && spawner->HasSpecialWave(next)) {
    ui->SetBossWarningPersistent(true, spawner->GetSpecialWaveWarningMessage(next));
    return;
  }
  ui->SetBossWarningPersistent(false, kBossApproaching);
}

void SlotMachineFlow::ApplyShopNextWaveSpawnPlanPreview() {
  SlotMachineUI* ui = refs.ui.get();
  WaveSpawner* spawner = refs.spawner.get();
  if (!ui || !spawner) return;
  const int next = wave + 1;
  // Clears the text but keeps the cached plan.
  if (phase != GamePhase::Shop || next > Config_MaxWave()) {
    ui->SetNextWaveSpawnPlanText("");
    return;
  }
  // The spawner prepares a wave's plan once a shop visit: every entry forgets the cached wave.
  if (_lastPreviewNextWave != next) {
    // Later calls for the same wave show the stored text without preparing the plan again. An
    // empty plan is stored as well, so the unavailable notice also stays for the visit.
    _lastPreviewNextWave = next;
    const WaveSpawner::SpawnPlanPreview plan = spawner->PrepareSpawnPlanForWave(next);
    if (plan.lines.empty()) {
      _lastPreviewText = Format("NEXT WAVE {0}\n(Preview unavailable)", next);
    } else {
      _lastPreviewText = Format("NEXT WAVE {0}", next);
      for (const std::string& line : plan.lines) _lastPreviewText += "\n" + line;
    }
  }
  ui->SetNextWaveSpawnPlanText(_lastPreviewText);
}

}  // namespace keg
