// Contact messages: trigger and collision enter / stay / exit after each step, who receives them,
// which pairs are told, and contacts that end because a collider left the world.

#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_scene.h"
#include "platform/core/scene_api.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using namespace physics_test;
using platform::testing::Harness;

namespace {

TEST(TriggerMessages, EnterOnceStayEveryStepAndExitOnceOnBothSides) {
  Harness harness(OneStepPerFrame());
  GameObject* mover = nullptr;
  ContactLog* moverLog = nullptr;
  ContactLog* zoneLog = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& zone = engine.CreateGameObject("zone");
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    zoneLog = &zone.AddComponent<ContactLog>();
    mover = &Ball(engine, {-3.0f, 0.0f, 0.0f}, 0.25f, "mover");
    // Kinematic, so that gravity leaves the ball where the test puts it, and the overlap begins
    // and ends only through SetPosition.
    mover->GetComponent<Rigidbody>()->SetIsKinematic(true);
    moverLog = &mover->AddComponent<ContactLog>();
  });
  harness.LoadScene(0);
  // Frames 1 to 3 pass with the ball 3 m away. The ten overlapping steps are then frames 4 to 13,
  // and the first step apart is frame 14.
  harness.Step(3);
  EXPECT_TRUE(zoneLog->entries.empty());

  mover->transform().SetPosition({0.0f, 0.0f, 0.0f});
  harness.Step(10);
  mover->transform().SetPosition({3.0f, 0.0f, 0.0f});
  harness.Step(3);

  // Both sides must tell the same story, differing just in the name of the other object.
  for (ContactLog* log : {zoneLog, moverLog}) {
    const std::string other = log == zoneLog ? "mover" : "zone";
    EXPECT_EQ(log->Count("TriggerEnter:" + other), 1);
    EXPECT_EQ(log->Count("TriggerStay:" + other), 9) << "ten steps overlapping: the first enters";
    EXPECT_EQ(log->Count("TriggerExit:" + other), 1);
    ASSERT_FALSE(log->entries.empty());
    EXPECT_EQ(log->entries.front().frame, 4) << "told after the first step that overlaps";
    EXPECT_EQ(log->entries.back().frame, 14) << "the exit comes with the first step apart";
  }
}

TEST(CollisionMessages, ARestingBodyStaysInContactWithoutFlickering) {
  Harness harness(OneStepPerFrame());
  ContactLog* ballLog = nullptr;
  ContactLog* floorLog = nullptr;
  Rigidbody* rb = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    floorLog = &Floor(engine).AddComponent<ContactLog>();
    GameObject& ball = Ball(engine, {0.0f, 2.0f, 0.0f});
    rb = ball.GetComponent<Rigidbody>();
    ballLog = &ball.AddComponent<ContactLog>();
  });
  harness.LoadScene(0);
  // The fall of 1.5 m lasts sqrt(2 * 1.5 / 9.81) = 0.55 s, about 28 steps. Some 270 resting steps
  // remain, so a contact that broke now and then would show as an exit or as too few stays.
  harness.Step(300);
  EXPECT_EQ(ballLog->Count("Enter:floor"), 1);
  EXPECT_EQ(ballLog->Count("Exit:floor"), 0);
  EXPECT_EQ(floorLog->Count("Enter:ball"), 1);
  EXPECT_GT(ballLog->Count("Stay:floor"), 250);

  ASSERT_FALSE(ballLog->collisions.empty());
  const Collision& hit = ballLog->collisions.front();
  EXPECT_EQ(hit.gameObject->name(), "floor");
  // The floor has no rigid body, so the ball is told of none. The floor's own record, checked
  // further down, does name the ball's.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_GT(hit.contactCount(), 0);
  EXPECT_GT(hit.contacts.front().normal.y, 0.99f) << "from the floor towards the ball";
  EXPECT_NEAR(hit.contacts.front().point.y, 0.0f, 0.05f);
  const Collision& seenByFloor = floorLog->collisions.front();
  EXPECT_EQ(seenByFloor.rigidbody, rb);
  // The normal points towards whoever receives the message, so the floor sees the same contact
  // turned round.
  EXPECT_LT(seenByFloor.contacts.front().normal.y, -0.99f);
  // Dropped from 1.5 m above the floor: it meets it at about sqrt(2 g 1.5), though it has stopped by
  // the time the message comes.
  const float impact = std::sqrt(2.0f * 9.81f * 1.5f);
  // The velocity is the receiver's less the other side's: the ball falls at about 5.4 m/s onto a
  // still floor and sees -5.4, and the floor sees +5.4. It has to be the speed from before the
  // impact was resolved.
  EXPECT_NEAR(hit.relativeVelocity.y, -impact, 0.3f);
  EXPECT_NEAR(hit.relativeVelocity.x, 0.0f, 1e-3f);
  EXPECT_NEAR(seenByFloor.relativeVelocity.y, impact, 0.3f) << "seen from the other side";

  // At 6 m/s upwards the ball needs over a second to come back, so the five steps hold one exit
  // and no second enter.
  rb->SetVelocity({0.0f, 6.0f, 0.0f});
  harness.Step(5);
  EXPECT_EQ(ballLog->Count("Exit:floor"), 1);
  EXPECT_EQ(floorLog->Count("Exit:ball"), 1);
}

