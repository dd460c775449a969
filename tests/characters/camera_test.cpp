// The camera placers: the fixed-offset follower of the menu-driven flow (handed the player as it
// starts, switched off for the win's close-up), the offset-and-look follower the skin shop pauses,
// and the pose made by chaining three transforms.

#include <gtest/gtest.h>

#include <string>

#include "characters/camera_follow.h"
#include "characters/camera_matrix.h"
#include "characters/player_controller.h"
#include "characters/smooth_camera_follow.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_LT(Vector3::Distance(actual, expected), 1e-4f) << "actual " << actual << ", expected " << expected;
}

// Walks and turns its object every frame, the way a character controller would in Update.
class Wanderer : public Behaviour {
 public:
  void Update() override {
    transform().Translate({0.3f, 0.05f, 0.2f}, Space::World);
    transform().Rotate({0, 7, 3}, Space::World);
  }
};

// A camera with a follower, made before the character it follows so that the follower's hooks run
// first in each phase; a follower placing the camera from Update would then lag a frame.
struct FollowScene {
  Harness harness;
  Ref<CameraFollow> follow;
  Ref<GameObject> character;
  Ref<GameObject> camera;

  explicit FollowScene(bool handOver = true, bool tagPlayer = true) {
    harness.RegisterScene(1, [&, handOver, tagPlayer](Engine& engine) {
      GameObject& cam = engine.CreateGameObject("Main Camera");
      cam.transform().SetPositionAndRotation({1, 8, -20}, Quaternion::Euler(22, 5, 0));
      camera = cam;
      follow = cam.AddComponent<CameraFollow>();
      GameObject& hero = engine.CreateGameObject("Hero");
      if (tagPlayer) hero.SetTag("Player");
      hero.transform().SetPosition({2, 1, 3});
      hero.AddComponent<Wanderer>();
      character = hero;
      if (handOver) follow->SetTarget(hero.transform());
    });
    harness.LoadScene(1);
  }
  Vector3 offset() const { return {follow->xOffset, follow->yOffset, follow->zOffset}; }
};

TEST(CameraFollow, KeepsTheWorldOffsetOfTheCharactersFinalPositionAndNeverTurns) {
  FollowScene scene;
  const Quaternion placed = scene.camera->transform().rotation();
  for (int frame = 0; frame < 90; ++frame) {
    scene.harness.Step();
    ExpectNear(scene.camera->transform().position(),
               scene.character->transform().position() + scene.offset());
    ASSERT_EQ(scene.camera->transform().rotation(), placed) << "frame " << frame;
  }
}

TEST(CameraFollow, SceneSetOffsetsAreUsed) {
  FollowScene scene;
  scene.follow->xOffset = 3;
  scene.follow->yOffset = 0;
  scene.follow->zOffset = -2;
  scene.harness.Step();
  ExpectNear(scene.camera->transform().position(),
             scene.character->transform().position() + Vector3{3, 0, -2});
}

TEST(CameraFollow, WithoutATargetOrAfterItIsDestroyedTheCameraStaysPut) {
  {
    FollowScene scene(/*handOver=*/false, /*tagPlayer=*/false);
    scene.harness.StepSeconds(2);
    ExpectNear(scene.camera->transform().position(), {1, 8, -20});
  }
  {
    FollowScene scene;
    scene.harness.Step(10);
    Destroy(*scene.character);
    scene.harness.Step();  // the character still plays out the frame it is destroyed in
    const Vector3 lastSeen = scene.camera->transform().position();
    scene.harness.StepSeconds(1.5);  // past the lookup of the player, who is gone
    EXPECT_FALSE(scene.follow->target);
    ExpectNear(scene.camera->transform().position(), lastSeen);
  }
}

TEST(CameraFollow, SwitchedOffItLeavesTheCameraToOthers) {
  FollowScene scene;
  scene.harness.Step();
  scene.follow->SetEnabled(false);
  scene.camera->transform().SetPosition({0, 3, 0});
  scene.harness.Step(20);
  ExpectNear(scene.camera->transform().position(), {0, 3, 0});
}

TEST(CameraFollow, LooksUpThePlayerOneSecondIntoTheScene) {
  FollowScene scene;
  GameObject& decoy = scene.harness.Engine().CreateGameObject("Decoy");
  decoy.transform().SetPosition({-40, 0, 0});
  scene.follow->SetTarget(&decoy.transform());

  scene.harness.StepSeconds(0.9);
  EXPECT_EQ(scene.follow->target, &decoy.transform());
  ExpectNear(scene.camera->transform().position(), Vector3{-40, 0, 0} + scene.offset());

  scene.harness.StepSeconds(0.2);
  EXPECT_EQ(scene.follow->target, &scene.character->transform());
  ExpectNear(scene.camera->transform().position(), scene.character->transform().position() + scene.offset());
}

