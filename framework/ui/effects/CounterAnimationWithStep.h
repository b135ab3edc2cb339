#pragma once
// A counter from `start` to `end` in steps, not written yet: it keeps what it is given and its
// step does nothing.

#include <sstream>

#include "engine/core/Object.h"
#include "engine/ui/TextGraphic.h"

namespace Template {

class CounterAnimationWithStep {
 public:
  CounterAnimationWithStep(int start, int end, int step, engine::ui::Text* text)
      : _start(start), _end(end), _time(step), _text(text) {}

  void UpdateStep() {}

  int start() const { return _start; }
  int end() const { return _end; }
  int step() const { return _time; }

 private:
  const int _start;
  const int _end;
  const int _time;
  std::ostringstream _builder;
  engine::Ref<engine::ui::Text> _text;
};

}  // namespace Template
