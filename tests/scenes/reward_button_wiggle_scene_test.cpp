// The wiggle on the result panels' tripling button as the scene builds it: it pops in when the
// panel shows, its shine is trimmed to the face, and the keyboard focus ring around it still shows.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "platform/core/game_object.h"
#include "platform/testing/harness.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sdl_input.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "scenes/classic_panels.h"
#include "support/sdl_events.h"
#include "ui/button_wiggle_animation.h"
#include "ui/win.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// Drives a hand-built scene holding only the persistent services, the two managers and the win
// panel, rather than a whole arena. The test first checks the animation flag with the panel
// hidden, then shows the panel and samples the button's scale, and last moves keyboard focus and
// inspects the UI draw list. The order matters, since each stage relies on the state the one
// before it left.
class RewardButtonWiggle : public testing_support::SdlDriven<> {};

TEST_F(RewardButtonWiggle, TriplingButtonWigglesWhenShownAndKeepsItsFocusRing) {
  StartSdl();
  // A skip raised inside StartSdl returns only from that call, so the test body has to stop
  // itself.
  if (IsSkipped()) return;
  harness = std::make_unique<Harness>();
  harness->RegisterScene(1, [](Engine& engine) {
    scenes::BuildPersistentServices(engine);
    GameObject& managers = engine.CreateGameObject("GameManager");
    managers.AddComponent<GameManager>();
    managers.AddComponent<ProfileManager>();
    scenes::BuildWinPanel(engine, scenes::BuildScreenCanvas(engine).transform());
  });
  harness->LoadScene(1);
  AttachInput();
  harness->StepSeconds(1);
  Win& win = *harness->Engine().FindObjectOfType<Win>();
  Button& triple = *win.x3RewardButton;
  ButtonWiggleAnimation* wiggle = triple.GetComponent<ButtonWiggleAnimation>();
  ASSERT_NE(wiggle, nullptr);
  EXPECT_FALSE(wiggle->animationStarted) << "nothing moves on a hidden panel";

  win.panel->SetActive(true);
  harness->Step();
  EXPECT_TRUE(wiggle->animationStarted);
  // Samples by range rather than exact value: 0.4 seconds in, the scale must have passed half size
  // yet stay under 1.05.
  harness->StepSeconds(0.4);
  EXPECT_GT(triple.transform().localScale().x, 0.5f);
  EXPECT_LT(triple.transform().localScale().x, 1.05f) << "popping in";

  UiSystem& ui = harness->Engine().GetOrAddSystem<UiSystem>();
  // From CONTINUE, the default, to its left.
  for (const bool down : {true, false}) Push(testing_support::KeyEvent(SDL_SCANCODE_LEFT, down));
  // Queued key events must be pumped before the step, so that this frame sees them.
  devices->PumpEvents();
  harness->Step();
  ASSERT_EQ(ui.focusedButton(), &triple);
  // Without this flag the loop would pass silently if the face were missing from the draw list.
  bool faceDrawn = false;
  for (const UiDrawItem& item : ui.DrawList()) {
    if (item.graphic == triple.GetComponent<Image>()) {
      faceDrawn = true;
      EXPECT_TRUE(item.focused);
      EXPECT_FALSE(item.clipped) << "a mask on the face would cut the focus ring drawn around it";
    }
    if (item.graphic->gameObject().name() == "Shine") {
      EXPECT_TRUE(item.clipped) << "the shine is trimmed to the face";
    }
  }
  EXPECT_TRUE(faceDrawn);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
