#pragma once
// Switching a material between the standard blend modes. The mode is kept on the material as
// the named properties and keywords the renderer reads ("_Mode", "_SrcBlend", "_DstBlend",
// "_ZWrite", "_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON") and its render queue, so
// a material saved or copied keeps its mode:
//
//   mode         _Mode  src    dst                   _ZWrite  keyword on            queue
//   Opaque       0      one    zero                  1        none                  the shader's
//   Cutout       1      one    zero                  1        _ALPHATEST_ON         2450
//   Fade         2      src a  one minus src alpha   0        _ALPHABLEND_ON        3000
//   Transparent  3      one    one minus src alpha   0        _ALPHAPREMULTIPLY_ON  3000
//
// The other two keywords are switched off. Fade fades the whole surface, highlights included;
// Transparent keeps highlights on a see-through surface (glass).

namespace engine {
class Material;
}

namespace Template {

enum class BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

namespace ShaderExtensionMethods {

// Any value outside the enumeration changes nothing.
void ChangeRenderMode(engine::Material& material, BlendMode blendMode);

}  // namespace ShaderExtensionMethods
}  // namespace Template
