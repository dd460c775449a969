// The main camera and the sun are found without searching the scene: the first camera made that is
// tagged "MainCamera" and active, and the first active directional light.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/testing/harness.h"

using namespace platform;
using platform::testing::Harness;

namespace {

struct Cameras {
  Harness harness;
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  Cameras() {
    harness.RegisterScene(0, [this](Engine& engine) {
      for (const char* name : {"First", "Second", "Third"}) {
        GameObject& object = engine.CreateGameObject(name);
        object.SetTag("MainCamera");
        cameras.push_back(&object.AddComponent<Camera>());
        lights.push_back(&engine.CreateGameObject(std::string(name) + " sun").AddComponent<Light>());
      }
    });
    harness.LoadScene(0);
  }
  std::string Main() const {
    Camera* camera = Camera::main();
    return camera ? camera->gameObject().name() : "none";
  }
  std::string Sun() const {
    Light* light = Light::main();
    return light ? light->gameObject().name() : "none";
  }
};

TEST(MainCamera, TheFirstMadeActiveTaggedCameraWhateverTheOrderOfChanges) {
  struct Case {
    const char* what;
    void (*change)(Cameras&);
    const char* camera;
    const char* sun;
  };
  const Case cases[] = {
      {"as made", [](Cameras&) {}, "First", "First sun"},
      {"first disabled", [](Cameras& c) { c.cameras[0]->SetEnabled(false); }, "Second", "First sun"},
      {"first disabled and enabled again keeps its place",
       [](Cameras& c) {
         c.cameras[0]->SetEnabled(false);
         c.cameras[0]->SetEnabled(true);
       },
       "First", "First sun"},
      {"first object deactivated, its sun too",
       [](Cameras& c) {
         c.cameras[0]->gameObject().SetActive(false);
         c.lights[0]->gameObject().SetActive(false);
       },
       "Second", "Second sun"},
      {"first untagged", [](Cameras& c) { c.cameras[0]->gameObject().SetTag("Untagged"); }, "Second", "First sun"},
      {"first two destroyed",
       [](Cameras& c) {
         c.harness.Engine().Destroy(c.cameras[0]->gameObject());
         c.harness.Engine().Destroy(c.cameras[1]->gameObject());
         c.harness.Engine().Destroy(c.lights[0]->gameObject());
       },
       "Third", "Second sun"},
      {"all disabled",
       [](Cameras& c) {
         for (Camera* camera : c.cameras) camera->SetEnabled(false);
         for (Light* light : c.lights) light->SetEnabled(false);
       },
       "none", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cameras scene;
    c.change(scene);
    scene.harness.Step();
    EXPECT_EQ(scene.Main(), c.camera);
    EXPECT_EQ(scene.Sun(), c.sun);
  }
}

}  // namespace
