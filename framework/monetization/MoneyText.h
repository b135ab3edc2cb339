#pragma once

#include "framework/di/Injected.h"

namespace engine::ui {
class RichTextLabel;
}

namespace Template {

class MoneySystem;

// A label that shows the money's short form once, at its start; it does not follow changes.
class MoneyText : public Injected<MoneyText> {
 public:
  static void Declare(Declarer<MoneyText>& d) {
    d.In<&MoneyText::_money>();
    d.Get<&MoneyText::_text>();
  }

 protected:
  void OnSyncStart() override;

 private:
  engine::Ref<MoneySystem> _money;  // declared for its users; the money is read statically
  engine::Ref<engine::ui::RichTextLabel> _text;
};

}  // namespace Template
