// The crown chase's capsule body: it moves from its first physics step, hops when it leaves the
// ground without a sound, and below its death height it is out once, telling its crown logic.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arenas/crown_field.h"
#include "bots/ai_hexa.h"
#include "platform/core/scene_api.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using namespace crown_field;

namespace {

// The round with three bots far apart and the player; `who` (0: the player, 1: a bot) is put at
// height `y`, and with `capsule` its body is handed its capsule and falls from there.
struct DeathField {
  Harness harness;
  Round round;
  std::vector<CatchCrown*> members;

  DeathField(int who, float y, bool capsule) {
    harness.RegisterScene(0, [&](Engine& engine) {
      round = AddRound(engine);
      GameObject& crown = AddCrown(engine);
      for (int i = 0; i < 4; ++i) {
        CatchCrown& m = AddParticipant(engine, i == 0 ? "Player" : "Bot", {10.0f * i, 0, 0}, &crown);
        if (i > 0) m.gameObject().AddComponent<AIHexa>();
        members.push_back(&m);
      }
      CatchCrown& falling = *members[static_cast<std::size_t>(who)];
      falling.transform().SetPosition({falling.transform().position().x, y, 0});
      if (capsule) {
        auto& body = *falling.GetComponent<HexaPlayerController>();
        body.characterController = falling.GetComponent<CharacterController>();
      }
    });
    harness.LoadScene(0);
  }
};

TEST(HexaBodyDeath, BelowMinus52TheCharacterIsOutOnceAndItsCrownLogicIsTold) {
  struct Case {
    const char* name;
    int who;
    float y;
    bool capsule;
    bool out;
  };
  const Case cases[] = {
      {"a bot at exactly -52", 1, -52, false, false},
      {"a bot at -52.01", 1, -52.01f, false, true},
      {"the player at exactly -52", 0, -52, false, false},
      {"the player at -52.01", 0, -52.01f, false, true},
      {"a bot falling through -52", 1, -51.8f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeathField field(c.who, c.y, c.capsule);
    field.harness.StepSeconds(3);
    CatchCrown& falling = *field.members[static_cast<std::size_t>(c.who)];
    const HexaPlayerController& body = *falling.GetComponent<HexaPlayerController>();
    EXPECT_EQ(body.isDied, c.out);
    EXPECT_EQ(falling.gameObject().activeSelf(), !c.out);
    const bool botOut = c.out && c.who != 0;
    EXPECT_EQ(field.round.manager->botCounter, botOut ? 2 : 3) << "one bot fewer, once";
    EXPECT_EQ(field.round.manager->decided(), c.out && c.who == 0);
    if (c.out && c.who == 0) {
      EXPECT_FALSE(field.round.manager->won());
    }
  }
}

TEST(HexaBody, WalksFromItsFirstStepsAndHopsSilentlyOffAnEdgeBeforeFalling) {
  Harness harness;
  HexaPlayerController* body = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& floor = engine.CreateGameObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({4, 1, 4});
    GameObject& crown = AddCrown(engine);
    CatchCrown& player = AddParticipant(engine, "Player", {0, 1.2f, 0}, &crown);
    body = player.GetComponent<HexaPlayerController>();
    body->characterController = player.GetComponent<CharacterController>();
    body->speed = 100;  // a step moves by rate * step * step: 0.04 units
  });
  harness.LoadScene(0);
  harness.StepSeconds(0.6);
  ASSERT_TRUE(body->canMove) << "no start signal needed";
  ASSERT_TRUE(body->characterController->isGrounded());
  const float groundY = body->transform().position().y;

  body->Horizontal = 1;
  harness.StepSeconds(0.3);
  EXPECT_GT(body->transform().position().x, 0.3f);
  EXPECT_GT(body->transform().forward().x, 0.99f) << "faces the way it walks";

  float highest = groundY;
  bool fell = false;
  for (int frame = 0; frame < 240; ++frame) {
    harness.Step();
    highest = std::max(highest, body->transform().position().y);
    fell = fell || body->isFalling;
  }
  EXPECT_GT(highest, groundY + 0.5f) << "the hop off the edge";
  EXPECT_TRUE(fell);
  EXPECT_LT(body->transform().position().y, groundY - 1);
  EXPECT_TRUE(harness.PlayedClips().empty());
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
