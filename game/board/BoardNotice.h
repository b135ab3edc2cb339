#pragma once
// A short message over the board ("Board full"): a dark panel with the text pops in at the
// board's place on the screen, stays a moment and fades. Blind to the pointer.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
class RichTextLabel;
}

namespace game {

class Table;

class BoardNotice : public engine::Behaviour {
 public:
  static constexpr const char* kFull = "Board full";
  static constexpr float kSeconds = 1.4f;

  engine::Ref<engine::ui::RichTextLabel> label;
  // Fades the panel and its text together; on this component's object.
  engine::Ref<engine::ui::CanvasGroup> group;
  engine::Ref<game::Table> table;

  // Shows `text` over the board from now for kSeconds (again from the start if it shows).
  void Show(const std::string& text);
  bool IsShowing() const;
  const std::string& text() const;

 protected:
  void Awake() override;

 private:
  engine::Tween _fade;
};

}  // namespace game
