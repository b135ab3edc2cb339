#pragma once
// Layers 0..31 and masks of them. Names are registered by the game; the first few are fixed.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  uint32_t value = 0xFFFFFFFFu;  // every layer

  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Nothing() { return {0u}; }
  static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? (1u << layer) : 0u}; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0; }
  constexpr LayerMask operator|(LayerMask o) const { return {value | o.value}; }
  constexpr bool operator==(const LayerMask&) const = default;

  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // A mask of the named layers; unknown names add nothing.
  template <class... Names>
  static LayerMask GetMask(Names... names) {
    LayerMask m = Nothing();
    ((m = m | Of(NameToLayer(names))), ...);
    return m;
  }
  static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
