// Pause and quit reach the behaviours; the main camera is the active one tagged "MainCamera".

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene_api.h"
#include "platform/render/camera.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

class AppListener : public Behaviour {
 public:
  std::vector<std::string> heard;
  void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { heard.push_back("quit"); }
};

TEST(ApplicationEvents, PauseAndQuitReachActiveEnabledBehaviours) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) {
    engine.CreateGameObject("on").AddComponent<AppListener>();
    engine.CreateGameObject("off").AddComponent<AppListener>().SetEnabled(false);
  });
  harness.LoadScene(0);
  harness.Step();
  harness.Engine().NotifyApplicationPause(true);
  harness.Engine().NotifyApplicationPause(false);
  harness.Engine().NotifyApplicationQuit();
  EXPECT_EQ(harness.Engine().Find("on")->GetComponent<AppListener>()->heard,
            (std::vector<std::string>{"pause", "resume", "quit"}));
  EXPECT_TRUE(harness.Engine().Find("off")->GetComponent<AppListener>()->heard.empty());
}

TEST(MainCamera, IsTheFirstActiveEnabledCameraTaggedMainCamera) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) {
    engine.CreateGameObject("untagged").AddComponent<Camera>();
    GameObject& off = engine.CreateGameObject("disabled");
    off.SetTag("MainCamera");
    off.AddComponent<Camera>().SetEnabled(false);
    GameObject& main = engine.CreateGameObject("main");
    main.SetTag("MainCamera");
    main.AddComponent<Camera>();
  });
  harness.LoadScene(0);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->gameObject().name(), "main");
  harness.Engine().Find("main")->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
