// The skinned character's pose: it follows the animator's state, blends across cross-fades, a
// kick winds up before the leg goes out, and a hat stays on its bone.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/scene_api.h"
#include "platform/render/animator.h"
#include "content/character_art.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using namespace content;
using platform::testing::Harness;

namespace {

// The soles' front edges in the bean's bind pose; the legs are 0.2 from hip to sole.
constexpr Vector3 kRightToe{0.15f, 0.0f, 0.05f};
// The mirror image of kRightToe: the character's left is negative x, which the jump and fall test
// relies on too.
constexpr Vector3 kLeftToe{-0.15f, 0.0f, 0.05f};

// A loaded scene with one character, ready to step. The Animator sits on the root and the renderer
// on the character created below it. Both pointers are borrowed from the scene's objects and stay
// null until the scene callback has run.
struct CharacterScene {
  Harness harness;
  SkinnedMeshRenderer* renderer = nullptr;
  Animator* animator = nullptr;
  // The fade time applies to the two Idle and Run transitions only; those into and out of Kick
  // keep the builder's default.
  explicit CharacterScene(float fadeSeconds = 0.1f) {
    // The callback captures this and fills in the members, so a CharacterScene must stay where it
    // was constructed and not be copied or moved.
    harness.RegisterScene(0, [this, fadeSeconds](Engine& engine) {
      GameObject& root = engine.CreateGameObject("Player");
      animator = &root.AddComponent<Animator>();
      animator->SetController(AnimatorControllerBuilder("character")
                                  .Bool("isMoving")
                                  .Trigger("kick")
                                  .State("Idle", 1.2f)
                                  .State("Run", 0.6f)
                                  .State("Kick", 0.5f, false)
                                  .Transition("Idle", "Run").If("isMoving").Duration(fadeSeconds)
                                  .Transition("Run", "Idle").IfNot("isMoving").Duration(fadeSeconds)
                                  .FromAnyState("Kick").If("kick")
                                  .Transition("Kick", "Idle").ExitTime(1)
                                  .Build());
      renderer = CreateCharacter(engine, FindLook("Blue Buddy"), &root.transform())
                     .GetComponent<SkinnedMeshRenderer>();
    });
    // Has to follow RegisterScene. The tests use animator and renderer straight after
    // construction, so the callback must have run by the time this returns.
    harness.LoadScene(0);
  }
  int Bone(const char* name) const { return renderer->rig()->FindBone(name); }
  Vector3 Toe(bool right) const {
    // Takes the toe's place in the bind pose and returns where the leg bone carries it in the
    // current pose. The bone and the point must be from the same side.
    return renderer->PosedPoint(Bone(right ? "legR" : "legL"), right ? kRightToe : kLeftToe);
  }
  // How far the left foot strays forward or back over the frames stepped.
  float FootSwing(int frames) {
    // The limits start far outside any real position, so the first frame sets both. Zero frames
    // would return -2e9, so at least one is needed.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < frames; ++i) {
      harness.Step();
      lo = std::min(lo, Toe(false).z);
      hi = std::max(hi, Toe(false).z);
    }
    return hi - lo;
  }
};

TEST(SkinnedMeshRendererTest, PoseFollowsTheAnimatorFromIdleToRunAndBack) {
  CharacterScene scene;
  // At 60 steps a second, 72 frames are one full 1.2 s Idle cycle, and the 36 used for Run are one
  // 0.6 s cycle. A shorter span could miss the widest point of the swing.
  const float idleSwing = scene.FootSwing(72);
  EXPECT_LT(idleSwing, 0.02f) << "idle wobbles the body, not the legs";
  scene.animator->SetBool("isMoving", true);
  // Longer than the 0.1 s fade, so the swing measured next is pure running with no Idle blended
  // in.
  scene.harness.StepSeconds(0.3);
  ASSERT_EQ(scene.animator->currentStateName(), "Run");
  EXPECT_GT(scene.FootSwing(36), 0.2f) << "running swings the legs";
  scene.animator->SetBool("isMoving", false);
  scene.harness.StepSeconds(0.3);
  EXPECT_LT(scene.FootSwing(72), 0.02f);
}

