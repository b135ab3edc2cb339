#pragma once
// Pointer and key input. Events from the window, the bot or a test are queued and become this
// frame's state at the start of the frame: pressed this frame, held, released this frame, and
// the pointer position in pixels with the origin at the bottom-left of the screen.

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode : int {
  None = 0,
  Space, Escape, Return, Tab, Backspace,
  Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Count
};

// "A", "Space", "F1"...; KeyCode::None for anything else.
KeyCode KeyCodeFromName(std::string_view name);
const char* KeyName(KeyCode key);

struct InputEvent {
  enum class Type { PointerMove, PointerDown, PointerUp, KeyDown, KeyUp, Scroll };
  Type type;
  Vector2 position;  // pixels, bottom-left origin (PointerMove; Down/Up also move the pointer there)
  int button = 0;    // 0 primary, 1 secondary, 2 middle
  KeyCode key = KeyCode::None;
  float scroll = 0.0f;
};

class Input {
 public:
  static constexpr int kButtons = 3;

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();  // z is 0
  static Vector2 pointerPosition();
  // Pointer motion since the previous frame, in pixels.
  static Vector2 pointerDelta();
  static float mouseScrollDelta();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  // Queue an event for the next frame (window, bot, tests).
  static void Inject(const InputEvent& e);
  // Convenience forms of Inject.
  static void InjectPointerMove(Vector2 position);
  static void InjectPointerDown(Vector2 position, int button = 0);
  static void InjectPointerUp(Vector2 position, int button = 0);
  static void InjectKeyDown(KeyCode key);
  static void InjectKeyUp(KeyCode key);

  // Frame step 1: turns the queued events into this frame's state.
  static void BeginFrame();
  static void Reset();
};

}  // namespace engine
