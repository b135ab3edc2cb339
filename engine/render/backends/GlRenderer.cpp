/*
 * Turns a frame description into GL calls: Draw fills the shadow map if the frame asks for one,
 * runs the camera passes in order, then lays the screen's 2D lists on top. Init has to succeed
 * first, as Draw returns at once until then. Meshes and textures are cached by id and sent again
 * when their version changes, so the draw methods fetch GPU objects through Upload and Texture at
 * the moment of use. Dynamic geometry, 2D lists and the sky share one program and one vertex
 * array, refilling its buffers as they go. GL state carries over from call to call, so the order
 * of calls matters and several methods put back what they changed.
 */
#include "engine/render/backends/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/backends/GlShaders.h"

namespace engine {

// A linked program and the locations of the uniforms any of our programs use (-1 if absent).
struct GlRenderer::Program {
  GLuint id = 0;
  GLint model = -1, viewProj = -1, normalMatrix = -1, shadowVP = -1, mainTexST = -1, bend = -1, center = -1,
        direction = -1, power = -1, offset = -1, mainTex = -1, shadowMap = -1, color = -1, lit = -1, alphaTest = -1,
        cutoff = -1, alphaBlend = -1, premultiply = -1, lightDir = -1, lightColor = -1, ambientSky = -1,
        ambientGround = -1, emission = -1, glossiness = -1, cameraPos = -1, shadows = -1, shadowStrength = -1,
        shadowTexel = -1, mvp = -1, tex = -1, mode = -1;

