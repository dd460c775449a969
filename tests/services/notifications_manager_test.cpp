// The reminders: every pause or quit replaces the pending series with eight reminders timed from
// that moment, with their texts, heart icon, colour and sound; a resume leaves them; a start clears
// them one second in; the manager is single across scene loads; the schedule outlives the program.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/services/notifications.h"
#include "platform/store/memory_settings_store.h"
#include "platform/testing/harness.h"
#include "services/notifications_manager.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;
using std::chrono::seconds;

namespace {

struct Expected {
  int delaySeconds;
  const char* title;
  const char* body;
};
const std::vector<Expected> kSeries{
    {86400, "Zumbly", "Check which reward is waiting for you today 🤑"},
    {100800, "GOOD NEWS.", "We unlocked something new for you 💪"},
    {136800, "Boring day?", "Come back and kick some people! 💪"},
    {144000, "Zumbly", "🛑 Stop what your doing! We need YOU! 😱"},
    {230400, "Zumbly", "Check which reward is waiting for you today 🤑"},
    {316800, "GOOD NEWS.", "We unlocked something new for you 💪"},
    {403200, "Boring day?", "Come back and kick some people! 💪"},
    {489600, "Zumbly", "🛑 Stop what your doing! We need YOU! 😱"},
};

// Scenes 0 and 1 each bring a manager, as every load of the boot scene does.
std::unique_ptr<Harness> Game(HarnessOptions options = {}) {
  auto harness = std::make_unique<Harness>(options);
  for (int index : {0, 1}) {
    harness->RegisterScene(index, [](Engine& engine) {
      engine.CreateGameObject("NotificationsManager").AddComponent<NotificationsManager>();
    });
  }
  harness->LoadScene(0);
  return harness;
}

void ExpectSeriesFrom(Harness& harness, std::chrono::system_clock::time_point moment) {
  const std::vector<PendingNotification> pending = harness.Notifications().Pending();
  ASSERT_EQ(pending.size(), kSeries.size());
  for (std::size_t i = 0; i < kSeries.size(); ++i) {
    const Expected& e = kSeries[i];
    const PendingNotification& n = pending[i];
    EXPECT_EQ(n.due, moment + seconds(e.delaySeconds)) << "reminder " << i;
    EXPECT_EQ(n.title, e.title) << "reminder " << i;
    EXPECT_EQ(n.body, e.body) << "reminder " << i;
    EXPECT_EQ(n.smallIcon, "Heart") << "reminder " << i;
    EXPECT_EQ(n.smallIconColor, (Color{0, 0.6f, 1, 1})) << "reminder " << i;
    EXPECT_TRUE(n.sound) << "reminder " << i;
  }
}

TEST(Reminders, PausingTwiceLeavesOneSeriesTimedFromTheSecondPause) {
  auto game = Game();
  game->StepSeconds(2);
  game->Engine().NotifyApplicationPause(true);
  ExpectSeriesFrom(*game, game->Clock().UtcNow());
  game->Engine().NotifyApplicationPause(false);
  game->Clock().Advance(seconds(40));
  game->StepSeconds(1);
  game->Engine().NotifyApplicationPause(true);
  ExpectSeriesFrom(*game, game->Clock().UtcNow());
}

TEST(Reminders, AResumeKeepsThemAndAQuitSendsThemToo) {
  auto game = Game();
  game->StepSeconds(2);
  game->Engine().NotifyApplicationPause(true);
  const auto paused = game->Clock().UtcNow();
  game->Clock().Advance(seconds(90));
  game->Engine().NotifyApplicationPause(false);
  game->StepSeconds(5);
  ExpectSeriesFrom(*game, paused);
  // One game at a time, as on a device: the single manager is the first one alive.
  game.reset();

  auto quitting = Game();
  quitting->StepSeconds(2);
  quitting->Engine().NotifyApplicationQuit();
  ExpectSeriesFrom(*quitting, quitting->Clock().UtcNow());
}

TEST(Reminders, AReloadedSceneKeepsOneManagerAndOneSeries) {
  auto game = Game();
  game->Step();
  game->Engine().LoadScene(1);
  game->StepSeconds(2);
  EXPECT_EQ(game->Engine().FindObjectsOfType<NotificationsManager>().size(), 1u);
  game->Engine().NotifyApplicationPause(true);
  ExpectSeriesFrom(*game, game->Clock().UtcNow());
}

TEST(Reminders, TheNextStartClearsThemOneSecondIn) {
  std::shared_ptr<SettingsStore> store = std::make_shared<MemorySettingsStore>();
  {
    auto first = Game({.store = store});
    first->StepSeconds(2);
    first->Engine().NotifyApplicationQuit();
    ASSERT_EQ(first->Notifications().Pending().size(), 8u);
  }
  auto next = Game({.store = store});
  // Kept in the store, the schedule outlives the program that wrote it.
  ASSERT_EQ(next->Notifications().Pending().size(), 8u);
  next->SetFrameTime(0.1);
  next->StepSeconds(0.9);
  EXPECT_EQ(next->Notifications().Pending().size(), 8u) << "cleared before a second had passed";
  next->StepSeconds(0.2);
  EXPECT_TRUE(next->Notifications().Pending().empty());
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
