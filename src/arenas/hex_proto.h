#pragma once
// HexProto: a stand-alone prototype of the tile trigger. A "Player" or "Bot" entering its trigger
// marks it once and logs "Triggered!"; nothing else reacts.

#include <memory>

#include "platform/core/component.h"

namespace platform {
class Collider;
class Material;
}  // namespace platform

class HexProto : public platform::Behaviour {
 public:
  bool isDissapearing = false;  // the design's spelling, kept on purpose
  std::shared_ptr<platform::Material> mat;

  void Start() override;
  void OnTriggerEnter(platform::Collider& other) override;
};
