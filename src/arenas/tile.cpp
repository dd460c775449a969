/*
 * Handles a tile's colour, its answer to being stepped on and its hint shake. The path flag has to
 * be settled before StartShake, which reads it once to decide whether the endless shake loop
 * begins.
 */
#include "arenas/tile.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

void Tile::OnEnable() {
  renderer = GetComponent<MeshRenderer>();
}

void Tile::SetColor(Color color) {
  // The tile's own copy of its top material: every tile has its colour.
  if (renderer) renderer->material()->SetColor(color);
}

void Tile::TileTouched() {
  Debug::Log("Player on tile!");
  if (isTileOnPath) {
    SetColor(safeTile);
    isSafe = true;
  } else {
    gameObject().SetActive(false);
  }
}

void Tile::RandomizeTileColor() {
  if (colors.empty()) return;
  SetColor(colors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(colors.size())))]);
}

void Tile::StartShake() {
  if (isTileOnPath) return;
  // A whole number of seconds from 15 to 44.
  StartCoroutine(ShakeDelay(Random::Range(15, 45)));
}

// The first shake comes at once, and the delay drawn by StartShake then separates the starts. At
// 15 s or more it far outlasts a shake of at most 0.25 s, so two from this loop do not overlap.
Routine Tile::ShakeDelay(double delay) {
  while (true) {
    Debug::Log("Triggered");
    // Drawn in this order: the length, then the reach.
    const float dur = Random::Range(0.15f, 0.25f);
    const float mag = Random::Range(0.1f, 0.15f);
    StartCoroutine(Shake(dur, mag));
    co_await WaitForSeconds{delay};
  }
}

Routine Tile::Shake(float dur, float mag) {
  const Vector3 p = transform().localPosition();
  float elapsed = 0;
  while (elapsed < dur) {
    tileShaked = true;
    const float u = Random::Range(-1.0f, 1.0f);
    const float v = Random::Range(-1.0f, 1.0f);
    // Each offset is taken from the resting position p, so the jitter cannot add up to a drift;
    // the height stays put.
    transform().SetLocalPosition({p.x + u * mag, p.y, p.z + v * mag});
    elapsed += Time::deltaTime();
    co_await NextFrame{};
  }
  tileShaked = false;
  transform().SetLocalPosition(p);
}