  // Needs `id` to be a linked program. A name the program lacks gives -1, and glUniform calls
  // ignore location -1, so the same drawing code can set a uniform whether or not the program in
  // use has it.
  void Locate() {
    auto at = [&](const char* n) { return glGetUniformLocation(id, n); };
    model = at("u_model");
    viewProj = at("u_viewProj");
    normalMatrix = at("u_normalMatrix");
    shadowVP = at("u_shadowVP");
    mainTexST = at("u_mainTexST");
    bend = at("u_bend");
    center = at("u_center");
    direction = at("u_direction");
    power = at("u_power");
    offset = at("u_offset");
    mainTex = at("u_mainTex");
    shadowMap = at("u_shadowMap");
    color = at("u_color");
    lit = at("u_lit");
    alphaTest = at("u_alphaTest");
    cutoff = at("u_cutoff");
    alphaBlend = at("u_alphaBlend");
    premultiply = at("u_premultiply");
    lightDir = at("u_lightDir");
    lightColor = at("u_lightColor");
    ambientSky = at("u_ambientSky");
    ambientGround = at("u_ambientGround");
    emission = at("u_emission");
    glossiness = at("u_glossiness");
    cameraPos = at("u_cameraPos");
    shadows = at("u_shadows");
    shadowStrength = at("u_shadowStrength");
    shadowTexel = at("u_shadowTexel");
    mvp = at("u_mvp");
    tex = at("u_tex");
    mode = at("u_mode");
  }
};

namespace {

// `sources` are joined in order (a header of defines, then the body).
GLuint Compile(GLenum type, std::initializer_list<const char*> sources, std::string* error) {
  // Returns 0 on failure, which is never a valid shader name, so callers can test the result
  // directly. `error` may be null; the compile log is then dropped.
  GLuint s = glCreateShader(type);
  glShaderSource(s, static_cast<GLsizei>(sources.size()), sources.begin(), nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Builds a program from one vertex string and a list of fragment strings. On failure no shader or
// program object is left behind, and `program` is either untouched (a compile failed) or 0 (the
// link failed), so Shutdown's test for a non-zero id holds.
bool Link(GLuint& program, const char* vs, std::initializer_list<const char*> fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, {vs}, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it together with the program.
  // Doing it before the link check covers both outcomes.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    if (error) *error = std::string("program link failed: ") + log;
    glDeleteProgram(program);
    program = 0;
    return false;
  }
  return true;
}

GLenum ToGl(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  // Reached only by a value outside the enumerators above.
  return GL_ONE;
}

// The upper 3x3 of the inverse transpose: normals stay perpendicular under non-uniform scale.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
  // GL reads the nine floats column by column, so out[c * 3 + r] is row r, column c. Filling it
  // from inv(c, r) does the transpose, which is why the upload passes GL_FALSE. For a scale of (2,
  // 1, 1) the diagonal becomes (0.5, 1, 1).
  Matrix4x4 inv = model.inverse();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv(c, r);
}

// Only the sign matters to the callers: negative means the transform mirrors, which reverses
// triangle winding. A scale of (-1, 1, 1) gives -1, while (-1, -1, 1) gives +1 and is a plain
// rotation.
float Determinant3(const Matrix4x4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

void SetColor(GLint loc, Color c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
void SetRgb(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

// The pixels of a screen-space rectangle that lie inside `bounds`.
void Scissor(Rect r, Rect bounds) {
  // Lower edges round down and upper edges round up, so partly covered pixels are kept: x from
  // 10.2 to 20.5 becomes 10 to 21, a width of 11.
  int x0 = static_cast<int>(std::floor(std::max(r.xMin(), bounds.xMin())));
  int y0 = static_cast<int>(std::floor(std::max(r.yMin(), bounds.yMin())));
  int x1 = static_cast<int>(std::ceil(std::min(r.xMax(), bounds.xMax())));
  int y1 = static_cast<int>(std::ceil(std::min(r.yMax(), bounds.yMax())));
  // Rectangles that don't meet give a negative size: x 150 to 200 against bounds ending at 100
  // yields 100 - 150 = -50. It is clamped to 0, which draws nothing; GL would reject the negative
  // value and keep the previous box.
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

}  // namespace

// Defined here, where Program is a complete type, because the unique_ptr members need that to
// destroy it. Neither of these touches GL: the GL objects are freed by Shutdown, not by the
// destructor.
GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

// Can return false partway through. Programs not yet linked then still have id 0 and buffers not
// yet made are 0, both of which Shutdown copes with.
bool GlRenderer::Init(bool softShadows, std::string* error) {
  _softShadows = softShadows;
  _mesh = std::make_unique<Program>();
  _meshCutout = std::make_unique<Program>();
  _colored = std::make_unique<Program>();
  _line = std::make_unique<Program>();
  _depth = std::make_unique<Program>();
  // GLSL wants the version directive ahead of everything else, so this string leads each list. The
  // defines follow it and pick the variant before the shared body is read; the two mesh programs
  // differ only in ALPHA_TEST.
  const char* version = "#version 300 es\n";
  const char* shadowDefine = softShadows ? "#define SOFT_SHADOWS 1\n" : "#define SOFT_SHADOWS 0\n";
  if (!Link(_mesh->id, gl::kMeshVertex, {version, shadowDefine, "#define ALPHA_TEST 0\n", gl::kMeshFragmentBody}, error))
    return false;
  if (!Link(_meshCutout->id, gl::kMeshVertex, {version, shadowDefine, "#define ALPHA_TEST 1\n", gl::kMeshFragmentBody},
            error))
    return false;
  if (!Link(_colored->id, gl::kColoredVertex, {gl::kColoredFragment}, error)) return false;
  if (!Link(_line->id, gl::kLineVertex, {gl::kLineFragment}, error)) return false;
  if (!Link(_depth->id, gl::kDepthVertex, {gl::kDepthFragment}, error)) return false;
  // Uniform locations exist only once a program is linked, so this waits until all five are.
  for (Program* p : Programs()) p->Locate();

  glGenVertexArrays(1, &_dynamicVao);
  glGenBuffers(1, &_dynamicVbo);
  glGenBuffers(1, &_dynamicIbo);
  // The vertex array records the index buffer binding and, at each glVertexAttribPointer call, the
  // array buffer bound at that time. Both buffers must therefore be bound before the attributes
  // are described. Later draws then need only bind the vertex array to get the whole layout.
  glBindVertexArray(_dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _dynamicIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));

  glGenVertexArrays(1, &_lineVao);
  glGenBuffers(1, &_lineVbo);
  // No index buffer here: DrawLines draws its vertices in order.
  glBindVertexArray(_lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, _lineVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, color)));
  glBindVertexArray(0);

  // The shadow map: a depth texture compared in the shader (2x2 filtered where the driver can).
  glGenTextures(1, &_shadowTex);
  glBindTexture(GL_TEXTURE_2D, _shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &_shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTex, 0);
  // The framebuffer has depth and no colour attachment, so colour output and reading are switched
  // off.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  // A driver that can't render to this texture doesn't fail Init. The flag makes Draw skip the
  // shadow pass and DrawMesh send shadow mode 0.
  _shadowsReady = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!_shadowsReady) Log::Warning("GL: no depth texture for shadows on this driver; drawing without them");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // GL keeps an error until it is asked for, so one check here covers all the setup calls above.
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(err) + " while setting up";
    return false;
  }
  // Set last, so Draw does nothing unless every step above went through.
  _ready = true;
  return true;
}

