/*
 * Builds a demonstration scene of a stage in the world and a canvas of controls over it, with one
 * WorkshopScreen component joining the two. The Build functions create objects and store
 * references to them in that component, and the controls call its methods when used. Those methods
 * check each reference before touching it, so a piece that is absent is skipped and the rest still
 * works. BuildWorkshop must create the component and its audio sources first, because the later
 * steps wire themselves to it.
 */
#include "scenes/workshop/workshop.h"

#include <array>
#include <cmath>

#include "engine/core/format.h"
#include "engine/render/animation/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/world.h"
#include "engine/sound/audio_source.h"
#include "engine/widgets/tween.h"
#include "scenes/common/ui_objects.h"
#include "scenes/kit/bar.h"
#include "scenes/kit/button.h"
#include "scenes/kit/card.h"
#include "scenes/kit/controls.h"
#include "scenes/kit/list.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/workshop/drag_card.h"
#include "scenes/workshop/figure.h"
#include "scenes/workshop/test_tools.h"
#include "ui/confirm_popup.h"
#include "ui/floating_text_ui.h"
#include "ui/goal_intro_canvas_ui.h"

namespace keg {
namespace {

using namespace kit;
using theme::Rarity;
using theme::Tone;

// The bar's visible height; the overhang is added to it when the bar is docked, and that part lies
// above the screen's edge.
constexpr float kTopBar = 140;
constexpr float kTopOverhang = 30;
constexpr float kDrawer = 1000;  // the wooden panel at the bottom
constexpr float kDrawerInner = 920;
// World units, as is kSparks. The trail is computed from these two points, so moving either one
// moves the trail with it.
constexpr Vec2 kVikingFeet{-1.6f, 0.45f};
constexpr float kVikingScale = 1.8f;
constexpr Vec2 kSparks{-0.25f, 2.0f};
constexpr int kWaves = 12;
// Used for both the music source and the slider's first position. The volume label's first text,
// "음량 70", is written out by hand and has to be changed along with it.
constexpr float kMusicVolume = 0.7f;
constexpr float kGoalSeconds = 1.2f;

struct Sample {
  const char* id;
  const char* name;
  const char* tag;
  Rarity rarity;
  int cost;
};

// The id is both the card's object name and the folder of its portrait, so its spelling and
// capitals must match the art.
constexpr std::array<Sample, 12> kSamples{{
    {"NormalViking", "바이킹", "시민", Rarity::Common, 10},
    {"archer", "궁수", "전사", Rarity::Rare, 15},
    {"Shaman", "주술사", "영웅", Rarity::Epic, 25},
    {"Thief", "도적", "시민", Rarity::Common, 10},
    {"Spear", "창병", "전사", Rarity::Common, 12},
    {"Shield", "방패병", "전사", Rarity::Rare, 15},
    {"Berserker", "광전사", "영웅", Rarity::Epic, 25},
    {"BeerKnight", "맥주 기사", "전사", Rarity::Rare, 18},
    {"dragon", "드래곤", "전설", Rarity::Legend, 40},
    {"chef", "요리사", "시민", Rarity::Rare, 14},
    {"Valkyrie", "발키리", "전설", Rarity::Legend, 40},
    {"DrunkenLord", "술고래 영주", "전설", Rarity::Legend, 45},
}};

// For "archer" this gives "units/archer/icon".
std::string Portrait(const char* id) {
  return std::string("units/") + id + "/icon";
}

// The screen's wiring: what each control does.
class WorkshopScreen : public Component {
 public:
  // Filled in by the Build functions after this component is added. Any of them may be empty,
  // which is why the methods test them before use.
  Ref<Animator> viking;
  Ref<ParticleSystem> sparks;
  Ref<AudioSource> effects;
  Ref<AudioSource> music;
  Ref<Bar> waves;
  Ref<Label> greeting;
  Ref<Label> volumeText;
  Ref<RectTransform> grid;
  Ref<Modal> pause;
  // Runs from 1 to kWaves. BuildCaptions draws this starting value; afterwards Attack moves it.
  int wave = 7;

