#include "arenas/hex_yellow_radomizer.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

void Hex_Yellow_Radomizer::Start() {
  HexRandomizer();
}

void Hex_Yellow_Radomizer::HexRandomizer() {
  // One of the first four, whatever the list holds beyond them.
  const auto at = static_cast<std::size_t>(Random::Range(0, 4));
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || at >= Hex_Yellow.size()) return;
  filter->SetSharedMesh(Hex_Yellow[at]);
}
