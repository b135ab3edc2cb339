/*
 * Keeps a rectangle described by anchors, pivot, size delta and anchored position in step with the
 * transform's local x and y. Setters first take up a direct move of the transform, then change
 * their fields and call Apply, which derives the rectangle and local position and passes a changed
 * rectangle on to the children. The last applied reference and local position are remembered, and
 * a difference from them is how a direct move is noticed. That order matters: a setter that wrote
 * the anchored position first could have it overwritten by a pending move inside Apply.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/UISystem.h"

namespace engine::ui {

Rect RectTransform::ParentRect() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->_rect;
  return {};
}

// In a parent spanning x -400 to 400 with anchors 0.25 and 0.75, a pivot of 0.5 gives 0 and a
// pivot of 0 gives -200.
Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  Vector2 at{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
             _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
  return {pr.x + pr.width * at.x, pr.y + pr.height * at.y};
}

// Runs from const getters, hence the mutable fields. With a reference of (10, 0), a local position
// set directly to (30, 5) becomes an anchored position of (20, 5).
void RectTransform::TakeUpDirectMoves() const {
  Vector3 lp = localPosition();
  if (lp.x != _appliedLocal.x || lp.y != _appliedLocal.y) {
    _anchoredPosition = {lp.x - _appliedReference.x, lp.y - _appliedReference.y};
    _appliedLocal = {lp.x, lp.y};
  }
}

void RectTransform::Apply() {
  TakeUpDirectMoves();
  Rect pr = ParentRect();
  // A parent 800 wide with anchors 0 to 1 and a size delta of -20 gives a width of 780; with pivot
  // 0.5 the rectangle then starts at x -390.
  Vector2 size{pr.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
               pr.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
  Rect r{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
  Vector2 ref = AnchorReference();
  Vector3 lp = localPosition();
  Vector2 want = ref + _anchoredPosition;
  _appliedReference = ref;
  // Recorded before SetLocalPosition, so that this change is not later mistaken for a direct move.
  _appliedLocal = want;
  if (lp.x != want.x || lp.y != want.y) SetLocalPosition({want.x, want.y, lp.z});
  // Children depend on this rectangle but not on where it sits, so a plain move stops here. A
  // pivot change shifts the rectangle's origin and so does reach them.
  if (!(r == _rect)) {
    _rect = r;
    for (Transform* c : children())
      if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->Apply();
  }
}

void RectTransform::OnTransformParentChanged() {
  UISystem::MarkHierarchyChanged();
  // A re-parent that kept the world pose changed the local position: take that up as the new
  // anchored position. One that kept the local values keeps the anchored position.
  Vector3 lp = localPosition();
  Vector2 ref = AnchorReference();
  // Subtracts the new parent's reference; TakeUpDirectMoves would still use the old parent's.
  if (lp.x != _appliedLocal.x || lp.y != _appliedLocal.y) _anchoredPosition = Vector2{lp.x, lp.y} - ref;
  _appliedReference = ref;
  _appliedLocal = {lp.x, lp.y};
  Apply();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  TakeUpDirectMoves();
  _anchorMin = v;
  Apply();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  TakeUpDirectMoves();
  _anchorMax = v;
  Apply();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  TakeUpDirectMoves();
  _anchorMin = min;
  _anchorMax = max;
  Apply();
}

void RectTransform::SetPivot(Vector2 v) {
  TakeUpDirectMoves();
  _pivot = v;
  Apply();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  TakeUpDirectMoves();
  _sizeDelta = v;
  Apply();
}

Vector2 RectTransform::anchoredPosition() const {
  TakeUpDirectMoves();
  return _anchoredPosition;
}

// A pending direct move is not taken up, since the new value replaces it in both axes. The
// reference does not depend on the anchored position, so the stored one serves and no full Apply
// is needed.
void RectTransform::SetAnchoredPosition(Vector2 v) {
  _anchoredPosition = v;
  Vector2 want = _appliedReference + v;
  _appliedLocal = want;
  Vector3 lp = localPosition();
  if (lp.x != want.x || lp.y != want.y) SetLocalPosition({want.x, want.y, lp.z});
}

Vector3 RectTransform::anchoredPosition3D() const {
  Vector2 a = anchoredPosition();
  return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  SetAnchoredPosition({v.x, v.y});
  Vector3 lp = localPosition();
  if (lp.z != v.z) SetLocalPosition({lp.x, lp.y, v.z});
}

// offsetMin is the bottom-left corner relative to the anchorMin corner of the anchors' box;
// offsetMax the top-right corner relative to anchorMax.
Vector2 RectTransform::offsetMin() const {
  Vector2 a = anchoredPosition();
  return {a.x - _sizeDelta.x * _pivot.x, a.y - _sizeDelta.y * _pivot.y};
}

Vector2 RectTransform::offsetMax() const {
  Vector2 a = anchoredPosition();
  return {a.x + _sizeDelta.x * (1.0f - _pivot.x), a.y + _sizeDelta.y * (1.0f - _pivot.y)};
}

// Moves the bottom-left corner and holds the top-right one. With size delta 100, pivot 0.5 and
// anchored position 0, going from -50 to -30 gives size 80 and position 10, so the right edge
// stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  TakeUpDirectMoves();
  _sizeDelta = _sizeDelta - offset;
  _anchoredPosition = _anchoredPosition + Vector2{offset.x * (1.0f - _pivot.x), offset.y * (1.0f - _pivot.y)};
  Apply();
}

// The mirror case: the bottom-left corner holds. From the same start, going from 50 to 80 gives
// size 130 and position 15, and the left edge stays at 15 - 65 = -50.
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  TakeUpDirectMoves();
  _sizeDelta = _sizeDelta + offset;
  _anchoredPosition = _anchoredPosition + Vector2{offset.x * _pivot.x, offset.y * _pivot.y};
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Rect pr = ParentRect();
  float parentSize = i == 0 ? pr.width : pr.height;
  float span = i == 0 ? _anchorMax.x - _anchorMin.x : _anchorMax.y - _anchorMin.y;
  Vector2 sd = _sizeDelta;
  (i == 0 ? sd.x : sd.y) = size - parentSize * span;
  SetSizeDelta(sd);
}

// Changes one axis only; the other keeps its anchors, size and position. Both anchors meet on the
// edge, so the size delta is the size itself.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  TakeUpDirectMoves();
  bool horizontal = edge == Edge::Left || edge == Edge::Right;
  bool fromEnd = edge == Edge::Right || edge == Edge::Top;
  float anchor = fromEnd ? 1.0f : 0.0f;
  if (horizontal) {
    _anchorMin.x = _anchorMax.x = anchor;
    _sizeDelta.x = size;
    // Places the pivot so that the near edge lies at the inset: from the right with inset 10, size
    // 100 and pivot 0.5 it is -60, which puts the right edge at -10.
    _anchoredPosition.x = fromEnd ? -inset - size * (1.0f - _pivot.x) : inset + size * _pivot.x;
  } else {
    _anchorMin.y = _anchorMax.y = anchor;
    _sizeDelta.y = size;
    _anchoredPosition.y = fromEnd ? -inset - size * (1.0f - _pivot.y) : inset + size * _pivot.y;
  }
  Apply();
}

void RectTransform::Stretch() {
  TakeUpDirectMoves();
  _anchorMin = {0, 0};
  _anchorMax = {1, 1};
  _sizeDelta = {0, 0};
  _anchoredPosition = {0, 0};
  Apply();
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
  Rect r = _rect;
  out[0] = {r.xMin(), r.yMin(), 0};
  out[1] = {r.xMax(), r.yMin(), 0};
  out[2] = {r.xMax(), r.yMax(), 0};
  out[3] = {r.xMin(), r.yMax(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  GetLocalCorners(out);
  const Matrix4x4& m = localToWorldMatrix();
  for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4(out[i]);
}

}  // namespace engine::ui