TEST(ContactPairs, AreToldOnlyWhenARigidBodyOrACharacterTakesPart) {
  Harness harness(OneStepPerFrame());
  ContactLog* zoneLog = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& zone = engine.CreateGameObject("zone");
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    zoneLog = &zone.AddComponent<ContactLog>();
    GameObject& post = engine.CreateGameObject("post");
    post.AddComponent<SphereCollider>();
    // The feet are at y = -1, which puts the middle of the 2 m capsule on the zone and the post at
    // the origin. All three overlap from the first step.
    GameObject& character = Character(engine, {0.0f, -1.0f, 0.0f});
    character.GetComponent<CharacterController>()->SetRadius(0.3f);
  });
  harness.LoadScene(0);
  harness.Step(3);
  // The post lies in the zone all along, yet neither has a rigid body and the pair stays silent.
  // The character, which has none either, is reported through its controller.
  EXPECT_EQ(zoneLog->Count("TriggerEnter:post"), 0) << "two colliders without a rigid body";
  EXPECT_EQ(zoneLog->Count("TriggerEnter:character"), 1);
}

TEST(ContactMessages, AChildColliderIsReportedToItsRigidBodysObjectToo) {
  Harness harness(OneStepPerFrame());
  ContactLog* rootLog = nullptr;
  ContactLog* childLog = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& zone = engine.CreateGameObject("zone");
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    GameObject& root = engine.CreateGameObject("root");
    root.transform().SetPosition({0.0f, 5.0f, 0.0f});
    auto& rb = root.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    rootLog = &root.AddComponent<ContactLog>();
    GameObject& sensor = engine.CreateGameObject("sensor");
    // The sensor sits at the root's origin and moves with it. It has the collider but no rigid
    // body of its own, while the root has the body but no collider.
    sensor.transform().SetParent(&root.transform(), false);
    sensor.AddComponent<SphereCollider>().SetRadius(0.2f);
    childLog = &sensor.AddComponent<ContactLog>();
  });
  harness.LoadScene(0);
  // A step at y = 5, clear of the zone, so that the enter comes from the move that follows.
  harness.Step();
  harness.Engine().Find("root")->transform().SetPosition({0.0f, 0.0f, 0.0f});
  harness.Step();
  EXPECT_EQ(childLog->Count("TriggerEnter:zone"), 1);
  // The root hears of the touch although its child's collider made it, and one touch gives one
  // message on each object.
  EXPECT_EQ(rootLog->Count("TriggerEnter:zone"), 1);
}

// Deactivates or destroys its target from inside a contact message.
class RemovesOnEnter : public Behaviour {
 public:
  // With no target set, the handler does nothing.
  Ref<GameObject> target;
  bool destroy = false;
  // Runs while the contacts of a step are being told, so the target leaves in the middle of that
  // round.
  void OnTriggerEnter(Collider&) override {
    if (!target) return;
    if (destroy) {
      Destroy(*target);
    } else {
      // Deactivating takes the target out of the world at once, whereas Destroy waits for the end
      // of the frame.
      target->SetActive(false);
    }
  }
};

struct RemovalCase {
  const char* name;
  bool destroy;
};

class LeavingTheWorld : public ::testing::TestWithParam<RemovalCase> {};