// Also works after an Init that failed or never ran: null programs and zero ids are skipped, and
// the glDelete calls ignore the name 0.
void GlRenderer::Shutdown() {
  for (auto& [id, m] : _meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  _meshes.clear();
  // The vector is indexed by texture id, so it can hold slots for ids that were never drawn; those
  // still have id 0.
  for (GpuTexture& t : _textures)
    if (t.id) glDeleteTextures(1, &t.id);
  _textures.clear();
  for (Program* p : Programs())
    if (p && p->id) glDeleteProgram(p->id);
  glDeleteVertexArrays(1, &_dynamicVao);
  glDeleteBuffers(1, &_dynamicVbo);
  glDeleteBuffers(1, &_dynamicIbo);
  glDeleteVertexArrays(1, &_lineVao);
  glDeleteBuffers(1, &_lineVbo);
  glDeleteFramebuffers(1, &_shadowFbo);
  glDeleteTextures(1, &_shadowTex);
  _ready = false;
}

// Returns the GPU copy of a mesh, sending it only when it is new or its version has changed. The
// pointer goes into `_meshes`; it survives later insertions into the map but not ReleaseMeshes or
// Shutdown erasing the entry.
const GlRenderer::GpuMesh* GlRenderer::Upload(const Mesh& mesh) {
  // Creates an empty entry on first sight; its vao of 0 marks it as not yet uploaded.
  GpuMesh& g = _meshes[mesh.id()];
  if (g.vao && g.version == mesh.version()) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // Interleaved position, normal, uv: 8 floats a vertex.
  std::vector<float> data(mesh.vertices.size() * 8, 0.0f);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    float* d = &data[i * 8];
    d[0] = mesh.vertices[i].x;
    d[1] = mesh.vertices[i].y;
    d[2] = mesh.vertices[i].z;
    // Normals and uvs may be shorter than the vertex list. The buffer starts zeroed, so vertices
    // without them get zeros.
    if (i < mesh.normals.size()) {
      d[3] = mesh.normals[i].x;
      d[4] = mesh.normals[i].y;
      d[5] = mesh.normals[i].z;
    }
    if (i < mesh.uv.size()) {
      d[6] = mesh.uv[i].x;
      d[7] = mesh.uv[i].y;
    }
  }
  // Indices past the vertices would read outside the buffer; such triangles are left out.
  std::vector<uint32_t> indices;
  indices.reserve(mesh.triangles.size());
  // The condition i + 2 < size skips a trailing incomplete triangle: with 7 indices, i takes 0 and
  // 3, and the seventh index is ignored.
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    if (a < mesh.vertices.size() && b < mesh.vertices.size() && c < mesh.vertices.size())
      indices.insert(indices.end(), {a, b, c});
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  // Unbound so that a later index buffer binding isn't recorded into this mesh's vertex array.
  glBindVertexArray(0);
  // Counts the indices kept, not those in the mesh. It can be 0, in which case the callers skip
  // the draw.
  g.indexCount = static_cast<int32_t>(indices.size());
  g.version = mesh.version();
  return &g;
}

