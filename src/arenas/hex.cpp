/*
 * Drives one tile through sinking and regrowth. Contact during a running round starts Disappear,
 * which flattens the parent and then starts Appear to restore it. isDisappearing spans both
 * routines: it blocks a second cycle and keeps Update fading the colour.
 */
#include "arenas/hex.h"

#include <fmt/format.h>

#include "core/events_manager.h"
#include "core/listener.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

void Hex::Start() {
  Transform* root = transform().parent();
  if (!root) {
    Debug::LogError(
        fmt::format("Hex on \"{}\" has no parent object to scale; the tile stays put", gameObject().name()));
  } else {
    baseScale = root->localScale();
    // Only the height shrinks: a root scaled 2 high sinks to 0.05.
    targetScale = {baseScale.x, scaleSize * baseScale.y, baseScale.z};
  }
  renderer = GetComponent<MeshRenderer>();
  if (EventsManager::instance) {
    EventsManager::instance->OnGameStart.Subscribe(Listener::Of(this, &Hex::OnGameStarted));
    EventsManager::instance->OnWinGame.Subscribe(Listener::Of(this, &Hex::OnGameEnd));
  }
}

void Hex::Update() {
  if (!isDisappearing || !renderer) return;
  const std::shared_ptr<Material> material = renderer->material();
  // Blends from the current colour, so each frame closes lerpTime of the remaining gap: at 0.125,
  // two frames cover about 23 %.
  material->SetColor(Color::Lerp(material->color(), color, lerpTime));
}

void Hex::OnCollisionStay(const Collision& collision) {
  if (!gameStarted || isDisappearing || !collision.gameObject) return;
  if (!collision.gameObject->CompareTag("Player") && !collision.gameObject->CompareTag("Bot")) return;
  if (!renderer || !transform().parent()) return;
  // Saved before the fade begins, since Appear needs the resting colour.
  startColor = renderer->material()->color();
  StartCoroutine(Disappear());
}

void Hex::OnGameStarted() {
  gameStarted = true;
}

void Hex::OnGameEnd() {
  // Only new cycles are prevented; a tile already moving finishes its own.
  gameStarted = false;
}

Routine Hex::Disappear() {
  isDisappearing = true;
  co_await WaitForSeconds{1};
  // A tile that has lost its parent or renderer meanwhile has nothing left to animate.
  while (transform().parent() && renderer) {
    Transform& root = *transform().parent();
    // The exact comparison works because MoveTowards lands on the target instead of overshooting
    // it.
    if (root.localScale() == targetScale) {
      StartCoroutine(Appear());
      co_return;
    }
    root.SetLocalScale(Vector3::MoveTowards(root.localScale(), targetScale, speed * Time::deltaTime()));
    co_await NextFrame{};
  }
}

Routine Hex::Appear() {
  co_await WaitForSeconds{Random::Range(3.0f, 5.0f)};
  while (transform().parent() && renderer) {
    Transform& root = *transform().parent();
    if (root.localScale() == baseScale) {
      isDisappearing = false;
      co_return;
    }
    // Repeated on every growing frame because Update goes on fading the tile until isDisappearing
    // clears.
    renderer->material()->SetColor(startColor);
    root.SetLocalScale(Vector3::MoveTowards(root.localScale(), baseScale, speed * Time::deltaTime()));
    co_await NextFrame{};
  }
}
