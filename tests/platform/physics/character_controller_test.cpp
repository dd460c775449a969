// The character controller: standing, walking, walls, steps, slopes, ceilings, getting out of
// overlaps, and the contacts it makes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "physics_test_scene.h"
#include "platform/math/mathf.h"
#include "support/hex_prism.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using namespace physics_test;
using platform::testing::Harness;

namespace {

// A static box given by its centre, size and turn about Z (degrees).
GameObject& Block(Engine& engine, const char* name, Vector3 center, Vector3 size, float tiltZ = 0.0f) {
  // The tilt turns the box about its own centre, so callers must work out where a leaning box's
  // ends land. The size goes into the collider while the transform's scale stays as it was.
  GameObject& block = engine.CreateGameObject(name);
  block.transform().SetPosition(center);
  block.transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, tiltZ));
  block.AddComponent<BoxCollider>().SetSize(size);
  return block;
}

// Each test gets its own harness, and `character` stays null until Build has run, so Build has to
// come before Feet, Walk or any direct use of the controller.
class CharacterTest : public ::testing::Test {
 protected:
  // Builds the floor first, then the character with its feet at the origin, then whatever `extra`
  // adds. The callback outlives this call inside the harness, so `extra` is copied into it: a
  // captured reference would dangle, as the default argument and a converted lambda are
  // temporaries.
  void Build(const std::function<void(Engine&)>& extra = {}) {
    harness.RegisterScene(0, [&, extra](Engine& engine) {
      Floor(engine);
      character = Character(engine, {0.0f, 0.0f, 0.0f}).GetComponent<CharacterController>();
      if (extra) extra(engine);
    });
    harness.LoadScene(0);
  }
  Vector3 Feet() const { return character->transform().position(); }
  // Walks at `velocity` with gravity's pull, one Move per step, for `steps` steps.
  void Walk(Vector3 velocity, int steps) {
    for (int i = 0; i < steps; ++i) {
      // The downward part is a constant 2 m/s and never builds up: each step asks for 0.04 m down,
      // so a free fall here covers 2 m in 50 steps. The factor 0.02 is the step length in seconds
      // and turns speeds into distances.
      character->Move((velocity + Vector3{0.0f, -2.0f, 0.0f}) * 0.02f);
      harness.Step();
    }
  }

  Harness harness{OneStepPerFrame()};
  CharacterController* character = nullptr;
};

TEST_F(CharacterTest, StandsOnTheFloorWithinItsSkinAndIsGrounded) {
  Build();
  character->transform().SetPosition({0.0f, 0.5f, 0.0f});
  // Half a metre at 0.04 m a step takes about 13 steps, so 30 leave enough over for the character
  // to settle and press on the floor.
  Walk(Vector3::zero(), 30);
  EXPECT_TRUE(character->isGrounded());
  EXPECT_GE(Feet().y, 0.0f);
  EXPECT_LE(Feet().y, character->skinWidth() + 1e-3f);

  // No step follows this Move: the grounded state has to be renewed by Move itself. The 0.03
  // tolerance below takes in the small height at which the character stood before.
  character->Move({0.0f, 1.0f, 0.0f});
  EXPECT_FALSE(character->isGrounded());
  EXPECT_NEAR(Feet().y, 1.0f, 0.03f);
}

TEST_F(CharacterTest, WalksOnFlatGroundAtTheSpeedAsked) {
  Build();
  // 50 steps of 3 m/s * 0.02 s make 0.06 m each, 3 m in all. Any friction from the floor or loss
  // from the downward pull would show in x.
  Walk({3.0f, 0.0f, 0.0f}, 50);
  EXPECT_NEAR(Feet().x, 3.0f, 1e-3f);
  EXPECT_TRUE(character->isGrounded());
  EXPECT_NEAR(character->velocity().x, 3.0f, 1e-3f);
  EXPECT_LE(Feet().y, character->skinWidth() + 1e-3f) << "the step-up is given back";
}