// Ids that were never uploaded, or that appear twice in the list, are passed over. A mesh drawn
// again after its release is simply uploaded afresh.
void GlRenderer::ReleaseMeshes(const std::vector<uint64_t>& ids) {
  for (uint64_t id : ids) {
    auto it = _meshes.find(id);
    if (it == _meshes.end()) continue;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    _meshes.erase(it);
  }
}

// Returns the GL texture for an id, uploading it if it is new or its version has changed. An
// upload binds to whichever texture unit is active, so callers select unit 0 first; with unit 1
// active it would push out the shadow map.
uint32_t GlRenderer::Texture(TextureId id) {
  if (id >= TextureStore::count()) id = 0;
  // Resizing may move the vector's elements, so the reference is taken only afterwards.
  if (_textures.size() <= id) _textures.resize(id + 1);
  GpuTexture& t = _textures[id];
  uint64_t version = TextureStore::Version(id);
  if (t.id && t.version == version) return t.id;
  const Bitmap* img = TextureStore::Get(id);
  if (!t.id) glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // The pixel data has to cover the stated size, or GL would read past its end: a 2x2 image needs
  // at least 16 bytes. Anything missing or too short becomes a single white pixel, which leaves
  // colours unchanged when multiplied.
  bool valid = img && img->width > 0 && img->height > 0 &&
               img->rgba.size() >= static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4;
  static const uint8_t white[4] = {255, 255, 255, 255};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, valid ? img->width : 1, valid ? img->height : 1, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, valid ? img->rgba.data() : white);
  // There are no mipmaps, and GL's default minifying filter expects them; without a plain filter
  // here the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.version = version;
  return t.id;
}