  void Click() { Play("sfx/click"); }
  void Attack() {
    if (viking) viking->SetTrigger("Attack");
    if (sparks) sparks->Emit(24);
    Play("sfx/cry1");
    // Steps to the next wave and wraps without ever giving 0: 7 becomes 8, and 12 becomes 12 % 12
    // + 1 = 1.
    wave = wave % kWaves + 1;
    if (waves) waves->SetValue(float(wave), kWaves);
    if (GoalIntroCanvasUI::I)
      GoalIntroCanvasUI::I->Show("맥주통을 지켜라!", kGoalSeconds, Format("WAVE {0}", wave));
  }
  void Walk(bool walking) {
    // A lasting state, unlike the attack's one-time trigger: it holds until the check box is
    // changed again.
    if (viking) viking->SetBool("IsMoving", walking);
    Play("sfx/select");
  }
  void Volume(float value) {
    if (music) music->volume = value;
    // Rounded, not cut off, so a slider value of 0.296 reads 30 and not 29.
    if (volumeText) volumeText->SetText(Format("음량 {0}", int(std::lround(value * 100))));
  }
  void Name(const std::string& name) {
    if (greeting) greeting->SetText(name.empty() ? "이름을 알려 주세요" : Format("안녕, {0}!", name));
  }
  // Asks first; then moves the first card to the end, as a fresh draw would.
  void Reroll() {
    Click();
    // The popup can keep the answer's callback longer than this scene lives, so it captures a
    // checked reference and not a bare this.
    Ref<WorkshopScreen> self(this);
    auto reroll = [self] {
      if (!self) return;
      self->Play("sfx/slotRoll");
      // With cards A, B, C the order becomes B, C, A. No card is created or destroyed, and an
      // empty grid is left alone.
      if (self->grid && !self->grid->object().children().empty())
        self->grid->object().children().front()->SetAsLastSibling();
      if (FloatingTextUI::I) FloatingTextUI::I->Show("새 카드가 나왔어요!");
    };
    // Without a popup there is nobody to ask, so the change happens at once.
    if (!ConfirmPopup::I) return reroll();
    ConfirmPopup::I->Open("다시 뽑기", "카드를 모두 다시 뽑을까요?\n지금 카드는 사라져요.", reroll);
  }
  void Pause() {
    Click();
    if (pause) pause->Show();
  }
  void Play(const char* clip) {
    if (effects) effects->PlayOneShot(AudioClips::Get(clip));
  }

 protected:
  void Start() override {
    // Playing waits for Start because the music source and its clip are assigned only after this
    // component has been added.
    if (music && music->clip) music->Play();
  }
};

// The viking's clips call out their hits and steps; here they are only heard.
class FigureSounds : public Component {
 public:
  Ref<WorkshopScreen> screen;

