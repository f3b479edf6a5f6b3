/*
 * Builds two kinds of bar on the same track, a navy pill with a coloured fill as its child.
 * ProgressBar adds a Bar, which shows a fraction by moving the fill's right anchor and can write
 * the numbers; MeterBar adds a read-only Slider instead and returns it with its label for the
 * caller to drive.
 */
#include "scenes/kit/bar.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/slider.h"
#include "scenes/kit/pieces.h"

namespace keg::kit {
namespace {

constexpr float kTrackInset = 6;

struct Track {
  Widget track;
  Widget fill;
};

// A dark pill with a coloured fill inside it; the caller sizes and anchors both.
Track MakeTrack(SceneObject& parent, std::string name, Color fill) {
  Widget track = Panel(parent, std::move(name), PanelLook::Navy);
  auto& back = track.Get<Image>();
  back.SetSprite(theme::kPillArt);
  // Borders taller than the bar shrink to fit it, which keeps its ends round.
  back.border = {theme::kPillBorder, theme::kPillBorder, theme::kPillBorder, theme::kPillBorder};
  Widget fillWidget = Node(track, "Fill");
  SlicedImage(fillWidget.object(), theme::kBarFillArt, theme::kBarFillBorder, fill).raycastTarget = false;
  return {track, fillWidget};
}

}  // namespace

void Bar::SetFraction(float fraction) {
  _fraction = Clamp01(fraction);
  if (RectTransform* f = fill.get()) {
    // The right anchor carries the fraction: 0.25 on a track 600 wide ends the fill at 150. It
    // follows the track if that is resized later.
    f->SetAnchors({0, 0}, {_fraction, 1});
    f->SetOffsets({kTrackInset, kTrackInset}, {0, -kTrackInset});
    // At 0 the left inset alone would give the fill a width of -6, so it is switched off.
    f->object().SetActive(_fraction > 0);
  }
}

void Bar::SetValue(float current, float max) {
  // A max of 0 or less never reaches the division. Only the fill is clamped: 15 of 12 shows a full
  // bar captioned "15 / 12".
  SetFraction(max > 0 ? current / max : 0);
  if (Label* c = caption.get(); c && showNumbers)
    c->SetText(Format("{0} / {1}", int(std::lround(current)), int(std::lround(max))));
}

Bar& ProgressBar(SceneObject& parent, std::string name, Color color, Vec2 size) {
  auto [track, fillWidget] = MakeTrack(parent, std::move(name), color);
  track.Size(size);

  // The text scales with the bar, 29.76 for a height of 48, but never drops below kSmall.
  Label& caption = Text(track, "Caption", "", std::max(theme::kSmall, size.y * 0.62f));
  Widget(caption.object()).Fill();

  auto& bar = track.object().AddComponent<Bar>();
  bar.fill = &fillWidget.rect();
  bar.caption = &caption;
  bar.SetFraction(0);
  return bar;
}

Meter MeterBar(Widget holder, Color fill, std::string text) {
  auto [track, fillWidget] = MakeTrack(holder, "Track", fill);
  track.Fill();
  track.Get<Image>().raycastTarget = false;
  // Starts with no width at the left edge; the slider is handed this rect to stretch.
  fillWidget.Anchor({0, 0}, {0, 1}).rect().SetOffsets({0, kTrackInset}, {0, -kTrackInset});
  auto& slider = track.object().AddComponent<Slider>();
  slider.fillRect = Ref<RectTransform>(&fillWidget.rect());
  slider.readOnly = true;
  Label& label = Text(holder, "Count", std::move(text), theme::kSmall);
  Widget(label.object()).Fill();
  return {slider, label};
}

}  // namespace keg::kit