// Sets blending, depth writes and culling from the material. The depth test itself is left to the
// caller. `mirrored` says that the model transform reverses winding.
void GlRenderer::ApplyState(const MaterialState& m, bool mirrored) {
  if (m.blends()) {
    // An example of the alpha rule: 0.5 drawn over 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75,
    // whatever factors the material uses for colour.
    glEnable(GL_BLEND);
    // Alpha accumulates as coverage, so a read-back frame keeps a sensible alpha channel.
    glBlendFuncSeparate(ToGl(m.srcBlend), ToGl(m.dstBlend), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glDepthMask(m.zWrite ? GL_TRUE : GL_FALSE);
  if (m.cull == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(m.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
  // Our triangles wind clockwise from the front; a mirroring transform turns that around.
  glFrontFace(mirrored ? GL_CCW : GL_CW);
}

void GlRenderer::Draw(const RenderFrame& frame, uint32_t framebuffer, int width, int height) {
  if (!_ready) return;
  // Comes first because it binds its own framebuffer and viewport; both are set for the real
  // target just below.
  if (frame.lighting.shadows && _shadowsReady) DrawShadowMap(frame);

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box and the depth and colour masks, so all three are opened up
  // first. Otherwise part of the previous image could remain.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Nothing draws where no camera looks.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (const CameraPass& pass : frame.passes) DrawPass(frame, pass);

  // The screen's 2D lists, over everything, in pixels.
  glViewport(0, 0, width, height);
  // The passes leave depth testing on, and their depth values would hide parts of the 2D lists.
  // DrawList doesn't set depth or culling state itself, so it is fixed here for all the lists.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  Matrix4x4 screen = Matrix4x4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  if (frame.lists2D)
    for (uint32_t i : frame.screenLists)
      DrawList((*frame.lists2D)[i], screen, nullptr, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
}

// Renders the casters' depth as seen through the light's matrix; DrawMesh later compares against
// the result. An item needs a mesh but may lack a material, in which case it casts with both
// faces.
void GlRenderer::DrawShadowMap(const RenderFrame& frame) {
  glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The depth mask governs the clear too; with writes off, the last frame's shadows would stay in
  // the map.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Slope-scaled offset keeps lit surfaces from shadowing themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The first number scales with the triangle's slope as the light sees it, the second adds a
  // constant number of the smallest depth steps. Larger values detach shadows from their casters,
  // smaller ones bring back the speckling.
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(_depth->id);
  for (const RenderItem& item : frame.lighting.shadowCasters) {
    if (item.material && item.material->transparentQueue()) continue;
    const GpuMesh* g = Upload(*item.mesh);
    if (g->indexCount == 0) continue;
    // Faces cast as the material draws them: of a closed mesh the faces turned to the light
    // are the nearest, so culling the others leaves the map as it was, at half the triangles.
    const CullMode cull = item.material && !item.twoSidedShadow ? item.material->cull : CullMode::Off;
    if (cull == CullMode::Off) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
      glFrontFace(Determinant3(item.model) < 0.0f ? GL_CCW : GL_CW);
    }
    Matrix4x4 mvp = frame.lighting.shadowViewProjection * item.model;
    glUniformMatrix4fv(_depth->mvp, 1, GL_FALSE, mvp.data());
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
  }
  // Left on, it would shift the depth of everything the cameras draw next.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

// Draws one camera's view into its rectangle: clear or sky, opaque items, transparent items, then
// lines. Transparent items come after the opaque ones so that they blend over finished colours and
// are hidden by the depth already written.
void GlRenderer::DrawPass(const RenderFrame& frame, const CameraPass& pass) {
  int vx = static_cast<int>(pass.viewport.x), vy = static_cast<int>(pass.viewport.y);
  int vw = static_cast<int>(pass.viewport.width), vh = static_cast<int>(pass.viewport.height);
  if (vw <= 0 || vh <= 0) return;
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  // glClear ignores the viewport but obeys the scissor, so this box keeps the clears below from
  // wiping what other cameras have drawn elsewhere.
  glScissor(vx, vy, vw, vh);
  // The previous pass may have ended with depth writes off, after lines or transparent items, and
  // the depth clear would then do nothing.
  glDepthMask(GL_TRUE);
  switch (pass.clearFlags) {
    case CameraClearFlags::SolidColor:
      glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Skybox:
      // Colour needs no clear, as the sky covers the whole viewport.
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawSky(pass, frame);
      break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  // Set after the switch because DrawSky turns the depth test off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  // `item.index` points into a different array for each kind: `frame.dynamic` for Dynamic,
  // `frame.lists2D` for World2D. Mesh items don't use it here.
  auto draw = [&](const RenderItem& item) {
    switch (item.kind) {
      case RenderItem::Kind::Mesh: DrawMesh(frame, pass, item); break;
      case RenderItem::Kind::Dynamic: DrawDynamic(frame, pass, item); break;
      case RenderItem::Kind::World2D: {
        // DrawList leaves culling and depth writes to its caller. The depth test stays on, so
        // solid objects in front still hide the list.
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        const DrawList2D& list = (*frame.lists2D)[item.index];
        // Read from right to left, `toScreen` below takes -1..1 to 0..2, scales by half the
        // viewport and adds its corner. With a viewport 800 wide at x = 100, -1 lands on 100, 0 on
        // 500 and 1 on 900.
        Matrix4x4 mvp = pass.viewProjection * item.model;
        // Clip rectangles are in the list's units; carried to the screen as boxes.
        Matrix4x4 toScreen = Matrix4x4::Translate({pass.viewport.x, pass.viewport.y, 0}) *
                             Matrix4x4::Scale({pass.viewport.width * 0.5f, pass.viewport.height * 0.5f, 1}) *
                             Matrix4x4::Translate({1, 1, 0}) * mvp;
        DrawList(list, mvp, &toScreen, pass.viewport);
        // DrawList moves the scissor box from command to command, so the pass's own box is put
        // back for the items that follow.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        break;
      }
    }
  };
  for (const RenderItem& item : pass.opaque) draw(item);
  for (const RenderItem& item : pass.transparent) draw(item);

  if (!frame.lines.empty()) DrawLines(frame.lines, pass.viewProjection, true);
  if (!frame.overlayLines.empty()) DrawLines(frame.overlayLines, pass.viewProjection, false);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// Needs both a mesh and a material on the item, unlike the shadow pass, which accepts a missing
// material.
void GlRenderer::DrawMesh(const RenderFrame& frame, const CameraPass& pass, const RenderItem& item) {
  const MaterialState& m = *item.material;
  const GpuMesh* g = Upload(*item.mesh);
  if (g->indexCount == 0) return;
  const Program& p = m.alphaTest ? *_meshCutout : *_mesh;
  glUseProgram(p.id);
  ApplyState(m, Determinant3(item.model) < 0.0f);

  glUniformMatrix4fv(p.model, 1, GL_FALSE, item.model.data());
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, pass.viewProjection.data());
  float nm[9];
  NormalMatrix(item.model, nm);
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, nm);
  // The scale and offset go with the texture: an item that overrides the texture brings its own,
  // and the material's are ignored. The texture choice below uses the same test.
  Vector4 st = item.overrideTexture ? item.uvST : m.mainTextureST;
  glUniform4f(p.mainTexST, st.x, st.y, st.z, st.w);
  glUniform1i(p.bend, static_cast<int>(m.bend));
  glUniform4f(p.center, m.center.x, m.center.y, m.center.z, m.center.w);
  glUniform4f(p.direction, m.direction.x, m.direction.y, m.direction.z, m.direction.w);
  glUniform1f(p.power, m.power);
  glUniform1f(p.offset, m.offset);

  SetColor(p.color, m.color * item.tint);
  glUniform1i(p.lit, m.kind == ShaderKind::Standard ? 1 : 0);
  glUniform1f(p.cutoff, m.cutoff);
  glUniform1i(p.alphaBlend, m.alphaBlend ? 1 : 0);
  glUniform1i(p.premultiply, m.premultiply ? 1 : 0);
  const FrameLighting& L = frame.lighting;
  glUniform3f(p.lightDir, L.direction.x, L.direction.y, L.direction.z);
  SetRgb(p.lightColor, L.color);
  SetRgb(p.ambientSky, L.ambientSky);
  SetRgb(p.ambientGround, L.ambientGround);
  SetRgb(p.emission, m.emission);
  glUniform1f(p.glossiness, m.glossiness);
  glUniform3f(p.cameraPos, pass.position.x, pass.position.y, pass.position.z);
  bool shadowed = L.shadows && _shadowsReady && item.receiveShadows;
  // 0 means no shadows, 1 a hard lookup, 2 a soft one. Mode 2 needs both a soft light and a
  // renderer set up with soft shadows; a soft light without the latter falls back to 1.
  glUniform1i(p.shadows, shadowed ? (L.softShadows && _softShadows ? 2 : 1) : 0);
  glUniform1f(p.shadowStrength, L.shadowStrength);
  // The size of one shadow map pixel in texture coordinates, 1/1024.
  glUniform1f(p.shadowTexel, 1.0f / kShadowMapSize);
  glUniformMatrix4fv(p.shadowVP, 1, GL_FALSE, L.shadowViewProjection.data());

  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, Texture(item.overrideTexture ? item.texture : m.mainTexture));
  glUniform1i(p.mainTex, 0);
  // The map gets a unit of its own even when this mesh takes no shadows. GL refuses a draw in
  // which samplers of different types point at the same unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, _shadowTex);
  glUniform1i(p.shadowMap, 1);
  // Other methods and Texture expect unit 0 to be active.
  glActiveTexture(GL_TEXTURE0);

  glBindVertexArray(g->vao);
  glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
}

// Draws geometry rebuilt for the frame. Only the camera's matrix is applied, not `item.model`, so
// the vertices must already be in world space.
void GlRenderer::DrawDynamic(const RenderFrame& frame, const CameraPass& pass, const RenderItem& item) {
  const DynamicGeometry& geo = frame.dynamic[item.index];
  if (geo.indices.empty()) return;
  const MaterialState& m = *item.material;
  const Program& p = *_colored;
  glUseProgram(p.id);
  ApplyState(m, false);
  // Overrides the culling ApplyState has just set, so these triangles show from both sides
  // whatever the material says.
  glDisable(GL_CULL_FACE);
  glUniformMatrix4fv(p.mvp, 1, GL_FALSE, pass.viewProjection.data());
  SetColor(p.color, m.color * item.tint);
  glUniform1i(p.mode, m.kind == ShaderKind::Particles && !m.hasMainTexture ? 1 : 0);
  glUniform1i(p.premultiply, m.premultiply ? 1 : 0);
  glUniform1i(p.alphaTest, m.alphaTest ? 1 : 0);
  glUniform1f(p.cutoff, m.cutoff);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, Texture(geo.texture));
  glUniform1i(p.tex, 0);
  glBindVertexArray(_dynamicVao);
  // The vertex array brings back the index buffer but not the array buffer binding, so that one
  // has to be bound by hand before its upload.
  glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
  // Giving the buffer new contents through glBufferData doesn't disturb draws already issued from
  // it, so one buffer can serve many items in a row.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geo.vertices.size() * sizeof(Vertex2D)), geo.vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geo.indices.size() * sizeof(uint32_t)),
               geo.indices.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(geo.indices.size()), GL_UNSIGNED_INT, nullptr);
}

// Uploads the list once, then draws its commands as ranges of the index buffer. A null `toScreen`
// marks a screen list, whose clip rectangles are already in pixels; otherwise the matrix carries
// them there. `bounds` is the pixel area that clipping can't exceed.
void GlRenderer::DrawList(const DrawList2D& list, const Matrix4x4& mvp, const Matrix4x4* toScreen, Rect bounds) {
  if (list.indices.empty() || list.vertices.empty()) return;
  const Program& p = *_colored;
  glUseProgram(p.id);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUniformMatrix4fv(p.mvp, 1, GL_FALSE, mvp.data());
  glUniform4f(p.color, 1, 1, 1, 1);
  // Uniforms keep their values between draws, and DrawDynamic sets these on the same program, so
  // each one is reset here. The cutoff isn't, as the alpha test is off.
  glUniform1i(p.mode, 0);
  glUniform1i(p.premultiply, 0);
  glUniform1i(p.alphaTest, 0);
  glUniform1i(p.tex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(_dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)), list.vertices.data(),
               GL_STREAM_DRAW);
  // Indices past the vertices are dropped rather than handed to the driver.
  const auto vertexCount = static_cast<uint32_t>(list.vertices.size());
  std::vector<uint32_t> safe;
  const std::vector<uint32_t>* indices = &list.indices;
  for (uint32_t i : list.indices)
    if (i >= vertexCount) {
      safe.reserve(list.indices.size());
      // A bad index becomes 0 instead of being removed, so the others keep their positions and the
      // commands' `firstIndex` values still point at the right triangles. The copy is made only if
      // a bad index turns up.
      for (uint32_t j : list.indices) safe.push_back(j < vertexCount ? j : 0);
      indices = &safe;
      break;
    }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices->size() * sizeof(uint32_t)), indices->data(),
               GL_STREAM_DRAW);
  for (const DrawCommand2D& cmd : list.commands) {
    if (cmd.indexCount == 0 || cmd.firstIndex >= indices->size()) continue;
    // Trims a command that runs past the end: with 100 indices, firstIndex 90 and indexCount 30
    // give 100 - 90 = 10.
    uint32_t count = std::min<uint32_t>(cmd.indexCount, static_cast<uint32_t>(indices->size()) - cmd.firstIndex);
    if (cmd.clip) {
      Rect r = cmd.clipRect;
      if (toScreen) {
        // The box around the rectangle's corners on screen.
        Vector3 a = toScreen->MultiplyPoint({r.xMin(), r.yMin(), 0}), b = toScreen->MultiplyPoint({r.xMax(), r.yMax(), 0});
        // All four corners are needed once the list is rotated. Turn a 10x10 square by 45 degrees
        // about its origin and corners (0, 0) and (10, 10) both land on x = 0; only the other two,
        // at about -7.1 and 7.1, show its width.
        Vector3 c = toScreen->MultiplyPoint({r.xMin(), r.yMax(), 0}), d = toScreen->MultiplyPoint({r.xMax(), r.yMin(), 0});
        float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
        float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
        r = Rect(x0, y0, x1 - x0, y1 - y0);
      }
      glEnable(GL_SCISSOR_TEST);
      Scissor(r, bounds);
    } else if (toScreen) {
      // World lists stay inside their camera's viewport.
      glEnable(GL_SCISSOR_TEST);
      Scissor(bounds, bounds);
    } else {
      // An earlier command may have left a clip box on, which would cut this one as well.
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, Texture(cmd.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
  }
}

// Fills the viewport with two stacked quads in clip coordinates, below and above the horizon. Runs
// before the pass's items and writes no depth, so everything drawn later covers it.
void GlRenderer::DrawSky(const CameraPass& pass, const RenderFrame& frame) {
  // A vertical gradient from the ground's ambient colour through a pale horizon to the sky's.
  Color sky = frame.lighting.ambientSky, ground = frame.lighting.ambientGround;
  Color horizon = Color::Lerp(sky, Color::white(), 0.45f);
  sky.a = ground.a = horizon.a = 1.0f;
  // The horizon's height on screen follows the camera's pitch.
  float pitch = Vector3::Dot(pass.forward, Vector3::up());
  // `pitch` is 0 for a level camera, which gives h = 0, mid-screen. At 0.5, looking up, 0.5 - 0.45
  // = 0.05 gives h = -0.9, near the bottom edge. Beyond -1 or 1 the horizon is off screen and one
  // quad covers the whole view.
  float h = Mathf::Clamp(0.5f - pitch * 0.9f, -0.5f, 1.5f) * 2.0f - 1.0f;
  std::vector<Vertex2D> v = {
      {{-1, -1, 0}, {0, 0}, ground}, {{1, -1, 0}, {1, 0}, ground}, {{1, h, 0}, {1, 1}, horizon},
      {{-1, h, 0}, {0, 1}, horizon}, {{1, 1, 0}, {1, 1}, sky},     {{-1, 1, 0}, {0, 1}, sky},
  };
  // Vertices 2 and 3, the horizon, belong to both quads, so the gradient has no seam.
  std::vector<uint32_t> idx = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5};
  const Program& p = *_colored;
  glUseProgram(p.id);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  // These triangles wind counter-clockwise, the opposite of the meshes, so culling left on by an
  // earlier draw could remove them.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  Matrix4x4 id = Matrix4x4::Identity();
  glUniformMatrix4fv(p.mvp, 1, GL_FALSE, id.data());
  glUniform4f(p.color, 1, 1, 1, 1);
  glUniform1i(p.mode, 0);
  glUniform1i(p.premultiply, 0);
  glUniform1i(p.alphaTest, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, Texture(0));
  glUniform1i(p.tex, 0);
  glBindVertexArray(_dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex2D)), v.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
  // Only the depth mask is put back; DrawPass turns the depth test on again itself.
  glDepthMask(GL_TRUE);
}

