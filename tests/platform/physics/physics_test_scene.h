#pragma once
// Small scene pieces shared by the physics suites: a floor, bodies, and a behaviour that writes
// down every contact message it gets.

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/testing/harness.h"

namespace physics_test {

using namespace platform;

// One fixed step of 0.02 s per frame.
inline platform::testing::HarnessOptions OneStepPerFrame() {
  platform::testing::HarnessOptions options;
  options.frameSeconds = 0.02;
  return options;
}

// A static box whose top face is at y = top.
inline GameObject& Floor(Engine& engine, float top = 0.0f, Vector3 size = {20.0f, 1.0f, 20.0f}) {
  GameObject& floor = engine.CreateGameObject("floor");
  floor.transform().SetPosition({0.0f, top - size.y * 0.5f, 0.0f});
  floor.AddComponent<BoxCollider>().SetSize(size);
  return floor;
}

inline GameObject& Ball(Engine& engine, Vector3 at, float radius = 0.5f, std::string name = "ball") {
  GameObject& ball = engine.CreateGameObject(std::move(name));
  ball.transform().SetPosition(at);
  ball.AddComponent<SphereCollider>().SetRadius(radius);
  ball.AddComponent<Rigidbody>();
  return ball;
}

inline GameObject& Character(Engine& engine, Vector3 feet, std::string name = "character") {
  GameObject& character = engine.CreateGameObject(std::move(name));
  character.transform().SetPosition(feet);
  auto& controller = character.AddComponent<CharacterController>();
  controller.SetCenter({0.0f, 1.0f, 0.0f});  // the object's origin at the feet
  return character;
}

// Writes "Enter:other", "Stay:other", "Exit:other" (collisions) or "TriggerEnter:other"... with the
// frame count at which it came.
class ContactLog : public Behaviour {
 public:
  struct Entry {
    std::string what;
    std::int64_t frame;
  };
  std::vector<Entry> entries;
  std::vector<Collision> collisions;

  int Count(const std::string& what) const {
    int n = 0;
    for (const Entry& e : entries) n += e.what == what ? 1 : 0;
    return n;
  }
  void Clear() {
    entries.clear();
    collisions.clear();
  }

  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter:", other); }
  void OnTriggerStay(Collider& other) override { Note("TriggerStay:", other); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit:", other); }
  void OnCollisionEnter(const Collision& c) override {
    Note("Enter:", *c.collider);
    collisions.push_back(c);
  }
  void OnCollisionStay(const Collision& c) override { Note("Stay:", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Note("Exit:", *c.collider); }

 private:
  void Note(const char* what, Collider& other) {
    entries.push_back({what + other.gameObject().name(), engine().timeState().frameCount});
  }
};

}  // namespace physics_test
