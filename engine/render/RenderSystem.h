#pragma once
// The frame's render step. After the tweens and rigs, it draws the active scene through every
// enabled camera in depth order, then the submitted 2D screen lists in sorting order, writes
// the screenshots asked for during the frame, shows the frame, and clears the 2D queue.
// Its animation step simulates the particle systems.
//
// It starts with the null backend (draws nothing); the executable or a test picks another.
// Any renderer, light, camera or 2D submission creates it, so a headless run never piles up
// lists nobody draws.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class RenderSystem final : public Subsystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  // After every other service's render step (the UI lays out and submits there).
  static constexpr int kOrder = 1000;
  int Order() const override { return kOrder; }

  // Takes over drawing; the Screen takes the backend's size. Null means the null backend.
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *_backend; }

  // Draw only frames that something wants to keep (a screenshot): an offscreen run that no one
  // watches then costs no drawing. Off by default.
  void SetDrawOnDemand(bool onDemand) { _onDemand = onDemand; }
  // Revolved meshes drawn small take their simpler versions (Mesh::Detail); on by default, off
  // to measure or compare against the full meshes.
  void SetSimplifySmallMeshes(bool simplify) { _simplify = simplify; }
  bool drawOnDemand() const { return _onDemand; }

  // Writes the frame drawn at the end of this frame's render to a PNG file. Asked before the
  // render step: the 2D producers decide in theirs whether the frame is drawn.
  void RequestCapture(std::filesystem::path path);
  // Hands the frame drawn at the end of this frame's render (RGBA rows bottom-up) to `sink`,
  // once; asked as a capture is. A frame that cannot be read calls no sink.
  using FrameSink = std::function<void(const Bitmap&)>;
  void RequestFrame(FrameSink sink);
  // Whether this frame's render step will draw (a backend that draws, and on demand only when a
  // screenshot or a frame is wanted). Producers of 2D lists build none for a frame not drawn.
  bool WillDrawThisFrame() const {
    return _backend->draws() && (!_onDemand || !_captures.empty() || !_sinks.empty());
  }
  // The last frame drawn, RGBA rows bottom-up (offscreen backends keep it until the next).
  bool ReadPixels(Bitmap& out) { return _backend->ReadPixels(out); }
  int64_t framesDrawn() const { return _framesDrawn; }

  // What the next draw would be, culled and sorted (the render step's CPU half).
  const RenderFrame& BuildFrame();

  void OnPollEvents() override;
  void OnAnimate() override;
  void OnRender() override;

 private:
  void BuildPass(const Camera& camera, CameraPass& pass);
  void BuildShadowCasters();
  void WriteCaptures();

  std::unique_ptr<RenderBackend> _backend;
  RenderFrame _frame;
  std::vector<std::filesystem::path> _captures;
  std::vector<FrameSink> _sinks;
  int64_t _framesDrawn = 0;
  bool _onDemand = false;
  bool _simplify = true;
  bool _warnedNoDraw = false;
};

}  // namespace engine
