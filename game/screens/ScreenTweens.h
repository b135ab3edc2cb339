#pragma once
// The steps the screens' timelines are written in (fade, scale, type, pulse), so each timeline
// reads as its list of steps. A missing element is skipped: scene data may leave one out.

#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UITweens.h"

namespace game::screens {

constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 1.0f;

// The alpha of the background's colour, with the tween service's default ease.
inline void Fade(engine::ui::Image* bg, float alpha, float seconds) {
  if (bg) engine::ui::UITweens::Fade(bg, alpha, seconds);
}

inline engine::Tween Scale(engine::Component* c, float to, float seconds, engine::Ease ease) {
  if (!c) return {};
  return engine::Tweens::Scale(c->transform(), to, seconds).SetEase(ease);
}

inline void Type(engine::ui::RichTextLabel* label, std::string text, float seconds) {
  if (label) engine::ui::UITweens::Typewriter(label, std::move(text), seconds, true);
}

// Back and forth between the current scale and 1.1, a second each way, until killed.
inline engine::Tween Pulse(engine::Component* c) {
  if (!c) return {};
  return engine::Tweens::Scale(c->transform(), kPulseScale, kPulseSeconds)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

inline void SetScale(engine::Component* c, float s) {
  if (c) c->transform()->SetLocalScale({s, s, s});
}

inline void SetText(engine::ui::RichTextLabel* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

}  // namespace game::screens