 protected:
  // A returned value marks the message as handled, and nullopt passes on any other name. Footsteps
  // are answered without a sound; a hit is answered even when the screen reference is empty.
  std::optional<MessageValue> OnMessage(std::string_view name, const MessageValue&) override {
    if (name == "OnAttackHit" && screen) screen->Play("sfx/attack");
    if (name != "OnAttackHit" && name != "PlayFootstep") return std::nullopt;
    return MessageValue{};
  }
};

void BuildBackdrop() {
  SceneObject* bg = SceneObject::Create("Backdrop");
  auto& art = bg->AddComponent<SpriteRenderer>();
  art.SetSprite("world/bg_forest");
  // Far below the rest of the stage: figure parts count up from 0, the trail is at 40 and the
  // sparks at 50.
  art.sortingOrder = -1000;
  // Drawn for 9:16; scaled so that a 9:21 screen is covered too.
  bg->SetLocalScale(21.0f / 16);
}

SceneObject* BuildStage(WorkshopScreen& screen, std::shared_ptr<const AnimatorController> controller) {
  SceneObject* stage = SceneObject::Create("Stage");
  // A rig that can't be loaded gives null. The stage then goes on with sparks and trail only, and
  // screen.viking stays empty, so Attack and Walk skip the animation.
  if (SceneObject* figure =
          BuildFigure("NormalViking", "units/NormalViking", 3, std::move(controller), stage)) {
    figure->SetLocalPosition(kVikingFeet);
    figure->SetLocalScale(kVikingScale);
    // BuildFigure adds an Animator only when it was given a controller; without one this reference
    // is empty too.
    screen.viking = figure->GetComponent<Animator>();
    figure->AddComponent<FigureSounds>().screen = &screen;
  }

  SceneObject* fountain = SceneObject::Create("Sparks", stage);
  fountain->SetLocalPosition(kSparks);
  auto& sparks = fountain->AddComponent<ParticleSystem>();
  sparks.looping = true;
  // At 22 sparks a second, each living 0.7 to 1.3 seconds, the steady stream keeps about 15 to 29
  // in the air. Attack's burst of 24 comes on top.
  sparks.rateOverTime = 22;
  sparks.lifetime = {0.7f, 1.3f};
  sparks.speed = {1.2f, 2.4f};
  sparks.direction = 90;
  sparks.spread = 70;
  sparks.gravity = {0, -3.2f};
  sparks.startSize = {0.12f, 0.24f};
  sparks.sizeOverLife = {1, 0.2f};
  sparks.startColor = Color::Hex(0xffe27a);
  // The end colour's alpha of 0 lets a spark fade out instead of vanishing at full strength.
  sparks.endColor = Color::Hex(0xff6a2a, 0);
  sparks.sprite = FindSprite("fx/spark");
  sparks.sortingOrder = 50;
  screen.sparks = &sparks;

  // A tapering trail from the viking's axe up and over to the sparks.
  SceneObject* trail = SceneObject::Create("Trail", stage);
  auto& line = trail->AddComponent<LineRenderer>();
  // Seventeen points, so that t reaches both 0 and 1. The sine adds no height at the ends and 0.9
  // in the middle: the line starts at (-1.1, 1.65), passes about (-0.675, 2.725) at i = 8 and ends
  // on the sparks at (-0.25, 2.0).
  for (int i = 0; i <= 16; ++i) {
    float t = float(i) / 16;
    Vec2 from = kVikingFeet + Vec2(0.5f, 1.2f), to = kSparks;
    line.points.push_back(glm::mix(from, to, t) + Vec2(0, std::sin(t * 3.14159f) * 0.9f));
  }
  line.startWidth = 0.14f;
  line.endWidth = 0.02f;
  line.SetGradient(
      {{Color::Hex(0xffffff, 0.2f), 0}, {Color::Hex(0xffd35a), 0.5f}, {Color::Hex(0xe2453a), 1}});
  line.sortingOrder = 40;
  return stage;
}

void BuildTopBar(Widget screen) {
  Widget bar = Panel(screen, "TopBar", PanelLook::Navy);
  // Its rounded top runs off the screen.
  bar.Dock(Edge::Top, kTopBar + kTopOverhang).Nudge({0, -kTopOverhang});
  // Centres the contents on the visible part only: 30 + 140 / 2 = 100 from the panel's top, which
  // itself lies 30 above the screen.
  float middle = kTopOverhang + kTopBar * 0.5f;
  // Fixed sample amounts; the save's real ones are shown in the test tools' panel.
  AmountPill(bar, "Gold", "ui/icons/coin", "12,500").widget.At(210, middle);
  AmountPill(bar, "Gems", "ui/icons/gem", "340", 220).widget.At(920, middle);
  Widget title = Panel(bar, "Title", PanelLook::Ribbon);
  title.Size({380, 110}).At(555, middle);
  Widget(Text(title, "Text", "작업장", theme::kTitle * 0.8f).object())
      .Fill()
      .rect()
      .SetOffsets({56, 16}, {-56, -6});
}

void BuildCaptions(Widget screen, WorkshopScreen& wiring) {
  Widget top = Node(screen, "Captions");
  // Starts 10 below the top bar's visible edge, 150 from the top of the screen.
  top.Dock(Edge::Top, 330, 0).Nudge({0, kTopBar + 10});
  Label& rich = Text(top, "Rich",
                     "<color=#FF5555>공격력 +30%</color> • <color=#6FD0FF>방어막</color> 획득!\n"
                     "<color=#FFD35A>맥주통</color>을 지켜라!",
                     theme::kTitle);
  rich.layout.lineSpacing = 1.05f;
  Widget(rich.object()).Size({1000, 160}).At(540, 90);

  Bar& waves = ProgressBar(top, "Waves", Color::Hex(0xffc23a), {560, 52});
  Widget(waves.object()).At(540, 210);
  // The bar must be filled here, since Attack redraws it only after the first press.
  waves.SetValue(float(wiring.wave), kWaves);
  wiring.waves = &waves;
}

// The card to carry and the slot it belongs in, beside the viking; they follow the world's middle.
void BuildDragArea(Widget screen, WorkshopScreen& wiring) {
  Widget area = Node(screen, "Board");
  area.Size({Camera::kLayoutWidth, Camera::kLayoutHeight}).OnField();  // it moves with the world
  Widget slot = Panel(area, "Slot", PanelLook::Navy);
  // Ten larger than the card each way, so a settled card leaves a rim of 5 on every side.
  slot.Size({210, 268}).At(900, 720);
  Text(slot, "Hint", "여기에", theme::kSmall, TextLook::Gold);

  Widget card = Card(area, "DragMe", {"궁수", "전사", Portrait("archer"), Rarity::Rare, 15}, {200, 258});
  card.At(660, 720);
  auto& drag = card.object().AddComponent<DragCard>();
  // The card tests the pointer's position against this rectangle, not its own outline, so a card
  // that merely overlaps the slot goes home.
  drag.slot = &slot.rect();
  drag.onPickedUp.AddAuthored(wiring, [&wiring] { wiring.Play("sfx/select"); });
  drag.onDropped.AddAuthored(wiring,
                             [&wiring](bool landed) { wiring.Play(landed ? "sfx/coin" : "sfx/error"); });
}

void BuildDrawer(Widget screen, WorkshopScreen& wiring) {
  Widget drawer = Panel(screen, "Drawer", PanelLook::Wood);
  drawer.Dock(Edge::Bottom, kDrawer + 40, -40);  // its lower rim runs off the screen
  Widget inner = Node(drawer, "Inner");
  // The side insets share out what the layout width has beyond 920. At the bottom, 40 makes up for
  // the part off the screen and 30 is the margin that is seen.
  inner.Fill().rect().SetOffsets({(Camera::kLayoutWidth - kDrawerInner) / 2, 40 + 30},
                                 {-(Camera::kLayoutWidth - kDrawerInner) / 2, -36});
  Widget column = Column(inner, "Rows", 22);
  column.Fill();

  Widget settings = Row(column, "Settings", 20);
  // The check box, label and slider fill the row exactly: 260 + 180 + 440 plus two gaps of 20 is
  // 920.
  settings.Size({kDrawerInner, 104});
  Toggle& walk = CheckBox(settings, "Walk", "걷기", {260, 104});
  walk.onValueChanged.AddAuthored(wiring, &WorkshopScreen::Walk);
  Label& volume = Text(settings, "VolumeText", "음량 70", theme::kBody);
  Widget(volume.object()).Size({180, 80});
  wiring.volumeText = &volume;
  Slider& slider = SliderBar(settings, "Volume", {440, 96});
  // Set without notice, and before the listener is added, so building the screen doesn't count as
  // a change of volume.
  slider.SetValueWithoutNotify(kMusicVolume);
  slider.onValueChanged.AddAuthored(wiring, &WorkshopScreen::Volume);

  Widget nameRow = Row(column, "NameRow", 20);
  nameRow.Size({kDrawerInner, 112});
  InputField& field = TextField(nameRow, "Name", "이름을 입력하세요", {520, 112});
  field.characterLimit = 12;
  field.onValueChanged.AddAuthored(wiring, &WorkshopScreen::Name);
  Label& greeting = Text(nameRow, "Greeting", "", theme::kBody);
  Widget(greeting.object()).Size({380, 100});
  wiring.greeting = &greeting;
  // Puts up the prompt for a name straight away. It needs wiring.greeting, so it has to follow the
  // assignment above.
  wiring.Name("");

  Widget shelf = Panel(column, "Shelf", PanelLook::Navy);
  shelf.Size({kDrawerInner, 470});
  // Three columns take 3 * 250 + 2 * 30 = 810 of the width. Twelve cards make four rows, 4 * 318 +
  // 3 * 24 = 1344 high, far more than the 470 of the shelf, so the grid scrolls.
  ScrollList cards = GridList(shelf, "Cards", {250, 318}, {30, 24}, 3);
  cards.view.Fill(16);
  for (const Sample& s : kSamples)
    Card(cards.content, s.id, {s.name, s.tag, Portrait(s.id), s.rarity, s.cost});
  // Reroll reorders the children of this object, so it must be the list's content and not its
  // view.
  wiring.grid = &cards.content.rect();

  Widget buttons = Row(column, "Buttons", 16);
  buttons.Size({kDrawerInner, theme::kButtonHeight});
  ThemedButton& attack = ActionButton(buttons, "Attack", "공격!", Tone::Gold, {290, theme::kButtonHeight});
  attack.onClick.AddAuthored(wiring, &WorkshopScreen::Attack);
  ThemedButton& reroll =
      ActionButton(buttons, "Reroll", "다시 뽑기", Tone::Green, {290, theme::kButtonHeight});
  reroll.onClick.AddAuthored(wiring, &WorkshopScreen::Reroll);
  ThemedButton& locked = ActionButton(buttons, "Locked", "잠김", Tone::Purple, {196, theme::kButtonHeight});
  // Only there to show the disabled look; it has no listener.
  locked.SetInteractable(false);
  ThemedButton& pause = IconButton(buttons, "Pause", "ui/icons/pause", Tone::Blue, theme::kButtonHeight);
  pause.onClick.AddAuthored(wiring, &WorkshopScreen::Pause);
}

void BuildPauseModal(Widget screen, WorkshopScreen& wiring) {
  Modal& modal = MakeModal(screen, "PauseModal", "일시정지", {820, 620});
  Widget body = Column(modal.body(), "Rows", 40, Alignment::MiddleCenter);
  body.Fill();
  Label& note = Text(body, "Note", "잠시 쉬어 가요.\n맥주는 식지 않아요!", theme::kBody, TextLook::OnPanel);
  Widget(note.object()).Size({640, 140});
  ThemedButton& resume = ActionButton(body, "Resume", "계속하기", Tone::Green, {420, theme::kButtonHeight});
  resume.onClick.AddAuthored(modal, [&modal, &wiring] {
    wiring.Click();
    modal.Hide();
  });
  // The drawer's pause button was wired earlier, but it reads this reference when pressed, so the
  // modal may be built after it.
  wiring.pause = &modal;
}

}  // namespace

void BuildWorkshop(std::shared_ptr<const AnimatorController> unitController) {
  SceneObject* root = SceneObject::Create("Workshop");
  auto& wiring = root->AddComponent<WorkshopScreen>();
  auto& effects = root->AddComponent<AudioSource>();
  wiring.effects = &effects;
  // A source of its own, so that the volume slider changes the music and leaves the one-shot
  // effects as loud as before.
  auto& music = root->AddComponent<AudioSource>();
  music.clip = AudioClips::Get("music/lobby");
  music.group = MixerGroup::Music;
  music.loop = true;
  music.volume = kMusicVolume;
  wiring.music = &music;

  BuildBackdrop();
  BuildStage(wiring, std::move(unitController));

  Widget screen = Screen("Canvas");
  BuildTopBar(screen);
  BuildCaptions(screen, wiring);
  BuildDragArea(screen, wiring);
  BuildDrawer(screen, wiring);
  // Added to the canvas after the drawer and the board, so that the modal lies over them; the test
  // tools follow for the same reason.
  BuildPauseModal(screen, wiring);
  BuildTestTools(screen);
  // Attack and Reroll reach these popups through their global instances and carry on without them
  // where one is absent.
  BuildGoalIntro();
  BuildConfirmPopup();
  BuildToast();
}

}  // namespace keg