// Draws separate segments from consecutive pairs of world-space vertices; with 5 vertices there
// are 2 segments and the last vertex is ignored. With `depthTest` false the lines show through
// whatever stands in front of them.
void GlRenderer::DrawLines(const std::vector<LineVertex>& lines, const Matrix4x4& viewProjection, bool depthTest) {
  const Program& p = *_line;
  glUseProgram(p.id);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // Lines don't write depth, so they can't hide anything drawn later.
  glDepthMask(GL_FALSE);
  glUniformMatrix4fv(p.mvp, 1, GL_FALSE, viewProjection.data());
  glBindVertexArray(_lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, _lineVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(LineVertex)), lines.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size()));
  // Turned back on for both cases, since overlay lines switch it off.
  glEnable(GL_DEPTH_TEST);
}

// Copies the framebuffer into `out` as 4 bytes a pixel and leaves the drawing target as it was. A
// size of zero or less returns false with `out` untouched; after that `out` is resized even if the
// read fails.
bool GlRenderer::ReadPixels(uint32_t framebuffer, int width, int height, Bitmap& out) {
  if (width <= 0 || height <= 0) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  out.width = width;
  out.height = height;
  // Widened before multiplying, so a large image can't overflow int. A 4x3 image takes 48 bytes.
  out.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // The error flag holds until it is read, so an error from earlier GL calls also gives false
  // here.
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
