/*
 * Fetches the first child's material at start and latches a flag on the first Player or Bot
 * contact.
 */
#include "arenas/hex_proto.h"

#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

void HexProto::Start() {
  // GetChild(0) needs a child; without one mat stays null.
  if (transform().childCount() == 0) return;
  if (auto* renderer = transform().GetChild(0).gameObject().GetComponent<MeshRenderer>())
    mat = renderer->material();
}

void HexProto::OnTriggerEnter(Collider& other) {
  // Nothing here clears the flag, so later entries stop at this line.
  if (isDissapearing) return;
  if (!other.gameObject().CompareTag("Player") && !other.gameObject().CompareTag("Bot")) return;
  Debug::Log("Triggered!");
  isDissapearing = true;
}
