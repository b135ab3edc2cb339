/*
 * Builds a start menu and a game screen under one canvas, a banner on a second canvas, and a
 * director that stands in for a running level. While the controller's state is Game, the director
 * counts seconds and sends them to the progress view as a share of the level. Win and Lose call
 * the flow sample, and the finish signal comes back to the director, which stops its clock and
 * writes the result. The flow sample and the director must exist before the game screen, which
 * wires its buttons to the one and stores references in the other.
 */
#include "game/showcase/MenuScene.h"

#include <memory>
#include <string>

#include "engine/animation/CurveAnimation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screenshots.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UITweens.h"
#include "framework/di/MonoDI.h"
#include "framework/levels/LevelFlow.h"
#include "framework/monetization/MoneySystem.h"
#include "framework/runtime/WaitSystem.h"
#include "framework/ui/FinishSignal.h"
#include "framework/ui/StartMenu.h"
#include "framework/ui/UIConteroller.h"
#include "framework/ui/UiProgressView.h"
#include "framework/ui/UiProgressViewBar.h"
#include "framework/ui/effects/Animation.h"
#include "framework/ui/effects/ButtonPunch.h"
#include "framework/ui/effects/Example.h"
#include "framework/ui/effects/PivotAncoredPosition.h"
#include "game/showcase/ShowcaseParts.h"

namespace game {
namespace {

using namespace engine;
using namespace engine::ui;
using showcase::ScreenOfElement;
using Template::EUIState;

// The game screen of the showcase: shown as it is, hidden at once.
class PlainGameScreen : public Template::Injected<PlainGameScreen, Template::UIState> {
 public:
  // Nothing to prepare: BuildGameScreen has already made and wired the children.
  void Initialize() override {}
  void ActivateUI() override { gameObject()->SetActive(true); }
  void DeactivateUI() override { gameObject()->SetActive(false); }
};

// Feeds the progress bar while the game screen runs, shows how the level ended, and with
// --autoplay taps play and then Win.
class MenuDirector : public Template::Injected<MenuDirector> {
 public:
  bool autoplay = false;  // play the show through the real input
  // Sub names only the method; the signal it hears is given by OnFinish's parameter type, so
  // changing that parameter changes the subscription.
  static void Declare(Template::Declarer<MenuDirector>& d) { d.Sub<&MenuDirector::OnFinish>(); }

  // These four references are filled in by the build functions after the component is added, so
  // the code below tests each of them before use.
  Ref<Template::UiProgressView> progress;
  Ref<Template::StartMenu> menu;
  Ref<Button> win;
  Ref<RichTextLabel> result;
  // Play time that fills the bar: 3 seconds in the game state give 3 / 6 = 0.5.
  static constexpr float kLevelSeconds = 6.0f;

  // Stops the clock first, so the bar freezes even when there is no result label. Nothing sets the
  // flag back: one director clocks one level.
  void OnFinish(Template::FinishSignal s) {
    _finished = true;
    if (RichTextLabel* r = result.get()) {
      r->SetText(s.IsWin ? "<color=#7CFC7C>Level won</color>" : "<color=#FF7F6B>Level lost</color>");
      // The tween starts from the current scale, so the label is shrunk first; without this there
      // would be no pop. OutBack swells a little past 1 before it settles.
      r->transform()->SetLocalScale(Vector3::one() * 0.6f);
      Tweens::Scale(r->transform(), 1.0f, 0.35f).SetEase(Ease::OutBack);
    }
  }

 protected:
  // The two routines run side by side. Shots takes its picture at 1.0 s and Play first taps at 1.3
  // s, so menu_start still shows the menu; keep that order when changing either delay.
  void OnSyncStart() override {
    StartRoutine(Shots());
    if (autoplay) StartRoutine(Play());
  }

  void Update() override {
    Template::UiProgressView* view = progress.get();
    // Leaving early in other states keeps the time spent on the start menu out of the level's
    // clock.
    if (!view || Template::UIConteroller::CurrentState() != EUIState::Game) return;
    // After the finish only the counting stops; the view still gets the same frozen value every
    // frame.
    if (!_finished) _played += Time::deltaTime();
    // Without a menu the level counts as 1. The view is given the level and its successor, so
    // level 4 is sent as 4 and 5.
    int level = menu ? menu->LevelNumber() : 1;
    view->SignalOnEvent({true, _played / kLevelSeconds, level, level + 1});
  }

 private:
  Routine Shots() {
    co_await WaitSeconds{1.0f};
    Screenshots::Capture("menu_start");
  }

