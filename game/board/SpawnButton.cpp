#include "game/board/SpawnButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/TextGraphic.h"
#include "game/board/BoardNotice.h"
#include "framework/monetization/MoneySystem.h"
#include "game/board/Table.h"
#include "game/board/Tutorial.h"
#include "game/ui/GameIcons.h"
#include "game/ui/MoneyFeedback.h"
#include "game/ui/SoundManager.h"

namespace game {

using Template::MoneySystem;

namespace {

// A greyed colour: mostly its own grey, darker, a little see-through.
engine::Color Greyed(engine::Color c) {
  const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  auto mix = [grey](float v) { return (v * 0.15f + grey * 0.85f) * 0.7f; };
  return {mix(c.r), mix(c.g), mix(c.b), c.a * 0.85f};
}

}  // namespace

void SpawnButton::Declare(Template::Declarer<SpawnButton>& d) { d.In<&SpawnButton::board>(); }

std::string SpawnButton::PriceLabel(int price) { return std::to_string(price) + " " + GameIcons::CoinTag(); }

bool SpawnButton::IsClicked() {
  const bool was = isClicked;
  isClicked = false;
  return was;
}

void SpawnButton::OnSyncStart() {
  if (engine::ui::RichTextLabel* label = textMesh.get()) label->SetText(PriceLabel(price));
  if (engine::ui::Button* button = spawn.get()) button->onClick.AddListener(this, &SpawnButton::Click);
  for (engine::ui::Graphic* g : gameObject()->GetComponentsInChildren<engine::ui::Graphic>(true))
    _colours.emplace_back(engine::Ref<engine::ui::Graphic>(g), g->color());
}

bool SpawnButton::CanBuy() const {
  const game::Table* t = board.get();
  return MoneySystem::IsPurchasable(price) && !(t && t->IsFull());
}

void SpawnButton::Update() {
  // Shows at a glance which purchases the money allows.
  if (engine::ui::RichTextLabel* label = textMesh.get())
    label->SetColor(MoneySystem::IsPurchasable(price) ? affordable : unaffordable);
  ShowGreyed(!CanBuy());
}

void SpawnButton::ShowGreyed(bool greyed) {
  // The built colours come back once, when the button can buy again; while greyed the price's
  // colour may change, so the grey is drawn every frame.
  const bool restore = _greyed && !greyed;
  _greyed = greyed;
  if (!greyed && !restore) return;
  for (auto& [ref, colour] : _colours) {
    engine::ui::Graphic* g = ref.get();
    if (!g) continue;
    // The price keeps the colour that says whether the money reaches it, greyed with the rest.
    engine::Color base = g == textMesh.get() ? g->color() : colour;
    if (greyed) {
      g->SetColor(Greyed(base));
    } else if (g != textMesh.get()) {
      g->SetColor(colour);
    }
  }
}

void SpawnButton::Refuse(Refusal why) {
  _lastRefusal = why;
  ++_refusals;
  engine::Transform* t = transform();
  // A shake starts from the place it finds: end an earlier one first.
  engine::Tweens::Kill(t, true);
  const float units = t->lossyScale().x;
  engine::Tweens::ShakePosition(t, shakeSeconds, engine::Vector3{shakeStrength * units, 0.0f, 0.0f}, 16, 0.0f, true);
  if (engine::AudioSource* s = refuseSource.get(); s && SoundManager::IsSound()) s->Play();
  if (why == Refusal::BoardFull)
    if (BoardNotice* n = notice.get()) n->Show(BoardNotice::kFull);
}

void SpawnButton::Click() {
  if (Tutorial::ThrowGun) return;
  Tutorial::RaiseHideTutorial();
  if (!MoneySystem::IsPurchasable(price)) return Refuse(Refusal::Money);
  // A full board takes no purchase even before the board has said it is busy: the price would
  // be charged for a piece with nowhere to go.
  const game::Table* t = board.get();
  if (t && t->IsFull()) return Refuse(Refusal::BoardFull);
  if (game::Table::busy || isClicked) return Refuse(Refusal::BoardBusy);
  _lastRefusal = Refusal::None;
  if (engine::AudioSource* s = _source.get(); s && SoundManager::IsSound()) s->Play();
  MoneyFeedback::From(MoneyFeedback::TopOf(transform()));
  MoneySystem::SetPlayerMoney(int64_t{MoneySystem::PlayerMoney()} - price);
  ++_purchases;
  Index = alternatives.empty() ? index
                               : alternatives[static_cast<size_t>(
                                     engine::Random::Range(0, static_cast<int>(alternatives.size())))];
  isClicked = true;
}

}  // namespace game
