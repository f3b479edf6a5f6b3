/*
 * Shows a grade's attack bonus on a label. Update looks the grade up each frame but rewrites the
 * text only when the level differs from the one last shown.
 */
#include "run/board_widgets/upgrade_gain_text.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"

namespace keg {
namespace {

// Rounds to the nearest whole, halves away from zero: 0.125 gives 13.
int WholePercent(float fraction) {
  return static_cast<int>(std::lround(fraction * 100));
}

}  // namespace

std::string UpgradeGainText::Describe(const UpgradePo::GradeUpgrade& grade, const std::string& format,
                                      const std::string& nextFormat) {
  const int now = WholePercent(grade.AtkPctAt(grade.level));
  if (!grade.CanRise()) return Format(format, now);
  // The next level is read only once CanRise has said there is one.
  return Format(nextFormat, now, WholePercent(grade.AtkPctAt(grade.level + 1)));
}

void UpgradeGainText::Awake() {
  if (!text) text = Ref<Label>(GetComponent<Label>());
}

void UpgradeGainText::Update() {
  const UpgradePo* grades = UpgradePo::I.get();
  Label* label = text.get();
  if (!grades || !label) return;
  const UpgradePo::GradeUpgrade* grade = grades->FindGrade(rarity);
  // OnEnable sets the shown level to -1, so the text is written again after each enable.
  if (!grade || grade->level == _shownLevel) return;
  _shownLevel = grade->level;
  label->SetText(Describe(*grade, format, nextFormat));
}

}  // namespace keg
