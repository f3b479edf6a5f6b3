#include "scenes/tutorial/tutorial_overlay.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "run/tutorial/tutorial_controller.h"
#include "run/tutorial/tutorial_overlay_input.h"
#include "run/tutorial/tutorial_script.h"
#include "scenes/common/ui_objects.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"
#include "ui/floating_text_ui.h"

namespace keg {
namespace {

using namespace kit;

constexpr float kDialogueText = 40;
constexpr Vec2 kFingerSize{150, 150};
// The finger's tip, as a fraction of its picture from the bottom left.
constexpr Vec2 kFingerTip{0.4f, 0.97f};
// Under the tower's HP, clear of the top bar.
constexpr Vec2 kSkipSize{230, 96};
// Under the dialogue's left end: clear of the top bar's counters and of the board below.
constexpr float kSkipX = 140;
constexpr float kSkipGap = 12;
constexpr Vec2 kBoardHintSize{120, 120};
constexpr Color kClear{0, 0, 0, 0};

// By name or the end of a path ("Shop/Buttons/Spin"), inactive objects included, in hierarchy order.
SceneObject* FindByPathEnd(std::string_view name) {
  SceneObject* found = nullptr;
  const std::string suffix = "/" + std::string(name);
  World::Current().ForEachObject(
      [&](SceneObject& object) {
        if (found) return;
        const std::string path = object.path();
        if (object.name() == name || path == name || path.ends_with(suffix)) found = &object;
      },
      true);
  return found;
}

Widget TransparentOverlay(Widget parent, std::string name) {
  Widget overlay = Node(parent, std::move(name)).Fill();
  Image& image = overlay.object().AddComponent<Image>();
  image.color = kClear;
  image.raycastTarget = true;
  overlay.Active(false);
  return overlay;
}

// The toast would show over the skip button, whose refusals ("지금은 할 수 없습니다.") come while
// the player looks for what to do: it moves right of the button, low enough that its rise ends
// under the dialogue.
void KeepToastClearOfSkip(float dialogueBottom) {
  // The scene is still asleep as it is built: its toast is found among the sleeping objects.
  FloatingTextUI* toast = World::Current().FindObjectOfType<FloatingTextUI>(true);
  RectTransform* band = toast ? toast->textRect.get() : nullptr;
  if (!band) return;
  const float left = kSkipX + kSkipSize.x * 0.5f + kSkipGap;
  const float right = Camera::kLayoutWidth - theme::kPadding;
  band->SetWidth(right - left);
  const float centreY = dialogueBottom + kSkipGap + band->size().y * 0.5f + toast->endOffset.y;
  toast->startPos = {(left + right - Camera::kLayoutWidth) * 0.5f, -centreY};
  band->SetAnchoredPosition(toast->startPos);
}

}  // namespace

TutorialController* BuildTutorialOverlay(const TutorialOverlayOptions& options) {
  ReadResult<TutorialScript> script = TutorialScript::Load();
  if (!script) {
    LogError("[Tutorial] " + script.error);
    return nullptr;
  }
  auto scene = script->scenes.find(std::string(options.script));
  if (scene == script->scenes.end()) {
    LogError("[Tutorial] data/tutorial.json: no steps for \"" + std::string(options.script) + "\"");
    return nullptr;
  }

  Widget screen = Screen("Tutorial", options.sortOrder);
  Widget tapOverlay = TransparentOverlay(screen, "TapOverlay");
  for (const std::string& target : options.holeTargets) {
    const size_t slash = target.rfind('/');
    Widget hole =
        TransparentOverlay(screen, "Hole" + target.substr(slash == std::string::npos ? 0 : slash + 1));
    auto& cut = hole.object().AddComponent<TutorialRaycastHole>();
    if (SceneObject* object = FindByPathEnd(target))
      cut.target = Ref<RectTransform>(object->GetComponent<RectTransform>());
    if (!cut.target) LogError("[Tutorial] hole target \"" + target + "\" not found");
  }
  // A point on the board for the finger to glide to.
  Node(screen, "BoardHint").Size(kBoardHintSize).At(options.boardHintAt).OnField();

  Widget dialogue =
      Panel(screen, "Dialogue", PanelLook::Cream).Size(options.dialogueSize).At(540, options.dialogueFromTop);
  if (options.dialogueKeepsToBottom) dialogue.OnField();
  Label& line = Text(dialogue, "Line", "", kDialogueText, TextLook::OnPanel);
  Widget(line.object()).Fill(theme::kPadding * 1.5f);
  Centred(line);
  Label& hint = Text(dialogue, "Hint", "눌러서 계속", theme::kSmall, TextLook::OnPanel);
  hint.style.color = theme::kWood;
  Widget(hint.object()).Size({300, 40}).Anchor({1, 0}, {1, 0}).Pivot({1, 0});
  hint.object().GetComponent<RectTransform>()->SetAnchoredPosition(
      {-theme::kPadding, theme::kPadding * 0.5f});
  // Shown by the steps that wait for a tap.
  hint.object().SetActive(false);
  Button& tapArea = dialogue.object().AddComponent<Button>();
  dialogue.Active(false);

  Widget finger = Icon(screen, "Finger", "ui/icons/finger", kFingerSize).Pivot(kFingerTip);
  finger.Get<Image>().raycastTarget = false;

  Button* skipButton = nullptr;
  if (options.skip) {
    const float dialogueBottom = options.dialogueFromTop + options.dialogueSize.y * 0.5f;
    ThemedButton& skip = ActionButton(screen, "Skip", "건너뛰기", theme::Tone::Grey, kSkipSize);
    Widget(skip.object()).At(kSkipX, dialogueBottom + kSkipGap + kSkipSize.y * 0.5f);
    skipButton = &skip;
    KeepToastClearOfSkip(dialogueBottom);
  }

  SceneObject* holder = SceneObject::Create("TutorialController");
  auto& tutorial = holder->AddComponent<TutorialController>();
  tutorial.dialoguePanel = Ref<SceneObject>(&dialogue.object());
  tutorial.dialogueText = Ref<Label>(&line);
  tutorial.finger = Ref<RectTransform>(&finger.rect());
  tutorial.tapAreaButton = Ref<Button>(&tapArea);
  tutorial.tapAreaOverlay = Ref<SceneObject>(&tapOverlay.object());
  if (skipButton) skipButton->onClick.AddAuthored(tutorial, &TutorialController::SkipTutorialToStartScene);

  const std::string error = BuildTutorialSteps(scene->second, FindByPathEnd, tutorial.steps);
  if (!error.empty()) {
    LogError("[Tutorial] data/tutorial.json: " + std::string(options.script) + ": " + error);
    tutorial.steps.clear();
  }
  return &tutorial;
}

}  // namespace keg
