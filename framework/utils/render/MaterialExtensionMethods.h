#pragma once

namespace engine {
class Material;
}

namespace Template::MaterialExtensionMethods {

// The material colour's ("_Color") alpha := alpha, or 0 when alpha is 0 or less; above 1 it is
// kept as given. The rest of the colour is kept.
void SetAlpha(engine::Material& material, float alpha);

}  // namespace Template::MaterialExtensionMethods
