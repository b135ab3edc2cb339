#pragma once
// Materials: a shader by name, named properties (floats, vectors, colours, textures) and named
// keywords, as the shaders read them. The blend state comes from properties too, so code that
// switches a material between opaque, cutout, fade and transparent only sets properties:
//   "_SrcBlend", "_DstBlend"  blend factors (BlendFactor codes, as floats or ints)
//   "_ZWrite"                 1 writes depth, 0 does not
//   "_Cull"                   CullMode code (default back faces)
//   "_Cutoff"                 alpha below this is discarded while "_ALPHATEST_ON" is on
//   "_ALPHABLEND_ON"          the fragment keeps its alpha (else it is written opaque)
//   "_ALPHAPREMULTIPLY_ON"    colour is multiplied by alpha before blending
//   render queue              >= 2500 draws after the opaque queue, sorted far to near
// The standard shaders also read "_Color", "_MainTex" (+ "_MainTex_ST"), "_EmissionColor" with
// "_EMISSION", and "_Glossiness"; "RoundMesh" reads "_Center", "_Direction", "_Power";
// "RoundMeshV2" reads "_Center", "_Power", "_Offset".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {

// Integer codes of blend factors, as "_SrcBlend" and "_DstBlend" hold them.
enum class BlendFactor : int {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10,
};

enum class CullMode : int { Off = 0, Front = 1, Back = 2 };

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
// Queues from here on are drawn after the opaque ones, far to near.
inline constexpr int GeometryLast = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

// What a shader program does; the backends have one program per kind.
enum class ShaderKind { Standard, Unlit, Particles, Sprites };
// Vertex bends of the shader drivers' shaders.
enum class VertexBend { None, RoundMesh, RoundMeshV2 };

class Shader {
 public:
  // Known names: "Standard", "Unlit", "Particles", "Sprites", "RoundMesh", "RoundMeshV2".
  // Null for any other name.
  static const Shader* Find(std::string_view name);
  static const Shader& Default();

  // Properties and keywords are interned; the id form skips the string lookup.
  static int PropertyToID(std::string_view name);
  static const std::string& IdToName(int id);

  const std::string& name() const { return _name; }
  ShaderKind kind() const { return _kind; }
  VertexBend bend() const { return _bend; }
  int renderQueue() const { return _queue; }

  Shader(std::string name, ShaderKind kind, VertexBend bend, int queue)
      : _name(std::move(name)), _kind(kind), _bend(bend), _queue(queue) {}

 private:
  std::string _name;
  ShaderKind _kind;
  VertexBend _bend;
  int _queue;
};

// Everything a backend needs to draw with a material, resolved once per change.
struct MaterialState {
  ShaderKind kind = ShaderKind::Standard;
  VertexBend bend = VertexBend::None;
  Color color = Color::white();
  TextureId mainTexture = 0;
  bool hasMainTexture = false;
  Vector4 mainTextureST{1, 1, 0, 0};  // scale xy, offset zw
  Color emission = Color::black();
  float glossiness = 0.5f;
  BlendFactor srcBlend = BlendFactor::One;
  BlendFactor dstBlend = BlendFactor::Zero;
  bool zWrite = true;
  CullMode cull = CullMode::Back;
  bool alphaTest = false;
  float cutoff = 0.5f;
  bool alphaBlend = false;
  bool premultiply = false;
  int queue = RenderQueue::Geometry;
  Vector4 center, direction;
  float power = 0.0f, offset = 0.0f;

  bool blends() const { return !(srcBlend == BlendFactor::One && dstBlend == BlendFactor::Zero); }
  bool transparentQueue() const { return queue >= RenderQueue::GeometryLast; }
};

class Material {
 public:
  // An unknown shader name is logged and the standard shader used.
  explicit Material(std::string_view shaderName = "Standard");
  // A copy of every property and keyword (a material instance); a new id.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  std::string name;

  const Shader& shader() const { return *_shader; }
  // Keeps the properties already set and adds the new shader's defaults for the rest.
  void SetShader(std::string_view shaderName);

  // "_Color".
  Color color() const { return GetColor(kColor()); }
  void SetColor(Color c) { SetColor(kColor(), c); }
  // "_MainTex"; 0 (white) when none.
  TextureId mainTexture() const { return GetTexture(kMainTex()); }
  void SetMainTexture(TextureId t) { SetTexture(kMainTex(), t); }

  void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  void SetFloat(int id, float v);
  void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
  void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
  void SetVector(int id, Vector4 v);
  void SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
  void SetColor(int id, Color c);
  void SetTexture(std::string_view name, TextureId t) { SetTexture(Shader::PropertyToID(name), t); }
  void SetTexture(int id, TextureId t);

  // Missing properties read as 0 (and black, and no texture).
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  float GetFloat(int id) const;
  int GetInt(std::string_view name) const { return Mathf::RoundToInt(GetFloat(name)); }
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  Vector4 GetVector(int id) const;
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Color GetColor(int id) const;
  TextureId GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
  TextureId GetTexture(int id) const;
  bool HasProperty(std::string_view name) const { return Find(Shader::PropertyToID(name)) != nullptr; }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  std::vector<std::string> shaderKeywords() const;

  // The queue set on the material, or the shader's own when it is -1 (the default).
  int renderQueue() const { return _renderQueue >= 0 ? _renderQueue : _shader->renderQueue(); }
  void SetRenderQueue(int queue) { _renderQueue = queue < 0 ? -1 : queue; ++_version; }
  int rawRenderQueue() const { return _renderQueue; }

  uint64_t id() const { return _id; }
  // Bumped by every change.
  uint64_t version() const { return _version; }
  const MaterialState& state() const;

 private:
  enum class Type { Float, Vector, Texture };
  struct Property {
    int id;
    Type type;
    Vector4 value;
    TextureId texture = 0;
  };

  static int kColor();
  static int kMainTex();
  Property* Find(int id);
  const Property* Find(int id) const;
  Property& Slot(int id, Type type);
  void AddShaderDefaults();

  const Shader* _shader;
  std::vector<Property> _properties;
  std::vector<int> _keywords;
  int _renderQueue = -1;
  uint64_t _id;
  uint64_t _version = 1;
  mutable MaterialState _state;
  mutable uint64_t _stateVersion = 0;
};

}  // namespace engine
