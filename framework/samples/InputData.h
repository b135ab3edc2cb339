#pragma once

namespace Template {

class InputSystem;

// The direction keys held this frame, as the input sample saw them.
class InputData {
 public:
  bool IsUp() const { return _isUp; }
  bool IsDown() const { return _isDown; }
  bool IsRight() const { return _isRight; }
  bool IsLeft() const { return _isLeft; }

 private:
  friend class InputSystem;
  bool _isUp = false;
  bool _isDown = false;
  bool _isRight = false;
  bool _isLeft = false;
};

}  // namespace Template
