#pragma once
// A small sinking floor for the bot brains' tests: the round's hub, hexagon tiles (a root at the
// water line with a child carrying Hex, a box collider on the tile layer and a renderer) and a bot
// body with a feet point, built in a harness with real physics.

#include <memory>

#include "arenas/hex.h"
#include "characters/controls.h"
#include "core/events_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/hex_floor.h"

namespace brain_floor {

inline constexpr platform::LayerMask kTiles = platform::LayerMask::Of(scenes::kHexLayer);
// Tile tops and the bot's feet meet at this height.
inline constexpr float kFloorTop = 4;

// A tile whose collider box reaches from the floor's top down by `height`, centred over (x, z);
// returns the object carrying the collider. `withHex` false gives a plain collider on the layer.
inline platform::GameObject& AddTile(platform::Engine& engine, float x, float z, float height = 1,
                                     bool withHex = true) {
  using namespace platform;
  GameObject& root = engine.CreateGameObject("tile");
  root.transform().SetPosition({x, 0, z});
  GameObject& top = engine.CreateGameObject("tile top");
  top.transform().SetParent(&root.transform(), false);
  top.transform().SetLocalPosition({0, kFloorTop - height / 2, 0});
  top.SetTag("Hex");
  top.SetLayer(scenes::kHexLayer);
  top.AddComponent<BoxCollider>().SetSize({1.6f, height, 1.6f});
  top.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<Material>("tile"));
  if (withHex) top.AddComponent<Hex>();
  return top;
}

// The round's hub, which the brains and the tiles subscribe to at their start.
inline EventsManager& AddHub(platform::Engine& engine) {
  return engine.CreateGameObject("EventsManager").AddComponent<EventsManager>();
}

// A bot body standing on the floor at (x, z), turned by `yaw`, with its feet point on the floor.
// It has no rigid body: it moves only as its body and brain move it.
inline platform::GameObject& AddBot(platform::Engine& engine, float x, float z, float yaw = 0,
                                    float speed = 0) {
  using namespace platform;
  GameObject& bot = engine.CreateGameObject("bot");
  bot.SetTag("Bot");
  bot.transform().SetPosition({x, kFloorTop + 1, z});
  bot.transform().SetRotation(Quaternion::Euler({0, yaw, 0}));
  GameObject& feet = engine.CreateGameObject("feet");
  feet.transform().SetParent(&bot.transform(), false);
  feet.transform().SetLocalPosition({0, -1, 0});
  auto& body = bot.AddComponent<Controls>();
  body.speed = speed;
  body.origin = feet.transform();
  return bot;
}

inline platform::Transform& Feet(const platform::GameObject& bot) {
  return *bot.transform().Find("feet");
}

}  // namespace brain_floor
