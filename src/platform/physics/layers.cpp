/*
 * Keeps one process-wide table of layer names, built on first use, and searches it to turn names
 * into numbers and masks.
 */
#include "platform/physics/layers.h"

#include <array>

namespace platform {

namespace {
std::array<std::string, Layers::kCount>& Table() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[Layers::Default] = "Default";
    n[Layers::TransparentFX] = "TransparentFX";
    n[Layers::IgnoreRaycast] = "Ignore Raycast";
    n[Layers::Water] = "Water";
    n[Layers::UI] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

void Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  Table()[static_cast<std::size_t>(layer)] = std::move(name);
}

const std::string& Layers::Name(int layer) {
  static const std::string none;
  if (layer < 0 || layer >= kCount) return none;
  return Table()[static_cast<std::size_t>(layer)];
}

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
  // layer 3 at the start.
  if (name.empty()) return -1;
  // When two layers share a name, the lower number wins.
  for (int i = 0; i < Layers::kCount; ++i) {
    if (Layers::Name(i) == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return Layers::Name(layer);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  // Water and UI give 16 | 32 = 48; an unknown name gives -1, whose mask is empty.
  for (std::string_view name : names) mask = mask | Of(NameToLayer(name));
  return mask;
}

}  // namespace platform
