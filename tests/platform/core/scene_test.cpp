// Scenes by build index, objects kept across loads, templates, and determinism.

#include <gtest/gtest.h>

#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// A persistent service in the style the game uses: the first copy wins and is kept across loads.
class Service : public Behaviour {
 public:
  // Static, so every copy sees the same Ref. It tests false once its object is destroyed, which
  // lets a later copy take the place.
  static Ref<Service> Instance;
  int loadsSeen = 0;
  // Runs once per copy. The first claims Instance and is kept across loads; a later one finds
  // Instance set and destroys its own object, which disappears at the end of the frame.
  void Awake() override {
    if (!Instance) {
      Instance = this;
      DontDestroyOnLoad(gameObject());
    } else {
      Destroy(gameObject());
    }
  }
};
Ref<Service> Service::Instance;

class SceneLoader : public Behaviour {
 public:
  int target = 1;
  void Update() override {
    // The load is put off to the end of the frame, so this component still exists when the next
    // line writes to it.
    SceneManager::LoadScene(target);
    loadRequestedInFrame = true;
  }
  bool loadRequestedInFrame = false;
};

TEST(Scenes, LoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  Harness harness;
  int builds = 0;
  // Both scenes use this builder, so the second load makes another Service while the first is
  // still alive.
  auto buildScene = [&](Engine& engine) {
    ++builds;
    engine.CreateGameObject("service").AddComponent<Service>();
    engine.CreateGameObject("scenery");
  };
  harness.RegisterScene(0, [&](Engine& engine) {
    buildScene(engine);
    // The loader belongs to scene 0 alone. Scene 1 requests no further load, so builds stays at 2
    // however many frames follow.
    engine.CreateGameObject("loader").AddComponent<SceneLoader>();
  });
  harness.RegisterScene(1, buildScene);
  harness.LoadScene(0);
  // Instance is already set here because Awake ran as part of loading the scene.
  Ref<Service> first = Service::Instance;
  Ref<GameObject> oldScenery = harness.Engine().Find("scenery");
  // More than the one frame the load needs, leaving time for the duplicate Service to wake and be
  // removed.
  harness.Step(30);

  EXPECT_EQ(builds, 2);
  EXPECT_EQ(harness.Engine().activeSceneIndex(), 1);
  EXPECT_FALSE(oldScenery) << "objects of the old scene are gone";
  EXPECT_TRUE(harness.Engine().Find("scenery")) << "the new scene is built";
  EXPECT_TRUE(first);
  EXPECT_EQ(Service::Instance, first);
  EXPECT_EQ(harness.Engine().FindObjectsOfType<Service>().size(), 1u) << "the second copy destroyed itself";
  // The time since the load restarts with the new scene, while the overall time runs on from scene
  // 0.
  EXPECT_LT(Time::timeSinceLevelLoad(), Time::time());
}

TEST(Scenes, RequestedLoadWaitsForTheEndOfTheFrame) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) { engine.CreateGameObject("loader").AddComponent<SceneLoader>(); });
  harness.RegisterScene(1, [](Engine& engine) { engine.CreateGameObject("arena"); });
  harness.LoadScene(0);
  Ref<SceneLoader> loader = harness.Engine().FindObjectOfType<SceneLoader>();
  harness.Step();
  EXPECT_FALSE(loader);
  EXPECT_TRUE(harness.Engine().Find("arena"));
  // The load comes at the very end of the step, so no time has passed in the new scene yet.
  EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
}

class Spinner : public Behaviour {
 public:
  float speed = 0;
  bool awakeSawSpeed = false;
  // speed is 0 by default, so this is true only if the template's builder set it before the object
  // woke.
  void Awake() override { awakeSawSpeed = speed != 0; }
  void Update() override {
    transform().Rotate({0, speed * Time::deltaTime(), 0});
    // World space keeps the drift along the world's X axis, whatever way the spinner has turned.
    // The random step is at most 0.1 either way.
    transform().Translate({Random::Range(-1.0f, 1.0f) * 0.1f, 0, 0}, Space::World);
    // Random draws thus decide stored preferences as well as positions.
    if (Random::Range(0, 10) == 0) Prefs::SetInt("hops", Prefs::GetInt("hops") + 1);
  }
};

// The builder returns the root, which is the object Instantiate places; the arm follows as its
// child. speed is assigned inside the builder, before waking, so Awake can rely on it.
Prefab SpinnerPrefab() {
  return Prefab{"spinner", [](Engine& engine) -> GameObject& {
                  GameObject& root = engine.CreateGameObject("spinner");
                  root.AddComponent<Spinner>().speed = 90;
                  GameObject& arm = engine.CreateGameObject("arm");
                  arm.transform().SetParent(&root.transform());
                  arm.transform().SetLocalPosition({1, 0, 0});
                  return root;
                }};
}

TEST(Templates, InstantiateBuildsPlacesAndThenWakes) {
  Harness harness;
  harness.RegisterScene(0, [](Engine&) {});
  harness.LoadScene(0);
  GameObject& spinner = Instantiate(SpinnerPrefab(), Vector3{5, 0, 0}, Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(spinner.GetComponent<Spinner>()->awakeSawSpeed);
  EXPECT_EQ(spinner.transform().position(), (Vector3{5, 0, 0}));
  // The arm's local (1, 0, 0) becomes (0, 0, -1) under the root's yaw of 90, and adding the root's
  // (5, 0, 0) gives (5, 0, -1).
  const Vector3 arm = spinner.transform().GetChild(0).position();
  EXPECT_NEAR(arm.x, 5, 1e-5);
  EXPECT_NEAR(arm.z, -1, 1e-5) << "a yaw of 90 turns the arm's +X towards -Z";
}

// Each run has a Harness of its own with the given seed. Five spinners at x 0 to 4 share one
// random sequence, so a change in update order would also change the outcome.
std::uint64_t RunSpinners(std::uint64_t seed) {
  Harness harness({.seed = seed});
  harness.RegisterScene(0, [](Engine& engine) {
    for (int i = 0; i < 5; ++i) {
      engine.Instantiate(SpinnerPrefab(), Vector3{static_cast<float>(i), 0, 0}, Quaternion::identity());
    }
  });
  harness.LoadScene(0);
  harness.Step(300);
  return harness.StateHash();
}

TEST(Determinism, TheSameSeedAndInputsEndInTheSameState) {
  EXPECT_EQ(RunSpinners(7), RunSpinners(7));
  // Guards the check above: a hash that ignored the random motion would pass the first comparison
  // but fail this one.
  EXPECT_NE(RunSpinners(7), RunSpinners(8));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