TEST(CameraFollow, WithNoPlayerTheLookupKeepsTheHandedTarget) {
  FollowScene scene(/*handOver=*/true, /*tagPlayer=*/false);
  scene.harness.StepSeconds(1.5);
  EXPECT_EQ(scene.follow->target, &scene.character->transform());
}

// The round's camera: a follower on the main camera, which starts with no target, then the player
// and a bot, made after it, and the game manager with its bus.
struct RoundCamera {
  Harness harness;
  Ref<CameraFollow> follow;
  Ref<Camera> camera;
  Ref<GameObject> player;

  RoundCamera() {
    harness.RegisterScene(1, [this](Engine& engine) {
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      engine.CreateGameObject("GameManager").AddComponent<GameManager>();
      GameObject& cam = engine.CreateGameObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.transform().SetPositionAndRotation({0, 20, -30}, Quaternion::Euler(32, 0, 0));
      camera = cam.AddComponent<Camera>();
      camera->fieldOfView = 60;
      follow = cam.AddComponent<CameraFollow>();
      player = Character(engine, "Player", {3, 1, 4});
      Character(engine, "Bot", {-6, 1, 2});
    });
    harness.LoadScene(1);
  }
  static GameObject& Character(Engine& engine, const char* tag, Vector3 at) {
    GameObject& character = engine.CreateGameObject(tag);
    character.SetTag(tag);
    character.transform().SetPosition(at);
    character.AddComponent<PlayerController>();
    return character;
  }
  Vector3 offset() const { return {follow->xOffset, follow->yOffset, follow->zOffset}; }
};

TEST(CameraFollow, ThePlayerHandsItselfOverAsItStartsAndBotsDoNot) {
  RoundCamera round;
  round.harness.Step(2);  // well within the follower's own lookup a second in
  EXPECT_EQ(round.follow->target, &round.player->transform());
  ExpectNear(round.camera->transform().position(), Vector3{3, 1, 4} + round.offset());
}

TEST(CameraFollow, AWinTakesTheCameraFromTheFollowerForTheCloseUp) {
  RoundCamera round;
  round.harness.StepSeconds(1.5);
  const Vector3 followed = round.camera->transform().position();
  ExpectNear(followed, round.player->transform().position() + round.offset());

  EventManager::Trigger(EventKind::ON_WIN);
  round.harness.StepSeconds(1.2);
  EXPECT_FALSE(round.follow->enabled());
  EXPECT_FLOAT_EQ(round.camera->fieldOfView, 30);
  ExpectNear(round.camera->transform().position(), followed + Vector3{0, 0, 1.5f});
}

// A target turned a quarter to the right about Y, and a follower made after it.
struct SmoothScene {
  Harness harness;
  Ref<Transform> target;
  Ref<SmoothCameraFollow> follow;

  SmoothScene() {
    harness.RegisterScene(1, [&](Engine& engine) {
      GameObject& t = engine.CreateGameObject("Target");
      t.transform().SetPositionAndRotation({4, 1, -2}, Quaternion::Euler(0, 90, 0));
      target = t.transform();
      GameObject& cam = engine.CreateGameObject("Camera");
      follow = cam.AddComponent<SmoothCameraFollow>();
      follow->target = t.transform();
      follow->offsetPosition = {1, 2, -5};
    });
    harness.LoadScene(1);
  }
  Transform& placed() { return follow->transform(); }
};

