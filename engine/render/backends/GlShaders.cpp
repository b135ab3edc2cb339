/*
 * Holds the GLSL ES 3.00 text of four programs: meshes, coloured textured vertices, lines and
 * depth only. Within a pair the vertex outputs and fragment inputs meet by name and type, so a
 * change to one string needs the same change in its partner or the program fails to link.
 * Attribute locations are fixed in the text, and the code that sets up vertex arrays has to use
 * the same numbers. The mesh fragment body alone carries no version line, so it cannot be compiled
 * by itself.
 */
#include "engine/render/backends/GlShaders.h"

namespace engine::gl {

// The bend moves the world position before anything is derived from it, so lighting, the shadow
// lookup and the screen position agree on where the vertex is. With bend 2, an offset of 10 and a
// power of 0.01, a vertex 30 units away horizontally has r = 20 and drops by 0.01 * 400 = 4. The
// version directive has to stay on the string's first line, or the shader is rejected.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform mat4 u_shadowVP;
uniform vec4 u_mainTexST;
uniform int u_bend;  // 0 none, 1 RoundMesh, 2 RoundMeshV2
uniform vec4 u_center;
uniform vec4 u_direction;
uniform float u_power;
uniform float u_offset;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_shadow;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  if (u_bend == 1) {
    // The world bends along the direction with the square of the distance from the centre.
    vec3 d = world.xyz - u_center.xyz;
    world.xyz += u_direction.xyz * (u_power * dot(d, d));
  } else if (u_bend == 2) {
    // Flat within the offset of the centre, then falling away like a planet's horizon.
    float r = max(length(world.xz - u_center.xz) - u_offset, 0.0);
    world.y -= u_power * r * r;
  }
  v_world = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
  v_shadow = u_shadowVP * world;
  gl_Position = u_viewProj * world;
}
)";

// Follows a "#version" line and the SOFT_SHADOWS (1: the 3x3 filter; 0: one tap) and
// ALPHA_TEST defines. Only the alpha-tested program can discard: a shader that may discard
// tests depth after shading on a CPU renderer, so every hidden pixel would be shaded too.
const char* const kMeshFragmentBody = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadow;
uniform sampler2D u_mainTex;
uniform sampler2DShadow u_shadowMap;
uniform vec4 u_color;
uniform int u_lit;
uniform float u_cutoff;
uniform int u_alphaBlend;
uniform int u_premultiply;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_emission;
uniform float u_glossiness;
uniform vec3 u_cameraPos;
uniform int u_shadows;  // 0 none, 1 hard, 2 soft
uniform float u_shadowStrength;
uniform float u_shadowTexel;
out vec4 o_color;

float Lit() {
  if (u_shadows == 0) return 1.0;
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) return 1.0;
  // The box is fitted to the casters; receivers behind them (the ground) lie past its far side.
  p.z = min(p.z, 1.0) - 0.0015;
  // One tap compares against 2x2 texels with linear filtering; the soft filter takes 3x3 such taps.
  float s;
#if SOFT_SHADOWS
  if (u_shadows == 1) {
    s = texture(u_shadowMap, p);
  } else {
    s = 0.0;
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x) s += texture(u_shadowMap, p + vec3(float(x), float(y), 0.0) * u_shadowTexel);
    s /= 9.0;
  }
#else
  s = texture(u_shadowMap, p);
#endif
  return mix(1.0, s, u_shadowStrength);
}

void main() {
  vec4 albedo = texture(u_mainTex, v_uv) * u_color;
#if ALPHA_TEST
  if (albedo.a < u_cutoff) discard;
#endif
  vec3 rgb = albedo.rgb;
  if (u_lit == 1) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -u_lightDir;
    float ndl = max(dot(n, l), 0.0);
    float lit = ndl > 0.0 ? Lit() : 1.0;
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(u_cameraPos - v_world);
    vec3 h = normalize(l + v);
    float specular = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, u_glossiness)) * u_glossiness * 0.35 * ndl;
    rgb = albedo.rgb * (ambient + u_lightColor * ndl * lit) + u_lightColor * specular * lit;
  }
  rgb += u_emission;
  if (u_premultiply == 1) rgb *= albedo.a;
  float a = (u_alphaBlend == 1 || u_premultiply == 1) ? albedo.a : 1.0;
  o_color = vec4(rgb, a);
}
)";

// Location 1 is the texture coordinate here but the normal in the mesh shader, so the two vertex
// layouts are not interchangeable.
const char* const kColoredVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// The order matters: the cutoff is compared with the final alpha, and only then is the colour
// multiplied by it. Alpha equal to the cutoff is kept. In mode 1 no texture is read: d is 0 at the
// middle of the quad and 1 halfway along an edge, so alpha is full up to 0.55, halved at 0.775 and
// zero from 1.0 out to the corners.
const char* const kColoredFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform vec4 u_color;
uniform int u_mode;  // 0 texture, 1 soft round spark
uniform int u_premultiply;
uniform int u_alphaTest;
uniform float u_cutoff;
out vec4 o_color;
void main() {
  vec4 c = v_color * u_color;
  if (u_mode == 1) {
    float d = length(v_uv - vec2(0.5)) * 2.0;
    c.a *= 1.0 - smoothstep(0.55, 1.0, d);
  } else {
    c *= texture(u_tex, v_uv);
  }
  if (u_alphaTest == 1 && c.a < u_cutoff) discard;
  if (u_premultiply == 1) c.rgb *= c.a;
  o_color = c;
}
)";

// Colour sits at location 1 with no texture coordinate before it. A line with different end
// colours shades smoothly between them.
const char* const kLineVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_mvp;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// Alpha goes out as it came in and is not multiplied into the colour, so blending has to expect
// straight alpha.
const char* const kLineFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Reads location 0 alone, so a mesh's vertex array can be drawn without its normals and
// coordinates.
const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * vec4(a_position, 1.0); }
)";

// The empty body is enough because depth is written by the fixed pipeline, but a program still
// needs a fragment stage to link.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

}  // namespace engine::gl