// Removing a collider must end its contacts even though no step ever finds the pair apart. The
// exit may come neither late nor twice.
TEST_P(LeavingTheWorld, EndsTheContactsWithAnExitAtOnce) {
  Harness harness(OneStepPerFrame());
  ContactLog* zoneLog = nullptr;
  GameObject* ball = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& zone = engine.CreateGameObject("zone");
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    zoneLog = &zone.AddComponent<ContactLog>();
    ball = &Ball(engine, {0.0f, 0.0f, 0.0f}, 0.25f);
    ball->GetComponent<Rigidbody>()->SetIsKinematic(true);
  });
  harness.LoadScene(0);
  // The ball starts inside the zone: the first step gives the enter and the second the first stay.
  harness.Step(2);
  ASSERT_EQ(zoneLog->Count("TriggerEnter:ball"), 1);
  const std::int64_t frame = harness.Engine().timeState().frameCount;
  if (GetParam().destroy) {
    Destroy(*ball);
    harness.Step();  // carried out at the end of this frame
  } else {
    // No step follows in this branch, so the exit has to be sent from within SetActive itself.
    ball->SetActive(false);
  }
  EXPECT_EQ(zoneLog->Count("TriggerExit:ball"), 1);
  EXPECT_EQ(zoneLog->entries.back().what, "TriggerExit:ball");
  harness.Step(3);
  EXPECT_EQ(zoneLog->Count("TriggerExit:ball"), 1);
  // Destruction waits for the end of the frame, so that frame's step still tells a second stay. A
  // deactivated ball leaves with the one stay it already had.
  EXPECT_EQ(zoneLog->Count("TriggerStay:ball"), GetParam().destroy ? 2 : 1);
  EXPECT_TRUE(Physics::OverlapSphere({0.0f, 0.0f, 0.0f}, 0.1f, LayerMask::Everything()).size() == 1)
      << "only the zone is left at frame " << frame;
}

// Covers every TEST_P of this suite, the one defined below as well: GoogleTest does not mind
// whether a test comes before or after this line.
INSTANTIATE_TEST_SUITE_P(, LeavingTheWorld,
                         ::testing::Values(RemovalCase{"Deactivated", false}, RemovalCase{"Destroyed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(LeavingTheWorld, EndsATouchOfSolidsWithAnExitToWhatStaysBehind) {
  Harness harness(OneStepPerFrame());
  ContactLog* floorLog = nullptr;
  GameObject* ball = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    floorLog = &Floor(engine).AddComponent<ContactLog>();
    // The ball rests on the floor from the start and is not kinematic: a touch between two solids,
    // where the test above has a trigger.
    ball = &Ball(engine, {0.0f, 0.5f, 0.0f});
  });
  harness.LoadScene(0);
  harness.Step(20);
  ASSERT_EQ(floorLog->Count("Enter:ball"), 1);
  if (GetParam().destroy) {
    Destroy(*ball);
    harness.Step();
  } else {
    ball->SetActive(false);
  }
  EXPECT_EQ(floorLog->Count("Exit:ball"), 1);
  // Read after the removal, because the step that carries out a Destroy may add one more stay.
  const int stays = floorLog->Count("Stay:ball");
  harness.Step(5);
  EXPECT_EQ(floorLog->Count("Exit:ball"), 1);
  EXPECT_EQ(floorLog->Count("Stay:ball"), stays) << "nothing more about a collider that has gone";
  EXPECT_EQ(floorLog->entries.back().what, "Exit:ball");
}

// A behaviour that joins an object whose contacts are already being told, on its own or in the
// place of one destroyed (the object then has as many components as before), hears what follows.
struct JoiningCase {
  const char* name;
  bool replacesOne;
};

// GoogleTest finds this through the parameter's namespace and prints the case's name rather than
// its raw bytes. It has to stay in the same namespace as JoiningCase.
void PrintTo(const JoiningCase& c, std::ostream* os) {
  *os << c.name;
}

class AListenerJoiningLater : public ::testing::TestWithParam<JoiningCase> {};

