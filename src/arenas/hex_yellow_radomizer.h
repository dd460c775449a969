#pragma once
// Hex_Yellow_Radomizer (the design's spelling): a decorative tile that shows one of its first four
// meshes, drawn at start and on every HexRandomizer call.

#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace platform {
class Mesh;
}

class Hex_Yellow_Radomizer : public platform::Behaviour {
 public:
  std::vector<std::shared_ptr<platform::Mesh>> Hex_Yellow;  // at least four

  void Start() override;
  void HexRandomizer();
};
