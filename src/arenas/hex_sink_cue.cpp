#include "arenas/hex_sink_cue.h"

#include <algorithm>
#include <cmath>

#include "arenas/hex.h"
#include "arenas/hexa_manager.h"
#include "core/audio_manager.h"
#include "core/fx_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

namespace {
// The wait of a touched tile before it sinks; the wobble grows over it.
constexpr double kWaitSeconds = 1.0;
// Two frequencies that share no beat, so the wobble reads as a shiver and not as a swing.
constexpr double kShiverHzX = 11.0;
constexpr double kShiverHzZ = 13.0;
constexpr double kTwistHz = 7.0;
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

GameObject* HexSinkCue::ShakeLook(std::size_t i) const {
  return i < cues_.size() ? cues_[i].look.get() : nullptr;
}

void HexSinkCue::PlayWarning(double now) {
  if (!warningSfx) return;
  const double length = warningSfx->length();
  std::erase_if(warningStarts_, [&](double at) { return now - at >= length; });
  if (static_cast<int>(warningStarts_.size()) >= maxWarningSounds) return;
  warningStarts_.push_back(now);
  PlaySfx(warningSfx, warningVolume);
}

void HexSinkCue::BeginWarning(std::size_t i, Hex& hex, double now) {
  TileCue& cue = cues_[i];
  cue.phase = Phase::Waiting;
  cue.since = now;
  PlayWarning(now);
  MeshRenderer* body = hex.renderer.get();
  const auto* filter = hex.GetComponent<MeshFilter>();
  if (!body || !filter) return;
  if (!cue.look) {
    GameObject& look = gameObject().engine().CreateGameObject("Shake Look");
    look.transform().SetParent(&hex.transform(), false);
    look.AddComponent<MeshFilter>().SetSharedMesh(filter->sharedMesh());
    look.AddComponent<MeshRenderer>();
    cue.look = look;
  }
  auto* drawn = cue.look->GetComponent<MeshRenderer>();
  // The tile's own materials, so the look fades toward the warning colour with the tile.
  drawn->SetSharedMaterials(body->sharedMaterials());
  cue.look->transform().SetLocalPosition(Vector3::zero());
  cue.look->transform().SetLocalEulerAngles(Vector3::zero());
  cue.look->SetActive(true);
  body->SetEnabled(false);
}

void HexSinkCue::EndWarning(TileCue& cue, Hex& hex) {
  if (cue.look) {
    cue.look->transform().SetLocalPosition(Vector3::zero());
    cue.look->transform().SetLocalEulerAngles(Vector3::zero());
    cue.look->SetActive(false);
  }
  if (hex.renderer) hex.renderer->SetEnabled(true);
}

void HexSinkCue::LateUpdate() {
  cues_.resize(tiles.size());
  const double now = Time::time();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    Hex* hex = tiles[i].get();
    TileCue& cue = cues_[i];
    if (!hex || !hex->isDisappearing) {
      if (hex && cue.phase == Phase::Waiting) EndWarning(cue, *hex);
      cue.phase = Phase::Resting;
      continue;
    }
    const Transform* root = hex->transform().parent();
    if (!root) continue;
    // Waiting leaves the root at its resting scale; the first step of the sinking moves it.
    const bool sinking = root->localScale() != hex->baseScale;
    if (cue.phase == Phase::Resting) {
      if (sinking) {
        cue.phase = Phase::Going;  // a cycle under way before this cue looked: no warning now
      } else {
        BeginWarning(i, *hex, now);
      }
    }
    if (cue.phase == Phase::Waiting && !sinking) {
      if (cue.look) {
        const double t = now - cue.since;
        const float grow = static_cast<float>(std::clamp(t / kWaitSeconds, 0.0, 1.0));
        const float reach = shakeReach * (1.0f + 2.0f * grow) / 3.0f;
        cue.look->transform().SetLocalPosition({reach * static_cast<float>(std::sin(kTwoPi * kShiverHzX * t)), 0.0f,
                                                reach * static_cast<float>(std::cos(kTwoPi * kShiverHzZ * t))});
        cue.look->transform().SetLocalEulerAngles(
            {0.0f, shakeTwist * grow * static_cast<float>(std::sin(kTwoPi * kTwistHz * t)), 0.0f});
      }
      continue;
    }
    if (cue.phase != Phase::Waiting) continue;
    // The first frame of the sinking: the shake ends, the tile sounds and puffs.
    EndWarning(cue, *hex);
    cue.phase = Phase::Going;
    if (sinkFX && FXManager::instance)
      FXManager::instance->SpawnFX(hex->transform(), Vector3::zero(), sinkFX);
    if (HexaManager::Instance && now - lastSound_ >= soundGap) {
      lastSound_ = now;
      HexaManager::Instance->PlayDissapearSfx();
    }
  }
}