TEST(SkinnedMeshRendererTest, IdleIsNeverStill) {
  CharacterScene scene;
  // Copied by value, since a reference would follow the matrix as the pose changes and always
  // compare equal.
  const Matrix4x4 first = scene.renderer->boneMatrices()[0];
  scene.harness.StepSeconds(0.3);
  EXPECT_FALSE(scene.renderer->boneMatrices()[0] == first);
}

TEST(SkinnedMeshRendererTest, KickWindsUpThenPutsTheLegOutInFront) {
  CharacterScene scene;
  scene.harness.Step();
  const float rest = scene.Toe(true).z;
  scene.animator->SetTrigger("kick");
  // Both start at rest, so if the kick never plays, or no frame falls within its window, the
  // checks below fail rather than pass by accident.
  float windUp = rest, strike = rest;
  for (int i = 0; i < 30; ++i) {
    scene.harness.Step();
    // The state is checked after each step, so frames following the kick are not counted. The
    // trigger must also have taken effect within the first step, or the loop ends at once.
    if (!scene.animator->GetCurrentAnimatorStateInfo().IsName("Kick")) break;
    const float f = scene.animator->GetCurrentAnimatorStateInfo().fraction();
    // The kick lasts 0.5 s, so the wind-up is looked for in the first 0.175 s and the strike
    // between 0.25 s and 0.375 s.
    if (f < 0.35f) windUp = std::min(windUp, scene.Toe(true).z);
    if (f > 0.5f && f < 0.75f) strike = std::max(strike, scene.Toe(true).z);
  }
  EXPECT_LT(windUp, rest - 0.05f) << "the leg draws back first";
  EXPECT_GT(strike, rest + 0.1f) << "then kicks forward, half a leg or more";
  // rest was measured on the right foot, but it serves for the left as well because both toes have
  // the same z in the bind pose.
  EXPECT_LT(std::abs(scene.Toe(false).z - rest), 0.06f) << "the standing leg stays put";
  scene.harness.StepSeconds(0.5);
  EXPECT_EQ(scene.animator->currentStateName(), "Idle");
  EXPECT_NEAR(scene.Toe(true).z, rest, 0.02f);
}

TEST(SkinnedMeshRendererTest, CrossFadeBlendsBetweenTheTwoStates) {
  CharacterScene scene(0.5f);
  scene.animator->SetBool("isMoving", true);
  // Half of the 0.5 s fade, where the pose is well away from both ends.
  scene.harness.StepSeconds(0.25);
  ASSERT_TRUE(scene.animator->IsInTransition());
  const Rig& rig = *scene.renderer->rig();
  const auto current = scene.animator->GetCurrentAnimatorStateInfo();
  const auto next = scene.animator->GetNextAnimatorStateInfo();
  // The two ends of the blend are worked out afresh from the animator's own fractions, then
  // compared with the pose the renderer shows.
  const Pose idle = EvaluatePose(rig, PoseKind::Idle, current.fraction());
  const Pose run = EvaluatePose(rig, PoseKind::Run, next.fraction());
  const int legR = scene.Bone("legR");
  const Quaternion shown = scene.renderer->pose()[static_cast<std::size_t>(legR)].rotation;
  const float toIdle = Quaternion::Angle(shown, idle[static_cast<std::size_t>(legR)].rotation);
  const float toRun = Quaternion::Angle(shown, run[static_cast<std::size_t>(legR)].rotation);
  const float between = Quaternion::Angle(idle[static_cast<std::size_t>(legR)].rotation, run[static_cast<std::size_t>(legR)].rotation);
  // The angle is divided by below, so the two poses must be clearly apart or the ratio would be
  // mostly rounding error.
  ASSERT_GT(between, 5.0f);
  // The share of the way from Idle to Run must equal the fade's progress: with 40 degrees between
  // them and half the fade done, the leg is 20 degrees from each.
  EXPECT_NEAR(toIdle / between, scene.animator->transitionProgress(), 0.02f);
  // The two angles add up to the whole only if the leg turns along the shortest path; any detour
  // makes the sum larger.
  EXPECT_NEAR(toIdle + toRun, between, 0.5f);
}

