// The main camera and the sun are found without searching the scene: the first camera made that is
// tagged "MainCamera" and active, and the first active directional light.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/math/mathf.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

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

// Half the width of the view at unit distance for a vertical field of view in a window.
float HalfWidth(float verticalFieldOfView, float aspect) {
  return std::tan(verticalFieldOfView * 0.5f * Mathf::Deg2Rad) * aspect;
}

// A tall window keeps the width a window of the held ratio sees, narrowed or widened along with
// fieldOfView (the intro's and the close-up's tweens); a wide one keeps fieldOfView.
TEST(CameraFieldOfView, HoldsTheWidthBelowTheAspectAndScalesWithTheFieldOfView) {
  struct Case {
    float fieldOfView;
    float hold;
    float aspect;
    float heldAspect;  // the window whose width the view has
  };
  const Case cases[] = {
      {60, 0, 0.5625f, 0.5625f},  // off: the plain vertical field of view
      {60, 0.9f, 1.78f, 1.78f},   // wider than held: unchanged
      {60, 0.9f, 0.9f, 0.9f},     // at the ratio itself
      {60, 0.9f, 0.5625f, 0.9f},  // portrait: as wide as the held ratio
      {30, 0.9f, 0.5625f, 0.9f},  // the close-up narrows it alike
      {72, 0.9f, 0.5625f, 0.9f},  // so does the intro's wide start
  };
  Cameras scene;
  Camera& camera = *scene.cameras[0];
  for (const Case& c : cases) {
    camera.fieldOfView = c.fieldOfView;
    camera.holdWidthBelowAspect = c.hold;
    const float drawn = camera.VerticalFieldOfView(c.aspect);
    EXPECT_NEAR(HalfWidth(drawn, c.aspect), HalfWidth(c.fieldOfView, c.heldAspect), 1e-4f)
        << c.fieldOfView << " at " << c.aspect;
    EXPECT_GE(drawn, c.fieldOfView - 1e-3f);
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
