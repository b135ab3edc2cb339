/*
 * Turns a material's loosely typed properties and keywords into the flat MaterialState that a
 * backend draws with. Property and keyword names share one table of integer ids, and each material
 * keeps short lists that are searched by id. A constructor or SetShader picks a shader from a
 * fixed table and fills in the defaults it lacks. Changes raise the material's version, and
 * state() resolves everything again only when that version has moved since its last call.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// An id is the index of its name in `names`, and `ids` is the reverse lookup. Both grow together
// and nothing is removed, so ids stay stable for the run.
struct Interned {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};

Interned& Names() {
  static Interned table;
  return table;
}

const std::array<Shader, 6>& Shaders() {
  // "Standard" must stay first, because Default() returns entry 0. Materials keep pointers into
  // this array, so it must not be rebuilt or moved.
  static const std::array<Shader, 6> shaders = {
      Shader{"Standard", ShaderKind::Standard, VertexBend::None, RenderQueue::Geometry},
      Shader{"Unlit", ShaderKind::Unlit, VertexBend::None, RenderQueue::Geometry},
      Shader{"Particles", ShaderKind::Particles, VertexBend::None, RenderQueue::Transparent},
      Shader{"Sprites", ShaderKind::Sprites, VertexBend::None, RenderQueue::Transparent},
      Shader{"RoundMesh", ShaderKind::Standard, VertexBend::RoundMesh, RenderQueue::Geometry},
      Shader{"RoundMeshV2", ShaderKind::Standard, VertexBend::RoundMeshV2, RenderQueue::Geometry},
  };
  return shaders;
}

uint64_t g_nextMaterialId = 1;

}  // namespace

const Shader* Shader::Find(std::string_view name) {
  for (const Shader& s : Shaders())
    if (s.name() == name) return &s;
  return nullptr;
}

const Shader& Shader::Default() { return Shaders()[0]; }

int Shader::PropertyToID(std::string_view name) {
  Interned& t = Names();
  auto it = t.ids.find(std::string(name));
  if (it != t.ids.end()) return it->second;
  // Merely asking about a name adds it to the table, so queries such as HasProperty intern too.
  int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::IdToName(int id) {
  // A static empty string, so that an unknown id can still return a reference. For a known id the
  // reference points into the table, and interning a new name can move it.
  static const std::string none;
  const Interned& t = Names();
  return id >= 0 && static_cast<size_t>(id) < t.names.size() ? t.names[static_cast<size_t>(id)] : none;
}

int Material::kColor() {
  static const int id = Shader::PropertyToID("_Color");
  return id;
}

int Material::kMainTex() {
  static const int id = Shader::PropertyToID("_MainTex");
  return id;
}

Material::Material(std::string_view shaderName) : _shader(Shader::Find(shaderName)), _id(g_nextMaterialId++) {
  if (!_shader) {
    Log::Error("Material: there is no shader named '" + std::string(shaderName) + "'; using 'Standard'");
    _shader = &Shader::Default();
  }
  AddShaderDefaults();
}

// The version counters are not copied: they start at 1 and 0, so the first state() of the copy
// resolves it afresh.
Material::Material(const Material& o)
    : name(o.name), _shader(o._shader), _properties(o._properties), _keywords(o._keywords),
      _renderQueue(o._renderQueue), _id(g_nextMaterialId++) {}

void Material::SetShader(std::string_view shaderName) {
  const Shader* s = Shader::Find(shaderName);
  if (!s) {
    Log::Error("Material '" + name + "': there is no shader named '" + std::string(shaderName) + "'");
    return;
  }
  _shader = s;
  AddShaderDefaults();
  // Needed even when no default was added, because the cached state holds the old shader's kind
  // and bend.
  ++_version;
}

// Adds only what is absent, so values already set survive a change of shader. A material built as
// "Standard" and switched to "Sprites" keeps its "_ZWrite" of 1, while one built as "Sprites"
// starts with 0. The defaults go through the public setters and so raise the version as well.
void Material::AddShaderDefaults() {
  auto defFloat = [&](const char* n, float v) {
    int id = Shader::PropertyToID(n);
    if (!Find(id)) SetFloat(id, v);
  };
  auto defVector = [&](const char* n, Vector4 v) {
    int id = Shader::PropertyToID(n);
    if (!Find(id)) SetVector(id, v);
  };
  auto defTexture = [&](const char* n) {
    int id = Shader::PropertyToID(n);
    if (!Find(id)) SetTexture(id, 0);
  };
  defVector("_Color", {1, 1, 1, 1});
  defTexture("_MainTex");
  defVector("_MainTex_ST", {1, 1, 0, 0});
  bool blended = _shader->kind() == ShaderKind::Particles || _shader->kind() == ShaderKind::Sprites;
  defFloat("_Mode", blended ? 2.0f : 0.0f);
  defFloat("_SrcBlend", static_cast<float>(blended ? BlendFactor::SrcAlpha : BlendFactor::One));
  defFloat("_DstBlend", static_cast<float>(blended ? BlendFactor::OneMinusSrcAlpha : BlendFactor::Zero));
  defFloat("_ZWrite", blended ? 0.0f : 1.0f);
  defFloat("_Cull", static_cast<float>(blended ? CullMode::Off : CullMode::Back));
  defFloat("_Cutoff", 0.5f);
  if (blended && !IsKeywordEnabled("_ALPHABLEND_ON")) EnableKeyword("_ALPHABLEND_ON");
  if (_shader->kind() == ShaderKind::Standard) {
    defFloat("_Glossiness", 0.5f);
    defFloat("_Metallic", 0.0f);
    defVector("_EmissionColor", {0, 0, 0, 1});
  }
  if (_shader->bend() != VertexBend::None) {
    defVector("_Center", {0, 0, 0, 0});
    defFloat("_Power", 0.0f);
  }
  if (_shader->bend() == VertexBend::RoundMesh) defVector("_Direction", {0, -1, 0, 0});
  if (_shader->bend() == VertexBend::RoundMeshV2) defFloat("_Offset", 0.0f);
}

Material::Property* Material::Find(int id) {
  for (Property& p : _properties)
    if (p.id == id) return &p;
  return nullptr;
}

const Material::Property* Material::Find(int id) const {
  for (const Property& p : _properties)
    if (p.id == id) return &p;
  return nullptr;
}

// Finds or adds the property and raises the version before the caller has written the value, so
// the setters must write at once. The reference holds only until another property is added.
Material::Property& Material::Slot(int id, Type type) {
  ++_version;
  if (Property* p = Find(id)) {
    p->type = type;
    return *p;
  }
  _properties.push_back(Property{id, type, {}, 0});
  return _properties.back();
}

// Filling all four components lets the value read the same through GetFloat, which takes x, and
// GetVector.
void Material::SetFloat(int id, float v) { Slot(id, Type::Float).value = {v, v, v, v}; }
void Material::SetVector(int id, Vector4 v) { Slot(id, Type::Vector).value = v; }
void Material::SetColor(int id, Color c) { Slot(id, Type::Vector).value = {c.r, c.g, c.b, c.a}; }
void Material::SetTexture(int id, TextureId t) { Slot(id, Type::Texture).texture = t; }

float Material::GetFloat(int id) const {
  const Property* p = Find(id);
  return p ? p->value.x : 0.0f;
}

Vector4 Material::GetVector(int id) const {
  const Property* p = Find(id);
  return p ? p->value : Vector4{};
}

Color Material::GetColor(int id) const {
  const Property* p = Find(id);
  if (!p) return Color::black();
  return {p->value.x, p->value.y, p->value.z, p->value.w};
}

TextureId Material::GetTexture(int id) const {
  const Property* p = Find(id);
  // The type check matters: a property changed from texture to float keeps its old texture id in
  // the struct.
  return p && p->type == Type::Texture ? p->texture : 0;
}

void Material::EnableKeyword(std::string_view keyword) {
  int id = Shader::PropertyToID(keyword);
  // Keeping the list free of duplicates lets DisableKeyword erase a single entry. Leaving early
  // also spares the cached state a needless rebuild.
  if (std::find(_keywords.begin(), _keywords.end(), id) != _keywords.end()) return;
  _keywords.push_back(id);
  ++_version;
}

void Material::DisableKeyword(std::string_view keyword) {
  int id = Shader::PropertyToID(keyword);
  auto it = std::find(_keywords.begin(), _keywords.end(), id);
  if (it == _keywords.end()) return;
  _keywords.erase(it);
  ++_version;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  int id = Shader::PropertyToID(keyword);
  return std::find(_keywords.begin(), _keywords.end(), id) != _keywords.end();
}

std::vector<std::string> Material::shaderKeywords() const {
  std::vector<std::string> out;
  for (int id : _keywords) out.push_back(Shader::IdToName(id));
  return out;
}

namespace {
BlendFactor ToBlendFactor(float code, BlendFactor fallback) {
  // Codes travel as floats, so they are rounded first: 5.0 becomes SrcAlpha, while 11 is past the
  // last code and gives the fallback.
  int c = Mathf::RoundToInt(code);
  return c >= 0 && c <= static_cast<int>(BlendFactor::OneMinusSrcAlpha) ? static_cast<BlendFactor>(c) : fallback;
}
}  // namespace

const MaterialState& Material::state() const {
  // The versions start out different (0 and 1), so the first call always resolves. The returned
  // reference is to the cache itself, whose contents change at the next rebuild.
  if (_stateVersion == _version) return _state;
  static const int src = Shader::PropertyToID("_SrcBlend"), dst = Shader::PropertyToID("_DstBlend"),
                   zwrite = Shader::PropertyToID("_ZWrite"), cull = Shader::PropertyToID("_Cull"),
                   cutoff = Shader::PropertyToID("_Cutoff"), st = Shader::PropertyToID("_MainTex_ST"),
                   emission = Shader::PropertyToID("_EmissionColor"), gloss = Shader::PropertyToID("_Glossiness"),
                   centre = Shader::PropertyToID("_Center"), direction = Shader::PropertyToID("_Direction"),
                   power = Shader::PropertyToID("_Power"), offset = Shader::PropertyToID("_Offset");
  MaterialState s;
  s.kind = _shader->kind();
  s.bend = _shader->bend();
  s.color = color();
  s.mainTexture = mainTexture();
  // Texture 0, the built-in white one, counts as having no texture.
  s.hasMainTexture = s.mainTexture != 0;
  // Without this check a missing property would read as all zeros and scale the texture
  // coordinates to nothing; the struct's default of scale 1 stays instead.
  if (Find(st)) s.mainTextureST = GetVector(st);
  s.emission = IsKeywordEnabled("_EMISSION") ? GetColor(emission) : Color::black();
  s.glossiness = GetFloat(gloss);
  s.srcBlend = ToBlendFactor(GetFloat(src), BlendFactor::One);
  s.dstBlend = ToBlendFactor(GetFloat(dst), BlendFactor::Zero);
  s.zWrite = GetFloat(zwrite) >= 0.5f;
  int c = Mathf::RoundToInt(GetFloat(cull));
  // Codes other than 0 and 1 fall back to culling back faces.
  s.cull = c == 0 ? CullMode::Off : (c == 1 ? CullMode::Front : CullMode::Back);
  s.alphaTest = IsKeywordEnabled("_ALPHATEST_ON");
  s.cutoff = GetFloat(cutoff);
  s.alphaBlend = IsKeywordEnabled("_ALPHABLEND_ON");
  s.premultiply = IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
  s.queue = renderQueue();
  s.center = GetVector(centre);
  s.direction = GetVector(direction);
  s.power = GetFloat(power);
  s.offset = GetFloat(offset);
  _state = s;
  // Recorded last, so the cache counts as current only once it is filled.
  _stateVersion = _version;
  return _state;
}

}  // namespace engine
