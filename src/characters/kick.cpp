#include "characters/kick.h"

#include "characters/player_controller.h"
#include "core/fall_tracker.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

using namespace platform;

namespace {
// The coin shower over a kicked bot goes this long after it appeared.
constexpr double kMoneyEffectSeconds = 1.5;
}  // namespace

void Kick::OnMessage(std::string_view method) {
  if (method == "KickPlayers") KickPlayers();
}

void Kick::KickPlayers() {
  for (Ref<Collider>& entry : tempObjs) {
    Collider* other = entry.get();
    if (!other || !other->CompareTag("Bot")) continue;
    const Vector3 botPosition = other->transform().position();
    if (auto* body = other->gameObject().GetComponent<PlayerController>()) {
      body->AddImpact(botPosition - transform().position(), force);
      FallTracker::NoteStrike(body->gameObject());
    }
    if (moneyParticle) {
      GameObject& money = Instantiate(moneyParticle, botPosition + offset, Quaternion::identity());
      Destroy(money, kMoneyEffectSeconds);
    }
  }
  // Emptied but kept at its length, so that a second call for the same strike pushes nobody.
  for (Ref<Collider>& entry : tempObjs) entry.Reset();
}
