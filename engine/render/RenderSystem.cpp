/*
 * Runs the frame's polling, particle and drawing steps, and turns the scene into a RenderFrame
 * that the backend can draw. BuildFrame refills one reused _frame: lighting first, then a culled
 * and sorted pass for each camera, then shadow casters, debug lines and screen lists. The frame
 * holds raw pointers and indices into meshes, materials and the 2D queue, so OnRender draws and
 * captures before it releases meshes and empties the queue. Capture requests gather between
 * renders and are used up by the next one.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshots.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Empties the lists but leaves the sizes, frame count and light settings, which BuildFrame writes
// again.
void RenderFrame::Clear() {
  passes.clear();
  dynamic.clear();
  lines.clear();
  overlayLines.clear();
  screenLists.clear();
  lighting.shadowCasters.clear();
  lists2D = nullptr;
}

RenderSystem::RenderSystem() : _backend(std::make_unique<NullRenderBackend>()) {}

RenderSystem::~RenderSystem() {
  // Lists submitted for a frame that will never be drawn must not reach the next engine.
  Draw2DQueue::Clear();
  Debug::ClearLines();
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  // A null argument becomes the null backend, so _backend can be used without a check everywhere
  // else.
  _backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
  _warnedNoDraw = false;
  int w = 0, h = 0;
  if (_backend->pixelSize(w, h)) Screen::SetSize(w, h);
}

void RenderSystem::RequestCapture(std::filesystem::path path) { _captures.push_back(std::move(path)); }

void RenderSystem::RequestFrame(FrameSink sink) {
  // Empty sinks are dropped here because WriteCaptures calls each one without testing it.
  if (sink) _sinks.push_back(std::move(sink));
}

void RenderSystem::OnPollEvents() {
  _backend->PollEvents();
  if (_backend->closeRequested() && Engine::Exists()) Engine::Current().RequestQuit();
}

void RenderSystem::OnAnimate() { ParticleSystem::SimulateAll(); }

void RenderSystem::OnRender() {
  bool draw = WillDrawThisFrame();
  if (draw) {
    _backend->Draw(BuildFrame());
    // Pixels are read between Draw and Present: ReadPixels returns what Draw has just drawn, and
    // presenting may leave a window's back buffer undefined.
    if (!_captures.empty() || !_sinks.empty()) WriteCaptures();
    _backend->Present();
    ++_framesDrawn;
  } else if ((!_captures.empty() || !_sinks.empty()) && !_backend->draws() && !_warnedNoDraw) {
    Log::Warning(std::string("Screenshots are not written: the ") + _backend->name() + " renderer draws nothing");
    _warnedNoDraw = true;
  }
  // A request lasts for one OnRender, whether the frame was drawn, could not be read back or was
  // never built.
  _captures.clear();
  _sinks.clear();
  _backend->ReleaseMeshes(Mesh::TakeReleased());
  Debug::ExpireLines(Time::State().unscaledTime);
  // This has to come after Draw, since _frame.lists2D points straight at the queue's lists.
  Draw2DQueue::Clear();
}

void RenderSystem::WriteCaptures() {
  Bitmap image;
  if (!_backend->ReadPixels(image)) {
    Log::Error(std::string("Screenshots: the ") + _backend->name() + " renderer could not read the frame back");
    return;
  }
  for (const FrameSink& sink : _sinks) sink(image);
  for (const auto& path : _captures) {
    std::string error;
    if (Screenshots::WritePng(path, image, &error)) {
      Log::Info("Screenshot written: " + path.string());
    } else {
      Log::Error("Screenshot " + path.string() + " could not be written: " + error);
    }
  }
}

namespace {

// Signed distance along the view axis, not straight-line distance: from the origin looking along
// +z, the point (3, 0, 4) has depth 4, not 5. Points behind the camera are negative.
float DepthAlong(const CameraPass& pass, Vector3 p) { return Vector3::Dot(p - pass.position, pass.forward); }

// How many of the pass's pixels a local unit of `model` covers at the nearest point of its
// world box `b` (for choosing a mesh's detail); 0 when the box reaches the camera.
float PixelsPerUnit(const CameraPass& pass, const Matrix4x4& model, const Bounds& b) {
  // The longest of the matrix's three axis columns is its largest scale, so an unevenly stretched
  // mesh is judged by its most enlarged direction.
  float scale = 0.0f;
  for (int c = 0; c < 3; ++c)
    scale = std::max(scale, Vector3(model(0, c), model(1, c), model(2, c)).magnitude());
  const Matrix4x4& vp = pass.viewProjection;
  // Clip w: the depth under a perspective, 1 under an orthographic projection.
  const Vector3 wRow{vp(3, 0), vp(3, 1), vp(3, 2)};
  // Takes the smallest w over the sphere around the box: w at the centre less the most it can fall
  // within the extents' length. Under an orthographic projection wRow is zero and w stays 1.
  const float w = Vector3::Dot(wRow, b.center) + vp(3, 3) - wRow.magnitude() * b.extents.magnitude();
  if (w <= 1e-4f) return 0.0f;
  // Clip space is 2 wide across the viewport, hence the half. With projection(1, 1) of 1 and a
  // height of 800 this is 400, so at w 10 an unscaled unit covers 40 pixels.
  const float pixels = std::max(std::fabs(pass.projection(0, 0)) * pass.viewport.width,
                                std::fabs(pass.projection(1, 1)) * pass.viewport.height) * 0.5f;
  return scale * pixels / w;
}

// Camera-facing quads for a particle system, far to near so that blending layers them right.
void AddBillboards(const ParticleSystem& ps, const CameraPass& pass, DynamicGeometry& out) {
  const auto& particles = ps.particles();
  const bool local = ps.simulationSpace == ParticleSystemSimulationSpace::Local;
  const Matrix4x4& toWorld = ps.transform()->localToWorldMatrix();
  // Depth and index pairs are sorted in place of the particles, because the order differs for each
  // camera and the system's own list is read-only here.
  std::vector<std::pair<float, uint32_t>> order;
  order.reserve(particles.size());
  for (uint32_t i = 0; i < particles.size(); ++i) {
    Vector3 p = local ? toWorld.MultiplyPoint3x4(particles[i].position) : particles[i].position;
    order.emplace_back(DepthAlong(pass, p), i);
  }
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  out.vertices.reserve(particles.size() * 4);
  out.indices.reserve(particles.size() * 6);
  for (const auto& [depth, i] : order) {
    const Particle& p = particles[i];
    Vector3 c = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
    // The size is applied after the centre is in world space, so a local emitter's scale moves the
    // centres without resizing the quads.
    float h = p.size * 0.5f;
    Vector3 r = pass.right * h, u = pass.up * h;
    auto base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back({c - r - u, {0, 0}, p.color});
    out.vertices.push_back({c + r - u, {1, 0}, p.color});
    out.vertices.push_back({c + r + u, {1, 1}, p.color});
    out.vertices.push_back({c - r + u, {0, 1}, p.color});
    // Two triangles share the diagonal from corner 0 to corner 2; with base 8 the indices are 8,
    // 9, 10, 8, 10, 11.
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + k);
  }
}

}  // namespace

void RenderSystem::BuildPass(const Camera& cam, CameraPass& pass) {
  pass.viewport = cam.pixelRect();
  pass.clearFlags = cam.clearFlags;
  pass.background = cam.backgroundColor;
  pass.view = cam.worldToCameraMatrix();
  pass.projection = cam.projectionMatrix();
  pass.viewProjection = pass.projection * pass.view;
  const Transform* t = cam.transform();
  pass.position = t->position();
  pass.forward = t->forward();
  pass.right = t->right();
  pass.up = t->up();
  const auto planes = cam.CalculateFrustumPlanes();
  // The static pointer keeps the quad alive, so the raw pointers in sprite items stay valid.
  static const std::shared_ptr<const Mesh> quad = Mesh::Primitive(PrimitiveType::Quad);

  for (Renderer* r : Renderer::All()) {
    if (!cam.cullingMask.Contains(r->gameObject()->layer())) continue;
    if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
    Bounds b = r->bounds();
    if (!GeometryUtility::TestPlanesAABB(planes, b)) continue;
    const Material& m = r->drawnMaterial();
    RenderItem item;
    item.material = &m.state();
    item.queue = item.material->queue;
    item.depth = DepthAlong(pass, b.center);
    item.sortingOrder = r->sortingOrder;
    item.order = r->GetInstanceID();
    item.receiveShadows = r->receiveShadows;
    switch (r->rendererKind()) {
      case RendererKind::Mesh: {
        auto* mr = static_cast<MeshRenderer*>(r);
        // This continue leaves the switch and moves on to the next renderer, so an empty mesh is
        // neither marked visible nor queued.
        if (!mr->mesh() || mr->mesh()->triangles.empty()) continue;
        item.kind = RenderItem::Kind::Mesh;
        item.model = mr->transform()->localToWorldMatrix();
        item.mesh = _simplify ? &mr->mesh()->Detail(PixelsPerUnit(pass, item.model, b)) : mr->mesh().get();
        break;
      }
      case RendererKind::Sprite: {
        auto* sr = static_cast<SpriteRenderer*>(r);
        item.kind = RenderItem::Kind::Mesh;
        item.mesh = quad.get();
        item.model = sr->quadMatrix();
        item.tint = sr->color();
        item.overrideTexture = true;
        item.texture = sr->texture;
        Rect uv = sr->uvRect;
        // A flip negates the scale and starts from the far edge. For x 0.25 and width 0.5, flipX
        // gives scale -0.5 and offset 0.75, so u runs from 0.75 down to 0.25.
        item.uvST = {sr->flipX ? -uv.width : uv.width, sr->flipY ? -uv.height : uv.height,
                     sr->flipX ? uv.xMax() : uv.x, sr->flipY ? uv.yMax() : uv.y};
        break;
      }
      case RendererKind::Particles: {
        auto* ps = static_cast<ParticleSystem*>(r);
        if (ps->particleCount() == 0) continue;
        item.kind = RenderItem::Kind::Dynamic;
        // Taken before the append, this is the new entry's position. An index survives the vector
        // growing for later systems, where a pointer might not.
        item.index = static_cast<uint32_t>(_frame.dynamic.size());
        _frame.dynamic.emplace_back();
        _frame.dynamic.back().texture = item.material->mainTexture;
        AddBillboards(*ps, pass, _frame.dynamic.back());
        break;
      }
    }
    r->MarkVisible();
    (item.material->transparentQueue() ? pass.transparent : pass.opaque).push_back(item);
  }

  // World-space 2D lists (canvases in the world) draw with the transparent queue.
  const auto& lists = Draw2DQueue::Lists();
  for (uint32_t i = 0; i < lists.size(); ++i) {
    const DrawList2D& l = lists[i];
    if (!l.worldSpace || l.indices.empty() || !cam.cullingMask.Contains(l.layer)) continue;
    RenderItem item;
    item.kind = RenderItem::Kind::World2D;
    item.index = i;
    item.model = l.localToWorld;
    item.queue = RenderQueue::Transparent;
    item.depth = DepthAlong(pass, l.localToWorld.MultiplyPoint3x4(Vector3::zero()));
    item.sortingOrder = l.sortingOrder;
    item.order = i;
    pass.transparent.push_back(item);
  }

  // Near to far within a queue lets the depth test reject hidden pixels early. sortingOrder plays
  // no part here.
  std::sort(pass.opaque.begin(), pass.opaque.end(), [](const RenderItem& a, const RenderItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order < b.order;
  });
  // Depth outranks sortingOrder, which decides only between items of one queue at exactly equal
  // depth, such as sprites lying in the same plane facing the camera.
  std::sort(pass.transparent.begin(), pass.transparent.end(), [](const RenderItem& a, const RenderItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.order < b.order;
  });
}

void RenderSystem::BuildShadowCasters() {
  FrameLighting& L = _frame.lighting;
  Light* light = Light::main();
  // Stays false through every early return and turns true only once a box has been fitted around
  // at least one caster.
  L.shadows = false;
  if (!light || light->shadows == LightShadows::None || QualitySettings::shadows() == ShadowQuality::Disable) return;
  L.softShadows = light->shadows == LightShadows::Soft && QualitySettings::shadows() == ShadowQuality::All;
  L.shadowStrength = Mathf::Clamp01(light->shadowStrength);
  if (_frame.passes.empty()) return;

  // The light looks along its direction; its box is fitted around the casters near the camera.
  const Vector3 eye = _frame.passes.front().position;
  const float reach = QualitySettings::shadowDistance();
  const Quaternion toLight = Quaternion::Inverse(Quaternion::LookRotation(L.direction));
  const Matrix4x4 lightView = Matrix4x4::Rotate(toLight);
  // An inside-out box: the first caster's bounds replace both corners.
  Vector3 lo{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}, hi = lo * -1.0f;
  // There is no frustum test, because a caster outside the view can still throw its shadow into
  // it. ShadowsOnly meshes, which BuildPass skips, are taken here.
  for (Renderer* r : Renderer::All()) {
    if (r->rendererKind() != RendererKind::Mesh || r->shadowCastingMode == ShadowCastingMode::Off) continue;
    auto* mr = static_cast<MeshRenderer*>(r);
    if (!mr->mesh() || mr->mesh()->triangles.empty()) continue;
    Bounds b = r->bounds();
    // Clamping the eye to the box gives the box's nearest point, or the eye itself when inside.
    // With the eye at x 0, a box from 10 to 14 counts for a reach of 11 although its centre is 12
    // away.
    Vector3 nearest = Vector3::Max(b.min(), Vector3::Min(eye, b.max()));
    if (Vector3::Distance(nearest, eye) > reach) continue;
    Bounds lb = TransformBounds(b, lightView);
    lo = Vector3::Min(lo, lb.min());
    hi = Vector3::Max(hi, lb.max());
    RenderItem item;
    item.kind = RenderItem::Kind::Mesh;
    item.model = mr->transform()->localToWorldMatrix();
    // The detail the first camera draws it with: a finer caster than the surface it shades
    // would shadow that surface's own flat facets.
    item.mesh = _simplify ? &mr->mesh()->Detail(PixelsPerUnit(_frame.passes.front(), item.model, b)) : mr->mesh().get();
    item.material = &mr->drawnMaterial().state();
    item.order = r->GetInstanceID();
    item.twoSidedShadow = r->shadowCastingMode == ShadowCastingMode::TwoSided;
    L.shadowCasters.push_back(item);
  }
  if (L.shadowCasters.empty()) return;
  // Flat casters would give a box of no thickness, and the orthographic matrix divides by its
  // extents. A level ground quad lit from straight above gets a depth of 0.1 this way.
  Vector3 pad{0.05f, 0.05f, 0.05f};
  lo -= pad;
  hi += pad;
  L.shadowViewProjection = Matrix4x4::Orthographic(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z) * lightView;
  L.shadows = true;
}

const RenderFrame& RenderSystem::BuildFrame() {
  _frame.Clear();
  _frame.width = Screen::width();
  _frame.height = Screen::height();
  _frame.frameCount = Time::frameCount();
  _frame.lists2D = &Draw2DQueue::Lists();
  // Must come before the passes, which mark renderers visible for this frame.
  Renderer::BeginVisibilityFrame();

  FrameLighting& L = _frame.lighting;
  L.ambientSky = RenderSettings::ambientSkyColor() * RenderSettings::ambientIntensity();
  L.ambientGround = RenderSettings::ambientGroundColor() * RenderSettings::ambientIntensity();
  if (Light* light = Light::main()) {
    L.hasLight = true;
    Vector3 d = light->transform()->forward();
    // A forward of zero length cannot be normalised, so the light then points straight down.
    L.direction = d.sqrMagnitude() > 0 ? d.normalized() : Vector3::down();
    L.color = light->color * light->intensity;
  } else {
    L.hasLight = false;
    L.color = Color::black();
  }

  std::vector<Camera*> cameras = Camera::allCameras();
  // Cameras of lower depth come first, and equal depths keep their listed order, so passes do not
  // swap between frames.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  _frame.passes.resize(cameras.size());
  for (size_t i = 0; i < cameras.size(); ++i) BuildPass(*cameras[i], _frame.passes[i]);
  // Needs the finished passes: the first one supplies the eye position for the shadow reach and
  // the pixel scale for caster detail.
  BuildShadowCasters();

  if (Debug::drawEnabled()) {
    for (const Debug::Line& l : Debug::lines()) {
      auto& out = l.depthTest ? _frame.lines : _frame.overlayLines;
      out.push_back({l.start, l.color});
      out.push_back({l.end, l.color});
    }
  }

  const auto& lists = Draw2DQueue::Lists();
  for (uint32_t i = 0; i < lists.size(); ++i)
    if (!lists[i].worldSpace && !lists[i].indices.empty()) _frame.screenLists.push_back(i);
  // Sorts indices and leaves the queue untouched; lists with equal sortingOrder stay in submission
  // order, later ones on top.
  std::stable_sort(_frame.screenLists.begin(), _frame.screenLists.end(),
                   [&](uint32_t a, uint32_t b) { return lists[a].sortingOrder < lists[b].sortingOrder; });
  return _frame;
}

}  // namespace engine