TEST(SkinnedMeshRendererTest, StateNamesPickPosesAndOverridesWin) {
  // The names need not match exactly: case and added words are ignored, as in run_fast and
  // KickHit. A name that fits nothing, such as Waving, gives Idle.
  const struct {
    const char* state;
    PoseKind kind;
  } cases[] = {{"Idle", PoseKind::Idle},     {"run_fast", PoseKind::Run}, {"Jump", PoseKind::Jump},
               {"Falling", PoseKind::Fall},  {"Land", PoseKind::Land},    {"KickHit", PoseKind::Kick},
               {"Victory", PoseKind::Dance}, {"Dance", PoseKind::Dance},  {"StealCoin", PoseKind::Steal},
               {"Waving", PoseKind::Idle}};
  for (const auto& c : cases) EXPECT_EQ(PoseKindForState(c.state), c.kind) << c.state;
  CharacterScene scene;
  // An override belongs to one state name, so Run keeps the pose that its name picks.
  scene.renderer->SetStatePose("Idle", PoseKind::Dance);
  EXPECT_EQ(scene.renderer->PoseKindFor("Idle"), PoseKind::Dance);
  EXPECT_EQ(scene.renderer->PoseKindFor("Run"), PoseKind::Run);
}

TEST(SkinnedMeshRendererTest, ArmsGoUpWhenJumpingAndFallingAndLegsSpreadInAFall) {
  const auto rig = BuildCharacterRig();
  const int armL = rig->FindBone("armL"), legL = rig->FindBone("legL");
  // Limbs hang down in the bind pose, so turning the down vector by the bone's rotation gives the
  // direction the arm points in.
  auto armUp = [&](const Pose& pose) { return pose[static_cast<std::size_t>(armL)].rotation * Vector3::down(); };
  for (PoseKind kind : {PoseKind::Jump, PoseKind::Fall}) {
    const Vector3 arm = armUp(EvaluatePose(*rig, kind, 0.5f));
    // The vector has length 1, so y above 0.5 means the arm is raised more than 30 degrees above
    // level.
    EXPECT_GT(arm.y, 0.5f) << static_cast<int>(kind);
    EXPECT_LT(arm.x, 0.0f) << "the left arm goes up on the left";
  }
  const Vector3 leg = EvaluatePose(*rig, PoseKind::Fall, 0.5f)[static_cast<std::size_t>(legL)].rotation * Vector3::down();
  // An outward lean of more than about 17 degrees, with negative x being the left side.
  EXPECT_LT(leg.x, -0.3f);
}

TEST(SkinnedMeshRendererTest, PartsFollowTheHeadBone) {
  CharacterScene scene;
  // The hat is a child of the renderer's object, not of a bone, so it stays on the head only
  // because its local position and rotation are updated from the bone's frame.
  Transform& hat = scene.renderer->transform().GetChild(0);
  scene.animator->SetBool("isMoving", true);
  scene.harness.StepSeconds(0.4);
  const int head = scene.Bone("head");
  EXPECT_LT(Vector3::Distance(hat.localPosition(), scene.renderer->boneFrames()[static_cast<std::size_t>(head)].GetPosition()), 1e-4f);
  // Without a real turn of the head, a hat that followed the position but ignored the rotation
  // would go unnoticed.
  EXPECT_GT(Quaternion::Angle(hat.localRotation(), Quaternion::identity()), 3.0f) << "the run leans the head";
}

TEST(SkinnedMeshRendererTest, AttachingToAMissingBoneOrAStrangerIsLoggedAndIgnored) {
  CharacterScene scene;
  Engine& engine = scene.harness.Engine();
  GameObject& stranger = engine.CreateGameObject("Stranger");
  // The bone exists, but the object is not a child of the renderer; the second call has a proper
  // child and a missing bone. Each call thus has just one thing wrong.
  scene.renderer->AttachToBone(stranger.transform(), "head");
  GameObject& child = engine.CreateGameObject("Child");
  child.transform().SetParent(&scene.renderer->transform(), false);
  scene.renderer->AttachToBone(child.transform(), "tail");
  // Gives the renderer a frame in which it would move both objects if either had been attached.
  scene.harness.Step();
  EXPECT_EQ(child.transform().localPosition(), Vector3::zero());
  EXPECT_EQ(stranger.transform().position(), Vector3::zero());
  // One message per rejected call, and none added by the frame stepped since.
  EXPECT_EQ(engine.log().Count("SkinnedMeshRenderer on"), 2u);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
