#include "arenas/hex_sink_cue.h"

#include "arenas/hex.h"
#include "arenas/hexa_manager.h"
#include "core/fx_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

using namespace platform;

void HexSinkCue::LateUpdate() {
  cued_.resize(tiles.size(), false);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    Hex* hex = tiles[i].get();
    if (!hex || !hex->isDisappearing) {
      cued_[i] = false;
      continue;
    }
    const Transform* root = hex->transform().parent();
    // Waiting leaves the root at its resting scale; the first step of the sinking moves it.
    if (cued_[i] || !root || root->localScale() == hex->baseScale) continue;
    cued_[i] = true;
    if (sinkFX && FXManager::instance)
      FXManager::instance->SpawnFX(hex->transform(), Vector3::zero(), sinkFX);
    const double now = Time::time();
    if (HexaManager::Instance && now - lastSound_ >= soundGap) {
      lastSound_ = now;
      HexaManager::Instance->PlayDissapearSfx();
    }
  }
}
