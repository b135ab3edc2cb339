#pragma once
// A transform with a rectangle, laid out in its parent's rectangle.
//
//   size     = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot at = anchor reference + anchoredPosition, where the anchor reference is the point of
//              the anchors' box (inside the parent's rectangle) at the pivot's fraction
//
// The transform's local x and y follow from these and are kept in step: a change to the anchors,
// the pivot, the size or the parent's rectangle moves the local position; a direct change of the
// local or world position (a tween, `position = screenPoint`) is taken up as a new anchored
// position the next time it is read. z is the transform's own. Units are those of the parent
// (canvas units under a scaler; see Canvas.h).

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine::ui {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform() = default;

  Vector2 anchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 pivot() const { return _pivot; }
  // Keeps the anchored position, so the rectangle moves around the pivot.
  void SetPivot(Vector2 v);
  Vector2 sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 v);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(Vector3 v);
  // Edges relative to the anchors' corners (stretching layouts).
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);

  // The rectangle in local units, the pivot at the origin.
  Rect rect() const { return _rect; }
  Vector2 size() const { return _rect.size(); }
  // Sets the width or height, whatever the anchors, by changing sizeDelta.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the rectangle to one parent edge, `inset` from it, `size` long along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Fills the parent: anchors at its corners, no offsets.
  void Stretch();

  // Corners counter-clockwise from the bottom-left: bl, br, tr, tl.
  void GetLocalCorners(Vector3 out[4]) const;
  void GetWorldCorners(Vector3 out[4]) const;

  // The parent's rectangle when the parent is a RectTransform, else an empty one at the origin.
  Rect ParentRect() const;

 protected:
  void OnTransformParentChanged() override;

 private:
  Vector2 AnchorReference() const;
  void TakeUpDirectMoves() const;
  // Recomputes the rectangle and the local position; re-lays the children when the rectangle changed.
  void Apply();

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100.0f, 100.0f};
  mutable Vector2 _anchoredPosition;
  Rect _rect{-50.0f, -50.0f, 100.0f, 100.0f};
  // The anchor reference and local x, y of the last layout, to notice direct moves.
  mutable Vector2 _appliedReference;
  mutable Vector2 _appliedLocal;
};

}  // namespace engine::ui