  // Clicks an element through injected pointer input. The position is read once, before the first
  // wait, so the element should be at rest. Callers check for null, since t is used unchecked.
  Routine Tap(Transform* t) {
    Vector2 at = ScreenOfElement(t);
    // The pointer moves first so that the press lands on the element and not where the pointer was
    // before.
    Input::InjectPointerMove(at);
    Input::InjectPointerDown(at);
    // Press and release are put in separate frames so that the UI sees the button held; the wait
    // after the release lets the click take effect before the caller goes on.
    co_await WaitFrame{};
    Input::InjectPointerUp(at);
    co_await WaitFrame{};
  }

  // Follows a fixed timetable: about 3 seconds pass between the Play tap and menu_progress, so
  // that picture shows the bar near 3 / 6, half full. Win is then tapped before the level's 6
  // seconds are over.
  Routine Play() {
    co_await WaitSeconds{1.3f};
    if (menu && menu->play) co_await Tap(menu->play->transform());
    co_await WaitSeconds{1.0f};
    Screenshots::Capture("menu_game");
    co_await WaitSeconds{2.0f};
    Screenshots::Capture("menu_progress");
    if (win) co_await Tap(win->transform());
    // Longer than the 0.35 s pop in OnFinish, so the picture shows the result at its full size.
    co_await WaitSeconds{0.6f};
    Screenshots::Capture("menu_win");
  }

