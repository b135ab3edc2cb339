/*
 * Queues input events and turns them into per-frame state that the static getters read. Inject and
 * its short forms only append to the queue; nothing becomes visible until BeginFrame clears the
 * last frame's edges and applies the queue in order. All of it lives in one shared InputState, so
 * BeginFrame has to run once per frame, before the code that polls.
 */
#include "engine/input/Input.h"

#include <string>

namespace engine {
namespace {

// held lasts from press to release, while down and up are edges that BeginFrame clears at the
// start of the next frame.
struct Buttons {
  bool held = false, down = false, up = false;
};

struct InputState {
  std::deque<InputEvent> queue;
  std::array<Buttons, Input::kButtons> mouse{};
  std::array<Buttons, static_cast<size_t>(KeyCode::Count)> keys{};
  Vector2 position;
  Vector2 previousPosition;
  float scroll = 0.0f;
  bool anyDown = false;
};

InputState g_input;

// Indexed by KeyCode, so the order must match the enum. The assertion below checks only the number
// of entries; two swapped names would still compile.
constexpr const char* kKeyNames[] = {
    "None", "Space", "Escape", "Return", "Tab", "Backspace", "Left", "Right", "Up", "Down",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6",
    "Alpha7", "Alpha8", "Alpha9", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(KeyCode::Count));

// Gives null for a code outside the table. A negative code becomes a huge size_t in the cast and
// fails the same single comparison.
Buttons* Key(KeyCode k) {
  auto i = static_cast<size_t>(k);
  return i < g_input.keys.size() ? &g_input.keys[i] : nullptr;
}

const Buttons* Mouse(int b) { return b >= 0 && b < Input::kButtons ? &g_input.mouse[static_cast<size_t>(b)] : nullptr; }

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
  // Starts at 1 because "None" gives the same result as an unknown name. The comparison is
  // case-sensitive.
  for (size_t i = 1; i < static_cast<size_t>(KeyCode::Count); ++i)
    if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

const char* KeyName(KeyCode key) {
  auto i = static_cast<size_t>(key);
  return i < static_cast<size_t>(KeyCode::Count) ? kKeyNames[i] : "None";
}

bool Input::GetMouseButton(int b) { auto* s = Mouse(b); return s && s->held; }
bool Input::GetMouseButtonDown(int b) { auto* s = Mouse(b); return s && s->down; }
bool Input::GetMouseButtonUp(int b) { auto* s = Mouse(b); return s && s->up; }
Vector3 Input::mousePosition() { return {g_input.position.x, g_input.position.y, 0.0f}; }
Vector2 Input::pointerPosition() { return g_input.position; }
Vector2 Input::pointerDelta() { return g_input.position - g_input.previousPosition; }
float Input::mouseScrollDelta() { return g_input.scroll; }

bool Input::GetKey(KeyCode k) { auto* s = Key(k); return s && s->held; }
bool Input::GetKeyDown(KeyCode k) { auto* s = Key(k); return s && s->down; }
bool Input::GetKeyUp(KeyCode k) { auto* s = Key(k); return s && s->up; }

bool Input::anyKey() {
  for (const auto& k : g_input.keys)
    if (k.held) return true;
  for (const auto& m : g_input.mouse)
    if (m.held) return true;
  return false;
}

bool Input::anyKeyDown() { return g_input.anyDown; }

void Input::Inject(const InputEvent& e) { g_input.queue.push_back(e); }
void Input::InjectPointerMove(Vector2 p) { Inject({InputEvent::Type::PointerMove, p}); }
void Input::InjectPointerDown(Vector2 p, int button) { Inject({InputEvent::Type::PointerDown, p, button}); }
void Input::InjectPointerUp(Vector2 p, int button) { Inject({InputEvent::Type::PointerUp, p, button}); }
void Input::InjectKeyDown(KeyCode k) { Inject({InputEvent::Type::KeyDown, {}, 0, k}); }
void Input::InjectKeyUp(KeyCode k) { Inject({InputEvent::Type::KeyUp, {}, 0, k}); }

void Input::BeginFrame() {
  InputState& s = g_input;
  // Saved before any event is applied, so pointerDelta spans the whole frame: from x 100, moves to
  // 110 and then 130 give 30.
  s.previousPosition = s.position;
  s.scroll = 0.0f;
  s.anyDown = false;
  for (auto& m : s.mouse) m.down = m.up = false;
  for (auto& k : s.keys) k.down = k.up = false;
  // A press and a release queued for the same frame both show: down and up are true, held false.
  while (!s.queue.empty()) {
    InputEvent e = s.queue.front();
    s.queue.pop_front();
    switch (e.type) {
      case InputEvent::Type::PointerMove:
        s.position = e.position;
        break;
      case InputEvent::Type::PointerDown:
        // Leaves the switch before the position is taken, so an event for an unknown button does
        // not move the pointer either.
        if (e.button < 0 || e.button >= kButtons) break;
        s.position = e.position;
        // A repeated press of a button already held makes no new down edge; keys follow the same
        // rule.
        if (!s.mouse[e.button].held) {
          s.mouse[e.button].down = true;
          s.anyDown = true;
        }
        s.mouse[e.button].held = true;
        break;
      case InputEvent::Type::PointerUp:
        if (e.button < 0 || e.button >= kButtons) break;
        s.position = e.position;
        // A release counts only if the button was held, so a stray one leaves up false.
        if (s.mouse[e.button].held) s.mouse[e.button].up = true;
        s.mouse[e.button].held = false;
        break;
      case InputEvent::Type::KeyDown:
        if (auto* k = Key(e.key)) {
          if (!k->held) {
            k->down = true;
            s.anyDown = true;
          }
          k->held = true;
        }
        break;
      case InputEvent::Type::KeyUp:
        if (auto* k = Key(e.key)) {
          if (k->held) k->up = true;
          k->held = false;
        }
        break;
      case InputEvent::Type::Scroll:
        // Several scroll events in a frame add up: 1 and 0.5 give 1.5.
        s.scroll += e.scroll;
        break;
    }
  }
}

// Also drops queued events and held buttons, without reporting any up edge for them.
void Input::Reset() { g_input = InputState{}; }

}  // namespace engine