TEST(SmoothCameraFollow, PlacesTheOffsetInTheChosenSpace) {
  struct Case {
    std::string name;
    SmoothCameraFollow::OffsetSpace space;
    Vector3 targetScale;
    Vector3 expected;
  };
  // A yaw of 90 turns +Z onto +X and +X onto -Z.
  const Case cases[] = {
      {"own axes follow the turn",
       SmoothCameraFollow::OffsetSpace::Own,
       Vector3::one(),
       {4 - 5, 1 + 2, -2 - 1}},
      {"own axes follow the scale",
       SmoothCameraFollow::OffsetSpace::Own,
       Vector3::one() * 2,
       {4 - 10, 1 + 4, -2 - 2}},
      {"world axes ignore both",
       SmoothCameraFollow::OffsetSpace::World,
       Vector3::one() * 2,
       {4 + 1, 1 + 2, -2 - 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmoothScene scene;
    scene.follow->offsetPositionSpace = c.space;
    scene.target->SetLocalScale(c.targetScale);
    scene.harness.Step();
    ExpectNear(scene.placed().position(), c.expected);
  }
}

TEST(SmoothCameraFollow, LooksAtTheTargetOrCopiesItsRotation) {
  SmoothScene looking;
  looking.harness.Step();
  const Vector3 toTarget = looking.target->position() - looking.placed().position();
  EXPECT_LT(Vector3::Angle(looking.placed().forward(), toTarget), 0.05f);
  EXPECT_GT(looking.placed().up().y, 0) << "world up stays up";

  SmoothScene copying;
  copying.follow->lookAt = false;
  copying.target->SetRotation(Quaternion::Euler(10, 90, 20));
  copying.harness.Step();
  EXPECT_EQ(copying.placed().rotation(), Quaternion::Euler(10, 90, 20));
}

TEST(SmoothCameraFollow, FollowsEveryFrameAndRefreshSnapsAtOnce) {
  SmoothScene scene;
  scene.follow->offsetPositionSpace = SmoothCameraFollow::OffsetSpace::World;
  scene.harness.Step();
  scene.target->SetPosition({10, 0, 0});
  scene.follow->Refresh();
  ExpectNear(scene.placed().position(), {11, 2, -5});
  scene.target->SetPosition({0, 0, 10});
  scene.harness.Step();
  ExpectNear(scene.placed().position(), {1, 2, 5});
}

TEST(SmoothCameraFollow, MissingTargetIsReportedAndNothingMoves) {
  SmoothScene scene;
  scene.placed().SetPositionAndRotation({7, 7, 7}, Quaternion::Euler(0, 30, 0));
  scene.follow->target = nullptr;
  scene.harness.Step(3);
  EXPECT_EQ(scene.harness.Engine().log().Count("Missing target ref !"), 3u);
  ExpectNear(scene.placed().position(), {7, 7, 7});
  EXPECT_EQ(scene.placed().rotation(), Quaternion::Euler(0, 30, 0));
}

// Three frames to chain, and the object they place.
struct MatrixScene {
  Harness harness;
  Ref<Transform> sphere, cube, player;
  Ref<CameraMatrix> matrix;

  MatrixScene() {
    harness.RegisterScene(1, [&](Engine& engine) {
      sphere = engine.CreateGameObject("Sphere").transform();
      cube = engine.CreateGameObject("Cube").transform();
      player = engine.CreateGameObject("Player").transform();
      GameObject& placed = engine.CreateGameObject("Placed");
      placed.transform().SetPositionAndRotation({9, 9, 9}, Quaternion::Euler(0, 0, 45));
      matrix = placed.AddComponent<CameraMatrix>();
      matrix->sphere = sphere;
      matrix->cube = cube;
      matrix->player = player;
    });
    harness.LoadScene(1);
  }
  Transform& placed() { return matrix->transform(); }
};

TEST(CameraMatrix, WithIdentityFramesItTakesThePlayersPose) {
  MatrixScene scene;
  Transform& holder = scene.harness.Engine().CreateGameObject("Holder").transform();
  holder.SetPositionAndRotation({0, 2, 0}, Quaternion::Euler(0, 45, 0));
  scene.player->SetParent(&holder, false);
  scene.player->SetLocalPosition({3, 0, 1});
  scene.player->SetLocalRotation(Quaternion::Euler(15, 60, -10));
  scene.player->SetLocalScale({1.5f, 1.5f, 1.5f});
  scene.harness.Step();
  ExpectNear(scene.placed().position(), scene.player->position());
  EXPECT_EQ(scene.placed().rotation(), scene.player->rotation());
}

TEST(CameraMatrix, ChainsThePlayerInsideTheCubeInsideTheSphere) {
  MatrixScene scene;
  scene.sphere->SetPositionAndRotation({0, 1, 0}, Quaternion::Euler(0, 90, 0));
  scene.cube->SetPosition({2, 0, 0});
  scene.cube->SetLocalScale({2, 2, 2});
  scene.player->SetPositionAndRotation({1, 0, 0}, Quaternion::Euler(30, 0, 0));
  scene.harness.Step();
  // The cube doubles (1, 0, 0) and moves it to (4, 0, 0); the sphere's yaw turns that onto
  // (0, 0, -4) and lifts it by 1. Only the sphere and the player turn.
  ExpectNear(scene.placed().position(), {0, 1, -4});
  EXPECT_EQ(scene.placed().rotation(), Quaternion::Euler(30, 90, 0));
}

TEST(CameraMatrix, FollowsTheChainAsItMovesAndIgnoresAnIncompleteOne) {
  MatrixScene scene;
  scene.harness.Step();
  scene.cube->SetPosition({0, 5, 0});
  scene.harness.Step();
  ExpectNear(scene.placed().position(), {0, 5, 0});

  Destroy(scene.cube->gameObject());
  scene.harness.Step();
  scene.placed().SetPosition({-3, 0, 0});
  scene.player->SetPosition({8, 8, 8});
  scene.harness.Step(5);
  ExpectNear(scene.placed().position(), {-3, 0, 0});
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