  // Seconds spent in the game state before the finish, not since the scene began.
  float _played = 0.0f;
  bool _finished = false;
};

// Makes a button with a rounded face that reacts to presses. It relies on CreateButton placing the
// Image on the button's own object, as the lookup is not checked.
Button* Rounded(const char* name, Transform* parent, Vector2 at, Vector2 size, const char* label, Color color) {
  Button* b = UIFactory::CreateButton(name, parent, at, size, label, color);
  Image* face = b->GetComponent<Image>();
  face->SetSprite(Sprites::Get(Sprites::kRounded));
  // Slicing stretches only the middle of the sprite, so the corners keep their shape at any button
  // size.
  face->SetType(Image::Type::Sliced);
  b->gameObject()->AddComponent<Template::ButtonPunch>();
  return b;
}

// A translucent rounded backing that the sections of the game screen and the banner share.
Image* Panel(const char* name, Transform* parent, Vector2 at, Vector2 size) {
  Image* p = UIFactory::CreateImage(name, parent, at, size, Color(0.08f, 0.10f, 0.16f, 0.78f), Sprites::Get(Sprites::kRounded));
  p->SetType(Image::Type::Sliced);
  return p;
}

// The start menu: background, title and the pulsing play button.
Template::StartMenu* BuildMenu(Transform* ui) {
  Image* bg = UIFactory::CreateImage("Start Menu", ui, {}, {1080, 1920}, Color(0.10f, 0.13f, 0.24f, 0.92f));
  // Makes the background follow its parent's size, so the menu is not tied to the 1080 by 1920
  // given at creation.
  bg->rectTransform()->Stretch();
  // Created empty because StartMenu receives it as its text and types the level number into it.
  RichTextLabel* title = UIFactory::CreateLabel("Title", bg->transform(), {0, 380}, {1000, 180}, "", 130.0f);
  title->SetShadowColor(Color(0, 0, 0, 0.5f));
  UIFactory::CreateLabel("Subtitle", bg->transform(), {0, 230}, {1000, 80}, "the framework's start menu", 44.0f)
      ->SetColor(Color(0.8f, 0.85f, 1.0f, 0.8f));
  Button* play = Rounded("Play", bg->transform(), {0, -260}, {480, 190}, "Play", Color(0.30f, 0.69f, 0.31f));
  if (auto* label = play->GetComponentInChildren<RichTextLabel>()) label->SetFontSize(90.0f);
  return bg->gameObject()->AddComponentWith<Template::StartMenu>([&](Template::StartMenu& m) {
    // Must match the controller's defaultState, set in BuildMenuShowcase, for this to be the first
    // screen shown.
    m.SetState(EUIState::Start);
    m.text = title;
    m.play = play;
    m.bg = bg;
  });
}

// The game screen: progress bar, the width effect, the follower beside its content, Win and Lose.
void BuildGameScreen(Transform* ui, MenuDirector& director, Template::Example* flow) {
  // Everything below hangs from this one element, so PlainGameScreen shows or hides it all by
  // switching a single object. The function also fills in the director's progress, win and result;
  // its menu is set by the caller.
  RectTransform* screen = UIFactory::CreateElement("Game Screen", ui, {}, {1080, 1920});
  screen->Stretch();
  screen->gameObject()->AddComponentWith<PlainGameScreen>([](PlainGameScreen& s) { s.SetState(EUIState::Game); });

  // The level progress bar, at the top.
  Image* panel = Panel("Progress", screen, {0, 760}, {900, 150});
  Image* track = UIFactory::CreateImage("Track", panel->transform(), {0, 0}, {600, 36}, Color(1, 1, 1, 0.18f));
  Image* bar = UIFactory::CreateImage("Bar", panel->transform(), {-300, 0}, {600, 36}, Color(1.0f, 0.82f, 0.25f));
  // With the pivot on the left edge, x = -300 and width 600 cover -300 to 300, exactly the track.
  // The left end also stays put when the width changes, so the bar fills rightwards.
  bar->rectTransform()->SetPivot({0, 0.5f});
  (void)track;
  Text* current = UIFactory::CreateText("Current", panel->transform(), {-380, 0}, {120, 90}, "1", 60.0f);
  Text* next = UIFactory::CreateText("Next", panel->transform(), {380, 0}, {120, 90}, "2", 60.0f);
  // Built before UiProgressView, which needs the pointer to it.
  auto* viewBar = panel->gameObject()->AddComponentWith<Template::UiProgressViewBar>([&](Template::UiProgressViewBar& b) {
    b._bar = bar->rectTransform();
    b._currentLevelText = current;
    b._nextLevelText = next;
  });
  director.progress = screen->gameObject()->AddComponentWith<Template::UiProgressView>([&](Template::UiProgressView& v) {
    v._panel = panel->gameObject();
    v._viewBar = viewBar;
  });

  // A width driven by a 0-to-1 value, which a tween swings back and forth.
  Image* widthPanel = Panel("Width Effect", screen, {0, 300}, {900, 200});
  UIFactory::CreateLabel("Width Label", widthPanel->transform(), {0, 50}, {860, 70}, "Animation: width from a 0..1 value",
                         38.0f);
  RectTransform* full = UIFactory::CreateElement("Full Width", widthPanel->transform(), {-350, -40}, {700, 30});
  full->SetPivot({0, 0.5f});
  Image* fill = UIFactory::CreateImage("Fill", full, {}, {700, 30}, Color(0.35f, 0.75f, 1.0f));
  // Both anchors sit on one point at the parent's left edge, so the width is the element's own and
  // does not stretch with the parent. With the left pivot and position 0, the fill grows
  // rightwards from there.
  fill->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
  fill->rectTransform()->SetPivot({0, 0.5f});
  fill->rectTransform()->SetAnchoredPosition({0, 0});
  full->gameObject()->AddComponentWith<Template::Animation>([&](Template::Animation& a) {
    a.rectTransform = fill->rectTransform();
    a.currentRange = 0.0f;
  });
  // Its range is driven by a curve animation, as an engine animation would drive it.
  auto swing = std::make_shared<CurveClip>();
  swing->name = "Swing";
  swing->wrap = CurveWrap::PingPong;
  // The field is bound by its name, so renaming currentRange in the effect means changing this
  // string too. The curve rises from 0 to 1 in 1.6 s and PingPong plays it back, 3.2 s for a round
  // trip.
  swing->BindFloat("", "currentRange", AnimationCurve::EaseInOut(0.0f, 0.0f, 1.6f, 1.0f));
  full->gameObject()->AddComponentWith<CurveAnimation>([&](CurveAnimation& a) { a.clip = swing; });

  // An element kept 600 units right of a content area whose width grows and shrinks.
  Image* besidePanel = Panel("Beside Effect", screen, {0, 20}, {900, 260});
  UIFactory::CreateLabel("Beside Label", besidePanel->transform(), {0, 80}, {860, 70},
                         "PivotAncoredPosition: beside its content", 38.0f);
  RectTransform* row = UIFactory::CreateElement("Row", besidePanel->transform(), {-400, -40}, {0, 80});
  Image* content = UIFactory::CreateImage("Content", row, {}, {40, 80}, Color(0.55f, 0.85f, 0.45f));
  content->rectTransform()->SetPivot({0, 0.5f});
  // 640 is the content's starting width of 40 plus the gap of 600, so the circle begins where the
  // effect is meant to keep it.
  Image* beside = UIFactory::CreateImage("Beside", row, {640, 0}, {80, 80}, Color(1.0f, 0.55f, 0.35f),
                                         Sprites::Get(Sprites::kCircle));
  beside->rectTransform()->SetPivot({0, 0.5f});
  RectTransform* maxSize = UIFactory::CreateElement("Max Size", row, {}, {700, 10});
  beside->gameObject()->AddComponentWith<Template::PivotAncoredPosition>([&](Template::PivotAncoredPosition& p) {
    p.content = content->rectTransform();
    p.maxSize = maxSize;
  });
  // Grows the width from 40 to 160 and back without end, 2.4 s for each full swing.
  UITweens::SizeDelta(content->rectTransform(), {160, 80}, 1.2f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

  // The level's end, through the sample's public operations.
  Button* win = Rounded("Win", screen, {-230, -330}, {380, 150}, "Win", Color(0.30f, 0.69f, 0.31f));
  Button* lose = Rounded("Lose", screen, {230, -330}, {380, 150}, "Lose", Color(0.90f, 0.38f, 0.25f));
  // The buttons know only the flow sample. The director hears of the result through FinishSignal,
  // so the label does not depend on which button was pressed.
  win->onClick.AddListener(flow, &Template::Example::OnWin);
  lose->onClick.AddListener(flow, &Template::Example::OnFail);
  director.win = win;
  // Stays empty until OnFinish writes the outcome.
  director.result = UIFactory::CreateLabel("Result", screen, {0, -530}, {1000, 140}, "", 90.0f);
}

}  // namespace

// Puts the services on one object first, then the stage, the flow sample and the director, and
// last the two screens that refer to them.
void BuildMenuShowcase(engine::Scene& scene, bool autoplay) {
  GameObject* system = scene.CreateGameObject("System");
  system->AddComponent<Template::MonoDI>();
  system->AddComponent<Template::WaitSystem>();
  system->AddComponent<Template::MoneySystem>();
  Template::AddLevelFlowServices(system);  // the start menu reads the level from the progression
  showcase::BuildStage(scene, {0, 5.0f, -9.0f}, {0, 1.0f, 2.0f}, Color(0.36f, 0.44f, 0.62f));

  Canvas* canvas = UIFactory::CreateCanvas(scene, "UI");

  // The level-flow sample, on a canvas of its own: it must hear the level's start, so it is awake
  // from the scene's start rather than inside a screen that wakes when shown.
  GameObject* sample = scene.CreateGameObject("Level Flow Sample");
  Canvas* bannerCanvas = UIFactory::CreateCanvas(scene, "Banner Canvas", RenderMode::ScreenSpaceOverlay, 1);
  bannerCanvas->transform()->SetParent(sample->transform());
  Image* banner = Panel("Banner", bannerCanvas->transform(), {0, 560}, {900, 140});
  // The banner is decoration, so pointer input passes through it to the UI below.
  banner->SetRaycastTarget(false);
  // The banner breathes: a curve animation on its face's alpha and its scale.
  auto breathe = std::make_shared<CurveClip>();
  breathe->name = "Breathe";
  breathe->wrap = CurveWrap::Loop;
  AnimationCurve alpha;
  // The first and last keys are equal, so the loop restarts without a jump. Both curves last 1.8 s
  // and stay in step: at 0.9 s the banner is faintest, at 0.7, and largest, at 1.04.
  alpha.AddKey(0.0f, 1.0f).AddKey(0.9f, 0.7f).AddKey(1.8f, 1.0f);
  AnimationCurve scale;
  scale.AddKey(0.0f, 1.0f).AddKey(0.9f, 1.04f).AddKey(1.8f, 1.0f);
  breathe->BindFloat("", "alpha", alpha).Bind("", CurveProperty::LocalScale, scale);
  banner->gameObject()->AddComponentWith<CurveAnimation>([&](CurveAnimation& a) { a.clip = breathe; });
  Text* bannerText = UIFactory::CreateText("Banner Text", banner->transform(), {}, {860, 120}, "", 72.0f);
  auto* flow = sample->AddComponentWith<Template::Example>([&](Template::Example& e) { e._text = bannerText; });

  auto* director = scene.CreateGameObject("Director")->AddComponent<MenuDirector>();
  // OnSyncStart reads this to decide whether to start Play, so it has to be set before then.
  director->autoplay = autoplay;
  // Screens are found below the controller in hierarchy order: the game screen, then the menu
  // drawn over it while it shows.
  canvas->gameObject()->AddComponent<Template::UIConteroller>()->defaultState = EUIState::Start;
  BuildGameScreen(canvas->transform(), *director, flow);
  director->menu = BuildMenu(canvas->transform());
}

}  // namespace game
