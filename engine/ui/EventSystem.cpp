/*
 * Carries one pointer through press, drag and release and sends the matching events to handlers in
 * the UI. OnBeforeUpdate copies the input into _pointer and then runs Press, Drag and Release in
 * that order, so a later phase can rely on what an earlier one stored, even within one frame.
 * Between frames _pointer keeps the press target, the drag target and whether a click is still
 * possible. The phases refill _hits through RaycastAll and take its front entry as the object
 * under the pointer.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {

// Calls the handler of type T found from `go` upwards; returns the object that handled it.
template <class T, class F>
GameObject* Execute(GameObject* go, F&& call, const char* what) {
  GameObject* owner = nullptr;
  T* h = EventSystem::GetEventHandler<T>(go, &owner);
  if (!h) return nullptr;
  // Exceptions end here, so the calling phase still finishes its bookkeeping, such as Release
  // clearing the targets.
  try {
    call(*h);
  } catch (...) {
    Log::Exception(std::current_exception(), std::string(what) + " handler on '" + owner->name() + "'");
  }
  return owner;
}

// The object whose component would take an event of type T from `go`.
template <class T>
GameObject* HandlerOf(GameObject* go) {
  GameObject* owner = nullptr;
  EventSystem::GetEventHandler<T>(go, &owner);
  return owner;
}

}  // namespace

Camera* PointerEventData::pressEventCamera() const {
  // Null both when the press hit no canvas and when the canvas it hit is an overlay.
  Canvas* c = pointerPressRaycast.canvas.get();
  return c ? c->EventCamera() : nullptr;
}

Camera* PointerEventData::enterEventCamera() const {
  Canvas* c = pointerCurrentRaycast.canvas.get();
  return c ? c->EventCamera() : nullptr;
}

EventSystem* EventSystem::Current() { return Engine::Exists() ? &Engine::Current().Get<EventSystem>() : nullptr; }

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& out) {
  out.clear();
  UISystem& ui = Engine::Current().Get<UISystem>();
  for (Canvas* c : ui.RaycastCanvasesTopFirst()) ui.Raycast(*c, e.position, out);
  // Numbered after all canvases have added their hits, so the index is the rank in the whole list,
  // not within one canvas.
  for (size_t i = 0; i < out.size(); ++i) out[i].index = static_cast<int>(i);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
  PointerEventData e;
  e.position = screenPoint;
  std::vector<RaycastResult> out;
  RaycastAll(e, out);
  return out;
}

bool EventSystem::IsPointerOverGameObject() {
  PointerEventData e;
  e.position = Input::pointerPosition();
  // Uses a temporary event, so asking in the middle of a press leaves _pointer as it was.
  RaycastAll(e, _hits);
  for (const auto& h : _hits)
    if (h.isValid()) return true;
  return false;
}

void EventSystem::OnBeforeUpdate() {
  if (!sendPointerEvents || !SceneManager::HasActiveScene()) return;
  _pointer.position = Input::pointerPosition();
  _pointer.delta = Input::pointerDelta();
  _pointer.button = 0;
  if (Input::GetMouseButtonDown(0)) Press();
  if (Input::GetMouseButton(0)) Drag();
  if (Input::GetMouseButtonUp(0)) Release();
}

void EventSystem::Press() {
  PointerEventData& e = _pointer;
  RaycastAll(e, _hits);
  e.pointerCurrentRaycast = _hits.empty() ? RaycastResult{} : _hits.front();
  e.pointerPressRaycast = e.pointerCurrentRaycast;
  GameObject* hit = e.pointerCurrentRaycast.gameObject.get();
  e.pressPosition = e.position;
  e.pressTime = Time::unscaledTime();
  e.eligibleForClick = true;
  e.dragging = false;
  // Set before the pointer-down handler runs, so that handler can clear it to let a drag begin
  // without the distance test.
  e.useDragThreshold = true;
  e.rawPointerPress = hit;

  GameObject* press = Execute<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); }, "pointer-down");
  if (!press) press = HandlerOf<IPointerClickHandler>(hit);
  e.pointerPress = press;
  // Looked up apart from the press target, so the two can differ: pressing a button inside a
  // draggable panel gives the press to the button and the drag to the panel.
  e.pointerDrag = HandlerOf<IDragHandler>(hit);
}

void EventSystem::Drag() {
  PointerEventData& e = _pointer;
  GameObject* drag = e.pointerDrag.get();
  if (!drag) return;
  if (!e.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root. With the default threshold of 10, a move of 6 across and 8
    // up gives 100 and just counts as far.
    bool far = (e.position - e.pressPosition).sqrMagnitude() >= threshold * threshold;
    if (e.useDragThreshold && !far) return;
    RaycastAll(e, _hits);
    e.pointerCurrentRaycast = _hits.empty() ? RaycastResult{} : _hits.front();
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); }, "begin-drag");
    e.dragging = true;
    // Dragging something else than what took the press cancels that press.
    if (GameObject* press = e.pointerPress.get(); press && press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); }, "pointer-up");
      e.eligibleForClick = false;
      // With the press target cleared, Release sends neither a second pointer-up nor a click,
      // while the drag goes on.
      e.pointerPress = nullptr;
      e.rawPointerPress = nullptr;
    }
  }
  drag = e.pointerDrag.get();  // a handler may have destroyed it
  // The frame that begins a drag also gets here, so begin-drag can be followed by a first drag
  // event at once.
  if (drag && e.dragging && e.IsPointerMoving())
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); }, "drag");
}

void EventSystem::Release() {
  PointerEventData& e = _pointer;
  RaycastAll(e, _hits);
  e.pointerCurrentRaycast = _hits.empty() ? RaycastResult{} : _hits.front();
  GameObject* over = e.pointerCurrentRaycast.gameObject.get();

  if (GameObject* press = e.pointerPress.get()) {
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); }, "pointer-up");
    GameObject* clickUnder = HandlerOf<IPointerClickHandler>(over);
    // Compares the objects that handle the click, not the graphics hit: pressing a button's label
    // and releasing on its background still clicks. The target is read again because the
    // pointer-up handler may have changed it.
    if (e.eligibleForClick && clickUnder == e.pointerPress.get()) {
      e.clickCount += 1;
      Execute<IPointerClickHandler>(clickUnder, [&](IPointerClickHandler& h) { h.OnPointerClick(e); }, "click");
    }
  }
  if (e.dragging) {
    // pointerDrag is still set at this point, so the drop handler can read from the event which
    // object was dragged.
    if (over) Execute<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(e); }, "drop");
    if (GameObject* drag = e.pointerDrag.get())
      Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); }, "end-drag");
  }
  // Without these resets a later hold or release with no new press would act on the old targets.
  e.eligibleForClick = false;
  e.dragging = false;
  e.pointerPress = nullptr;
  e.rawPointerPress = nullptr;
  e.pointerDrag = nullptr;
}

}  // namespace engine::ui
