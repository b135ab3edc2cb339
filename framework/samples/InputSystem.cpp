/*
 * Creates the key record in Start and overwrites all four flags in each Update, so a released key
 * does not stay set from an earlier frame.
 */
#include "framework/samples/InputSystem.h"

#include "engine/input/Input.h"

namespace Template {

void InputSystem::Start() { _inputData = std::make_unique<Template::InputData>(); }

void InputSystem::Update() {
  if (!_inputData) return;
  using engine::Input, engine::KeyCode;
  _inputData->_isUp = Input::GetKey(KeyCode::W);
  _inputData->_isDown = Input::GetKey(KeyCode::S);
  _inputData->_isRight = Input::GetKey(KeyCode::D);
  _inputData->_isLeft = Input::GetKey(KeyCode::A);
}

}  // namespace Template