TEST_F(CharacterTest, StopsAtAWallAndSlidesAlongIt) {
  // The wall's near face is at x = 2 - 0.5 = 1.5, and it runs from z = -5 to 5, so a slide of 2 m
  // does not reach its end.
  Build([](Engine& engine) { Block(engine, "wall", {2.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 10.0f}); });
  // Both axes ask for 50 * 0.04 = 2 m. The wall cuts x short at about 1 m, while z must still
  // cover the full 2 m.
  Walk({2.0f, 0.0f, 2.0f}, 50);
  EXPECT_NEAR(Feet().x, 1.5f - 0.5f - character->skinWidth(), 0.01f) << "its radius and skin from the wall";
  EXPECT_NEAR(Feet().z, 2.0f, 0.05f) << "the part of the move along the wall is kept";
  // One more Move straight into the wall, so that the flags read next come from a push sideways
  // with no downward part.
  character->Move({0.1f, 0.0f, 0.0f});
  EXPECT_TRUE(HasFlag(character->collisionFlags(), CollisionFlags::Sides));
}

// One ledge height and whether the character must get onto it. The two cases hold as long as the
// character's step offset lies between 0.2 and 0.6 m.
struct LedgeCase {
  const char* name;
  float height;
  bool climbs;
};

class Ledges : public CharacterTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(Ledges, AreClimbedUpToTheStepOffset) {
  const LedgeCase& c = GetParam();
  Build([&](Engine& engine) {
    // Centred at half its height, the ledge stands on the floor with its top at `height`. It
    // reaches from x = 2 to x = 4, and 100 steps of 0.04 m cover 4 m at most, so a climber does
    // not walk off the far side.
    Block(engine, "ledge", {3.0f, c.height * 0.5f, 0.0f}, {2.0f, c.height, 4.0f});
  });
  Walk({2.0f, 0.0f, 0.0f}, 100);
  if (c.climbs) {
    EXPECT_GT(Feet().x, 3.0f);
    EXPECT_NEAR(Feet().y, c.height, 0.03f);
    EXPECT_TRUE(character->isGrounded());
  } else {
    // A character that is held back stops with its centre at least one radius before the ledge's
    // face at x = 2, and must not have been lifted onto the edge either.
    EXPECT_LT(Feet().x, 2.0f - 0.5f);
    EXPECT_LT(Feet().y, 0.03f);
  }
}