TEST_P(AListenerJoiningLater, HearsTheContactsThatFollow) {
  Harness harness(OneStepPerFrame());
  GameObject* floor = nullptr;
  ContactLog* first = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    floor = &Floor(engine);
    // `first` stays null in the other case, and the checks on it below tell the two cases apart.
    if (GetParam().replacesOne) first = &floor->AddComponent<ContactLog>();
    Ball(engine, {0.0f, 0.5f, 0.0f}, 0.5f, "resting");
  });
  harness.LoadScene(0);
  harness.Step(20);  // the resting ball's touch of the floor is told every step from here on
  // Taken before the destruction, to compare with the count once the replacement has joined.
  const std::size_t components = floor->components().size();
  if (first) {
    ASSERT_GT(first->Count("Stay:resting"), 0);
    harness.Engine().Destroy(*first);
    harness.Step();  // told once more, then carried out at the end of the frame
  }
  ContactLog& joined = floor->AddComponent<ContactLog>();
  if (first) {
    // Guards what this case is about: with an equal count, comparing the number of components
    // cannot reveal that the listener has changed.
    ASSERT_EQ(floor->components().size(), components) << "as many components as before";
  }
  // Falls 1 m in about 0.45 s, some 23 steps, so it lands well within the 60. At 3 m to the side
  // it does not touch the resting ball.
  Ball(harness.Engine(), {3.0f, 1.5f, 0.0f}, 0.5f, "dropped");
  harness.Step(60);
  // The resting ball's enter was told before this listener joined. It hears the stays from then
  // on, at most 60 here, and the dropped ball's touch from its beginning.
  EXPECT_GT(joined.Count("Stay:resting"), 50);
  EXPECT_EQ(joined.Count("Enter:dropped"), 1);
}

INSTANTIATE_TEST_SUITE_P(, AListenerJoiningLater,
                         ::testing::Values(JoiningCase{"Added", false}, JoiningCase{"InPlaceOfADestroyedOne", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContactMessages, AHandlerMayTakeTheOtherSideOutOfTheWorld) {
  Harness harness(OneStepPerFrame());
  ContactLog* ballLog = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& pickup = engine.CreateGameObject("pickup");
    pickup.AddComponent<SphereCollider>().SetIsTrigger(true);
    auto& remover = pickup.AddComponent<RemovesOnEnter>();
    // The pickup is its own target, so its handler switches off the object that is receiving the
    // message, and the ball must still get its share of the same touch.
    remover.target = pickup;  // a pickup that disappears when touched
    GameObject& ball = Ball(engine, {0.0f, 0.0f, 0.0f}, 0.25f);
    ball.GetComponent<Rigidbody>()->SetIsKinematic(true);
    ballLog = &ball.AddComponent<ContactLog>();
  });
  harness.LoadScene(0);
  // Three steps would give an enter and two stays if the pickup remained. As it goes during the
  // first, the ball's log must end at two entries.
  harness.Step(3);
  // The pickup went during its own enter message: the ball still hears the enter, then the exit.
  ASSERT_EQ(ballLog->entries.size(), 2u);
  EXPECT_EQ(ballLog->entries[0].what, "TriggerEnter:pickup");
  EXPECT_EQ(ballLog->entries[1].what, "TriggerExit:pickup");
}

TEST(LayerMatrix, IgnoredLayerPairsPassThroughAndALayerChangeTakesEffectAtTheNextStep) {
  Harness harness(OneStepPerFrame());
  GameObject* ball = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    Floor(engine).SetLayer(8);
    ball = &Ball(engine, {0.0f, 3.0f, 0.0f});
    ball->SetLayer(9);
  });
  harness.LoadScene(0);
  Physics::IgnoreLayerCollision(8, 9);
  // Asked with the layers the other way round, since the order of a pair must not matter.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  // 0.8 s of free fall cover a little over 3 m, enough to take the ball's centre below y = 0. On a
  // solid floor it would stop at 0.5.
  harness.Step(40);
  EXPECT_LT(ball->transform().position().y, 0.0f) << "fell through the floor";

  ball->transform().SetPosition({0.0f, 3.0f, 0.0f});
  // Moving the transform leaves the body's speed alone, and by now it falls at nearly 8 m/s.
  // Clearing it makes the second drop start from rest like the first.
  ball->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
  // The pair 8 and 9 is still ignored. The ball's new layer alone makes the floor solid for it,
  // and the ball comes to rest at its radius of 0.5.
  ball->SetLayer(0);
  harness.Step(100);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
