#pragma once
// Layers: the 32 collision layers by number and by name. LayerMask: a set of layers, as the
// collision matrix and the queries take them.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

struct LayerMask {
  std::uint32_t value = 0;

  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Nothing() { return {0}; }
  // The mask of one layer; empty for a number outside 0 to 31.
  static constexpr LayerMask Of(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask{1u << layer} : LayerMask{};
  }
  // The mask of the named layers; a name no layer carries adds nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  // -1 when no layer carries the name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);

  constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }
  constexpr LayerMask operator|(LayerMask other) const { return {value | other.value}; }
  constexpr LayerMask operator&(LayerMask other) const { return {value & other.value}; }
  constexpr LayerMask operator~() const { return {~value}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

class Layers {
 public:
  static constexpr int kCount = 32;
  // The layers every scene has.
  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;

  // The game names the layers it uses once, at start-up; an empty name unnames a layer.
  static void SetName(int layer, std::string name);
  // Empty for an unnamed layer or a number outside 0 to 31.
  static const std::string& Name(int layer);
};

}  // namespace platform