// The empty prefix leaves the suite's name bare. The last argument names each case, and GoogleTest
// needs those names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, Ledges,
                         ::testing::Values(LedgeCase{"Curb", 0.2f, true}, LedgeCase{"Knee", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One ramp angle and whether it can be walked. The pair holds for any slope limit between 30 and
// 65 degrees.
struct SlopeCase {
  const char* name;
  float degrees;
  bool climbs;
};

class Slopes : public CharacterTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(Slopes, AreWalkableUpToTheSlopeLimit) {
  const SlopeCase& c = GetParam();
  // A long plank leaning from the floor at x = 1 upwards towards +X.
  Build([&](Engine& engine) {
    const float a = c.degrees * Mathf::Deg2Rad;
    const float length = 8.0f;
    // The centre lies half a length up the slope from the foot at x = 1. For 30 degrees that is x
    // = 1 + 0.866 * 4 = 4.46 and y = 2 - 0.05 = 1.95. Lowering it by half the thickness keeps the
    // top face's lower edge just under the floor, so no lip is left to be climbed as a step.
    Block(engine, "ramp", {1.0f + std::cos(a) * length * 0.5f, std::sin(a) * length * 0.5f - 0.05f, 0.0f},
          {length, 0.1f, 4.0f}, c.degrees);
  });
  Walk({2.0f, 0.0f, 0.0f}, 100);
  if (c.climbs) {
    // At 30 degrees a height of 1 m is reached about 1.7 m past the foot, well within the 4 m
    // asked for.
    EXPECT_GT(Feet().y, 1.0f);
    EXPECT_TRUE(character->isGrounded());
  } else {
    // A ramp over the limit may let the character touch its foot and rise a little, but not gain
    // height by pushing on.
    EXPECT_LT(Feet().y, 0.5f);
    EXPECT_LT(Feet().x, 1.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(, Slopes,
                         ::testing::Values(SlopeCase{"Gentle", 30.0f, true},
                                           SlopeCase{"Steep", 65.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, AJumpStopsUnderACeiling) {
  Build([](Engine& engine) { Block(engine, "ceiling", {0.0f, 3.0f, 0.0f}, {4.0f, 0.2f, 4.0f}); });
  // The whole move would put the head at y = 4, but the slab's underside is at 3 - 0.1 = 2.9. The
  // move therefore has to end partway, with the feet near 0.9 less the skin.
  const CollisionFlags flags = character->Move({0.0f, 2.0f, 0.0f});
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
  EXPECT_NEAR(Feet().y + 2.0f, 2.9f - character->skinWidth(), 0.01f);
}

TEST_F(CharacterTest, GetsOutOfABoxItWasPlacedInside) {
  // The crate covers x = 0.3 to 1.3 and the capsule, of radius 0.5, reaches x = 0.5, so they
  // overlap by 0.2 m. The shortest way out is towards -X.
  Build([](Engine& engine) { Block(engine, "crate", {0.8f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f}); });
  // A Move of zero length must still resolve the overlap; no step is run before the position is
  // read.
  character->Move(Vector3::zero());
  EXPECT_LE(Feet().x, 0.3f - 0.5f + 1e-3f) << "pushed out of the crate's side";
  // The probe is a little thinner than the capsule and floats 0.01 m clear of the floor, so the
  // one collider it finds is the character's own. A second hit would mean that the crate still
  // overlaps.
  EXPECT_TRUE(Physics::OverlapSphere({Feet().x, 1.0f, 0.0f}, 0.49f, LayerMask::Everything()).size() == 1);
}

TEST_F(CharacterTest, TouchesAreToldAsCollisionsAndTriggers) {
  ContactLog* characterLog = nullptr;
  ContactLog* zoneLog = nullptr;
  Build([&](Engine& engine) {
    GameObject& zone = Block(engine, "zone", {3.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 2.0f});
    // As a trigger the zone blocks nothing, and the character walks on through it to the wall.
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    zoneLog = &zone.AddComponent<ContactLog>();
    Block(engine, "wall", {6.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 4.0f});
  });
  characterLog = &character->gameObject().AddComponent<ContactLog>();
  // 150 steps ask for 6 m. The zone is touched from feet x = 2 to 4, and the wall's face at 5.5
  // stops the feet near x = 5 after some 125 steps. About 25 steps of pressing remain, enough for
  // the more than 10 stays expected below.
  Walk({2.0f, 0.0f, 0.0f}, 150);
  EXPECT_EQ(characterLog->Count("Enter:floor"), 1) << "walking keeps the floor contact unbroken";
  EXPECT_EQ(characterLog->Count("Exit:floor"), 0);
  EXPECT_EQ(characterLog->Count("TriggerEnter:zone"), 1);
  EXPECT_EQ(characterLog->Count("TriggerExit:zone"), 1);
  EXPECT_EQ(zoneLog->Count("TriggerEnter:character"), 1);
  EXPECT_EQ(characterLog->Count("Enter:wall"), 1);
  EXPECT_GT(characterLog->Count("Stay:wall"), 10) << "pressing on against the wall";
}

TEST_F(CharacterTest, IsASolidObstacleForRigidBodies) {
  GameObject* ball = nullptr;
  Build([&](Engine& engine) {
    ball = &Ball(engine, {3.0f, 0.5f, 0.0f}, 0.25f);
    ball->GetComponent<Rigidbody>()->SetVelocity({-4.0f, 0.0f, 0.0f});
  });
  // With nothing in its way the ball would cover up to 4.8 m in these 60 steps and pass the
  // character. Walking at zero speed still presses the character down each step.
  Walk(Vector3::zero(), 60);
  // On the floor the ball's centre is 0.25 m lower than the centre of the capsule's bottom sphere,
  // so they touch at sqrt(0.75 * 0.75 - 0.25 * 0.25) = 0.707 m apart in x, not 0.75. The 0.05
  // leaves room for that.
  EXPECT_GE(ball->transform().position().x, 0.5f + 0.25f - 0.05f) << "stopped by the capsule";
  EXPECT_NEAR(Feet().x, 0.0f, 1e-4f) << "the character is moved by its own Move only";
}

}  // namespace

namespace {

struct GroundingCase {
  const char* name;
  Vector3 blockCenter;  // the one thing the character touches, 5 m above the floor
  Vector3 blockSize;
  Vector3 motion;       // per step, gravity included
  // The flag that the last Move must return; the character is expected to be grounded exactly when
  // it is Below.
  CollisionFlags touched;
};

class Grounding : public CharacterTest, public ::testing::WithParamInterface<GroundingCase> {};

TEST_P(Grounding, IsReportedOnlyForATouchBelow) {
  const GroundingCase& c = GetParam();
  Build([&](Engine& engine) { Block(engine, "block", c.blockCenter, c.blockSize); });
  character->transform().SetPosition({0.0f, 5.0f, 0.0f});
  CollisionFlags flags = CollisionFlags::None;
  // The flags are overwritten by each Move, so the touch must still be there at the twentieth. The
  // wall and the ceiling are both 0.5 m away at 0.1 m a step and are met after about five; the
  // remaining moves press on.
  for (int i = 0; i < 20; ++i) {
    flags = character->Move(c.motion);
    harness.Step();
  }
  EXPECT_TRUE(HasFlag(flags, c.touched));
  EXPECT_EQ(character->isGrounded(), c.touched == CollisionFlags::Below);
}

INSTANTIATE_TEST_SUITE_P(
    , Grounding,
    ::testing::Values(
        // A ledge under its feet.
        GroundingCase{"Ledge", {0.0f, 4.5f, 0.0f}, {4.0f, 1.0f, 4.0f}, {0.0f, -0.04f, 0.0f}, CollisionFlags::Below},
        // Pressed sideways against a wall in mid-air, moving level.
        GroundingCase{"Wall", {1.5f, 6.0f, 0.0f}, {1.0f, 6.0f, 4.0f}, {0.1f, 0.0f, 0.0f}, CollisionFlags::Sides},
        // Rising into a ceiling.
        GroundingCase{"Ceiling", {0.0f, 7.6f, 0.0f}, {4.0f, 0.2f, 4.0f}, {0.0f, 0.1f, 0.0f}, CollisionFlags::Above}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, WalksOffAnEdgeAndFalls) {
  // A platform 2 m high whose edge is at x = 1; the floor below catches the character.
  Build([](Engine& engine) { Block(engine, "platform", {-2.0f, 1.0f, 0.0f}, {6.0f, 2.0f, 4.0f}); });
  character->transform().SetPosition({0.0f, 2.0f, 0.0f});
  // Lets the character settle on the platform before the walk, so that the check in the first loop
  // round does not depend on the starting height.
  Walk(Vector3::zero(), 5);
  ASSERT_TRUE(character->isGrounded());
  bool fellAfterTheEdge = false;
  for (int i = 0; i < 60; ++i) {
    Walk({2.0f, 0.0f, 0.0f}, 1);
    // Nothing is asked while the centre is between x = 1 and 1.5: there the capsule's round
    // underside may still rest on the edge or be sliding off it.
    if (Feet().x < 1.0f) {
      EXPECT_TRUE(character->isGrounded()) << "still on the platform at x = " << Feet().x;
    } else if (Feet().x > 1.0f + character->radius() && Feet().y < 1.9f) {
      // Remembers whether any step past the edge and below the top was ungrounded. A character
      // that snapped down to the floor would stay grounded throughout and leave this false.
      fellAfterTheEdge = fellAfterTheEdge || !character->isGrounded();
    }
  }
  EXPECT_TRUE(fellAfterTheEdge) << "left the platform without a step in the air";
  // 60 steps at 0.04 m make 2.4 m, more than the platform's 2 m, so the fall ends within them
  // wherever the walk left off.
  Walk(Vector3::zero(), 60);
  EXPECT_TRUE(character->isGrounded());
  EXPECT_LE(Feet().y, character->skinWidth() + 1e-3f) << "landed on the floor";
}

using testing_support::HexPrism;

TEST(CharacterOnATile, GoesDownWithATileWhoseParentShrinks) {
  Harness harness(OneStepPerFrame());
  Transform* row = nullptr;
  CharacterController* character = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    // The tile hangs 1 m above its parent: as the parent's height scale shrinks, the tile both
    // flattens and sinks towards it.
    GameObject& parent = engine.CreateGameObject("row");
    parent.transform().SetPosition({0.0f, -1.0f, 0.0f});
    row = &parent.transform();
    GameObject& tile = engine.CreateGameObject("tile");
    // The tile keeps its local values under the new parent, and its height above the row, 1 m, is
    // therefore multiplied by the row's scale.
    tile.transform().SetParent(row, false);
    tile.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    tile.AddComponent<MeshCollider>().SetPoints(HexPrism());
    character = Character(engine, {0.0f, 0.3f, 0.0f}).GetComponent<CharacterController>();
  });
  harness.LoadScene(0);
  auto fall = [&] {
    // Asks for 0.04 m down per frame, while the shrinking row lowers the tile's top by 0.005 * 1.2
    // = 0.006 m, so the character can keep up with it.
    character->Move({0.0f, -0.04f, 0.0f});
    harness.Step();
  };
  for (int i = 0; i < 10; ++i) fall();
  ASSERT_TRUE(character->isGrounded());
  for (int i = 0; i < 80; ++i) {
    // The scale is worked out from the frame number, so rounding does not add up: it goes from
    // 0.995 down to 0.6. It is set before the Move, which must already meet the tile where it now
    // is.
    row->SetLocalScale({1.0f, 1.0f - 0.005f * static_cast<float>(i + 1), 1.0f});
    fall();
    // In the row's space the tile's top is at 1.2, its 1 m offset plus 0.2. At scale 0.6 that
    // gives -1 + 0.72 + 0.01 = -0.27.
    const float top = -1.0f + 1.2f * row->localScale().y + 0.01f;  // the hull's margin
    ASSERT_TRUE(character->isGrounded()) << "frame " << i;
    ASSERT_NEAR(character->transform().position().y, top + character->skinWidth(), 0.03f) << "frame " << i;
  }
  EXPECT_LT(character->transform().position().y, -0.2f);
  EXPECT_NEAR(character->transform().position().x, 0.0f, 1e-4f) << "stays on the tile";
}

TEST(CharacterOnATile, StandingGivesACollisionStayEveryStepToBothSides) {
  Harness harness(OneStepPerFrame());
  CharacterController* character = nullptr;
  ContactLog* tileLog = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& tile = engine.CreateGameObject("tile");
    tile.AddComponent<MeshCollider>().SetPoints(HexPrism());
    tileLog = &tile.AddComponent<ContactLog>();
    // Starts 0.02 above the tile's top at 0.21, so that the very first step already counts as a
    // touch and the totals below come out exact.
    character = Character(engine, {0.0f, 0.21f + 0.02f, 0.0f}).GetComponent<CharacterController>();
  });
  harness.LoadScene(0);
  ContactLog* characterLog = &character->gameObject().AddComponent<ContactLog>();
  for (int i = 0; i < 50; ++i) {
    character->Move({0.0f, -0.04f, 0.0f});
    harness.Step();
  }
  ASSERT_TRUE(character->isGrounded());
  // Each log names the opposite side. Of the 50 steps the first gives the enter and the other 49 a
  // stay each.
  for (const auto& [log, other] : {std::pair{characterLog, "tile"}, std::pair{tileLog, "character"}}) {
    EXPECT_EQ(log->Count(std::string("Enter:") + other), 1) << other;
    EXPECT_EQ(log->Count(std::string("Stay:") + other), 49) << other;
    EXPECT_EQ(log->Count(std::string("Exit:") + other), 0) << other;
  }
}

struct TriggerReceiver {
  const char* name;
  bool zoneSide;  // the log on the zone rather than on the character
};

class CharacterThroughATrigger : public CharacterTest, public ::testing::WithParamInterface<TriggerReceiver> {};

TEST_P(CharacterThroughATrigger, GivesOneEnterAStayEveryStepInsideAndOneExit) {
  ContactLog* zoneLog = nullptr;
  Build([&](Engine& engine) {
    GameObject& zone = Block(engine, "zone", {3.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 2.0f});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    zoneLog = &zone.AddComponent<ContactLog>();
  });
  ContactLog* characterLog = &character->gameObject().AddComponent<ContactLog>();
  ContactLog& log = GetParam().zoneSide ? *zoneLog : *characterLog;
  const std::string other = GetParam().zoneSide ? "character" : "zone";
  Walk({2.0f, 0.0f, 0.0f}, 150);

  std::vector<std::string> triggers;
  std::vector<std::int64_t> stayFrames;
  std::int64_t enterFrame = -1;
  std::int64_t exitFrame = -1;
  for (const ContactLog::Entry& e : log.entries) {
    // The character's log also holds its collisions with the floor. Dropping whatever does not
    // begin with "Trigger" lets the first and last entries below be checked.
    if (e.what.rfind("Trigger", 0) != 0) continue;
    triggers.push_back(e.what);
    if (e.what == "TriggerEnter:" + other) enterFrame = e.frame;
    if (e.what == "TriggerExit:" + other) exitFrame = e.frame;
    if (e.what == "TriggerStay:" + other) stayFrames.push_back(e.frame);
  }
  EXPECT_EQ(log.Count("TriggerEnter:" + other), 1);
  EXPECT_EQ(log.Count("TriggerExit:" + other), 1);
  // Both frames start at -1, so this also fails when no exit came. Passing it proves that
  // `triggers` is not empty, which front() and back() below rely on.
  ASSERT_GT(exitFrame, enterFrame);
  // Inside from feet x = 2 to 4 at 0.04 a step: about fifty steps, one stay each after the enter.
  ASSERT_EQ(static_cast<std::int64_t>(stayFrames.size()), exitFrame - enterFrame - 1);
  EXPECT_NEAR(static_cast<double>(stayFrames.size()), 49.0, 2.0);
  // The right number of stays could still hide a gap and a double, so each one must fall on the
  // frame right after the one before.
  for (std::size_t i = 0; i < stayFrames.size(); ++i) {
    EXPECT_EQ(stayFrames[i], enterFrame + 1 + static_cast<std::int64_t>(i));
  }
  EXPECT_EQ(triggers.front(), "TriggerEnter:" + other);
  EXPECT_EQ(triggers.back(), "TriggerExit:" + other);
}

INSTANTIATE_TEST_SUITE_P(, CharacterThroughATrigger,
                         ::testing::Values(TriggerReceiver{"ToldToTheCharacter", false},
                                           TriggerReceiver{"ToldToTheZone", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
