// The round's effects: each starts the way its owner expects (on its own or when played), bursts at
// once, reads at phone size, clears within a second and a half unless it loops, removes itself when
// it should, and the confetti waits for a win.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/core/game_object.h"
#include "content/palette.h"
#include "platform/render/particle_system.h"
#include "platform/testing/harness.h"
#include "scenes/effects.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
namespace palette = content::palette;

namespace {

// Bounds in world units that StepChecking holds each live particle's size to on each frame, so a
// particle that shrinks or grows out of them partway through its life fails as well.
constexpr float kSmallest = 0.15f;
constexpr float kLargest = 0.5f;
// Absorbs float rounding at the ends of a range; the lifetime checks of the smoke puff use it too.
constexpr float kSlack = 1e-4f;

// The root's own system and those below it. True asks for inactive objects as well, which matters
// for the confetti, created switched off.
std::vector<ParticleSystem*> Systems(const GameObject& object) {
  return object.GetComponentsInChildren<ParticleSystem>(true);
}

int Live(const GameObject& object) {
  int count = 0;
  for (const ParticleSystem* system : Systems(object)) count += system->particleCount();
  return count;
}

// Steps that long, checking every live particle each frame; returns the oldest age seen.
float StepChecking(Harness& harness, const GameObject& object, double seconds) {
  float oldest = 0;
  // Rounds to the nearest whole frame: with frames of a sixtieth of a second, 1.4 s gives 84.5,
  // cut to 84. The object must outlive all of these steps, since it is read after each one.
  const int frames = static_cast<int>(seconds / harness.frameTime() + 0.5);
  for (int i = 0; i < frames; ++i) {
    harness.Step();
    for (const ParticleSystem* system : Systems(object)) {
      for (const Particle& p : system->particles()) {
        // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function
        // that returns a value.
        EXPECT_GE(p.size, kSmallest - kSlack) << system->gameObject().name();
        EXPECT_LE(p.size, kLargest + kSlack) << system->gameObject().name();
        oldest = std::max(oldest, p.age);
      }
    }
  }
  return oldest;
}

// What an owner relies on in one template. The looping and playOnAwake flags must hold for each
// system in it, not just the root; destroysItself means the whole object goes, not only its
// particles.
struct TemplateCase {
  const char* name;
  Prefab prefab;
  bool looping;
  bool playOnAwake;
  bool destroysItself;
};

TEST(EffectsTest, TemplatesStartBurstReadAndClearAsTheirOwnersExpect) {
  const TemplateCase cases[] = {
      {"land", scenes::LandEffectPrefab(), false, false, false},
      {"flying", scenes::FlyingEffectPrefab(), true, false, false},
      {"death", scenes::DeathEffectPrefab(), false, true, true},
      {"money", scenes::MoneyParticlePrefab(), false, true, false},
      {"spawn", scenes::SpawnBotEffectPrefab(), false, true, true},
  };
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each case, so no particles or timers carry over from the one before.
    Harness harness;
    GameObject& object = harness.Engine().Instantiate(c.prefab, {2, 0, -1}, Quaternion::identity());
    // Turns false once the object is destroyed, whereas the plain reference would dangle; after
    // the wait below, ref is tested before object is touched again.
    const Ref<GameObject> ref(object);
    ASSERT_FALSE(Systems(object).empty());
    for (const ParticleSystem* system : Systems(object)) {
      EXPECT_EQ(system->main.looping, c.looping) << system->gameObject().name();
      EXPECT_EQ(system->main.playOnAwake, c.playOnAwake) << system->gameObject().name();
    }
    auto* root = object.GetComponent<ParticleSystem>();
    ASSERT_NE(root, nullptr) << "the owner plays the system on the object it keeps";

    harness.Step();
    if (!c.playOnAwake) {
      EXPECT_EQ(Live(object), 0) << "waits for its owner";
      root->Play();
      harness.Step();
    }
    EXPECT_GT(root->particleCount(), 0) << "shows in the first frame";
    // The spawn point is about 2.24 from the origin, so particles wrongly left at the origin would
    // fail the 1.5 limit.
    for (const Particle& p : root->particles()) ASSERT_LT(Vector3::Distance(p.position, {2, 0, -1}), 1.5f);

    if (c.looping) {
      // Two seconds outlast a single burst, so particles still live afterwards must have been
      // emitted anew.
      StepChecking(harness, object, 2.0);
      EXPECT_TRUE(root->isEmitting()) << "keeps going until stopped";
      EXPECT_GT(Live(object), 0);
      // From here a looping effect has the same time to clear as a burst. The later count covers
      // child systems, so stopping the root has to quiet them too.
      root->Stop();
    }
    // One step has already run, so at 60 frames a second this ends at frame 85, about 1.42 s, just
    // short of the 1.5 s removal. The further 0.1 s reaches frame 91, about 1.52 s, just past it.
    const float oldest = StepChecking(harness, object, 1.4);
    EXPECT_LE(oldest, scenes::kBurstSeconds);
    ASSERT_TRUE(ref) << "still there before its time";
    harness.StepSeconds(0.1);
    if (c.destroysItself) {
      EXPECT_FALSE(ref) << "gone after 1.5 s";
      continue;
    }
    ASSERT_TRUE(ref);
    EXPECT_EQ(Live(object), 0) << "nothing lingers";
    for (const ParticleSystem* system : Systems(object)) EXPECT_FALSE(system->isPlaying());
    if (!c.playOnAwake) {
      root->Play();
      harness.Step();
      EXPECT_GT(root->particleCount(), 0) << "plays again on the next landing or fall";
    }
  }
}

TEST(EffectsTest, DeathSplashesBlueAndWhiteAndCoinsAreGold) {
  Harness harness;
  GameObject& death = harness.Engine().Instantiate(scenes::DeathEffectPrefab());
  GameObject& money = harness.Engine().Instantiate(scenes::MoneyParticlePrefab());
  harness.Step();
  // Colours are compared as exact red, green and blue, leaving alpha out; the tuple gives the set
  // its ordering.
  std::set<std::tuple<float, float, float>> splash;
  for (const ParticleSystem* system : Systems(death)) {
    for (const Particle& p : system->particles())
      splash.insert({p.startColor.r, p.startColor.g, p.startColor.b});
  }
  EXPECT_TRUE(splash.contains({palette::Water.r, palette::Water.g, palette::Water.b}));
  EXPECT_TRUE(splash.contains({1.0f, 1.0f, 1.0f}));
  // Without a live coin the colour loop below would pass having checked nothing.
  ASSERT_GT(Live(money), 0);
  for (const ParticleSystem* system : Systems(money)) {
    for (const Particle& p : system->particles()) EXPECT_EQ(p.startColor, palette::CoinGold);
  }
  for (const Particle& p : money.GetComponent<ParticleSystem>()->particles()) {
    EXPECT_GT(p.velocity.y, 0.0f) << "coins pop up";
  }
}

TEST(EffectsTest, SmokePuffSitsAtTheFeetAndPuffsAFewWhenPlayed) {
  Harness harness;
  GameObject& walker = harness.Engine().CreateGameObject("walker");
  walker.transform().SetPosition({4, 1, 2});
  ParticleSystem& puff = scenes::AddSmokePuff(harness.Engine(), walker.transform());
  EXPECT_EQ(puff.transform().parent(), &walker.transform());
  // Half a unit below the walker at height 1 puts the puff at 0.5, the height the distance check
  // below expects.
  EXPECT_EQ(puff.transform().localPosition(), Vector3(0, -0.5f, 0));
  EXPECT_FALSE(puff.main.looping);
  EXPECT_FALSE(puff.main.playOnAwake);

  harness.StepSeconds(0.5);
  EXPECT_EQ(puff.particleCount(), 0) << "the walker decides when";
  // The second round shows that the puff can be replayed.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    puff.Play();
    harness.Step();
    EXPECT_GE(puff.particleCount(), 6);
    EXPECT_LE(puff.particleCount(), 10);
    for (const Particle& p : puff.particles()) {
      EXPECT_GE(p.lifetime, 0.4f - kSlack);
      EXPECT_LE(p.lifetime, 0.6f + kSlack);
      EXPECT_LT(Vector3::Distance(p.position, {4, 0.5f, 2}), 0.4f) << "at the feet";
      EXPECT_GT(p.startColor.r, 0.8f) << "soft white-grey";
      EXPECT_NEAR(p.startColor.r, p.startColor.b, 0.1f);
    }
    // The walker is passed, and the puff is found as its child. One second exceeds the longest
    // lifetime of 0.6 s, so the next round's count of 6 to 10 holds no leftovers.
    StepChecking(harness, walker, 1.0);
    EXPECT_FALSE(puff.isPlaying());
  }
}

TEST(EffectsTest, ConfettiWaitsForTheWinThenRainsInTheBotColours) {
  Harness harness;
  GameObject& confetti = scenes::CreateConfetti(harness.Engine(), {0, 10, 0});
  EXPECT_FALSE(confetti.activeSelf());
  EXPECT_EQ(confetti.transform().position(), Vector3(0, 10, 0));
  harness.StepSeconds(1.0);
  EXPECT_EQ(Live(confetti), 0);

  // Activation alone must start the confetti; nothing here calls Play.
  confetti.SetActive(true);
  harness.Step();
  ASSERT_GT(Live(confetti), 0) << "starts at once";
  std::set<std::tuple<float, float, float>> colours;
  // Both start at 0, the x the confetti was created at, and widen to the outermost particles.
  float left = 0, right = 0;
  for (const ParticleSystem* system : Systems(confetti)) {
    for (const Particle& p : system->particles()) {
      colours.insert({p.startColor.r, p.startColor.g, p.startColor.b});
      EXPECT_NEAR(p.position.y, 10.0f, 0.5f) << "from above";
      EXPECT_LT(p.velocity.y, 0.0f) << "raining down";
      left = std::min(left, p.position.x);
      right = std::max(right, p.position.x);
    }
  }
  EXPECT_GT(right - left, 6.0f) << "spread over the island";
  const std::set<std::tuple<float, float, float>> accents{
      {palette::Pink.r, palette::Pink.g, palette::Pink.b},
      {palette::Orange.r, palette::Orange.g, palette::Orange.b},
      {palette::Purple.r, palette::Purple.g, palette::Purple.b},
      {palette::Teal.r, palette::Teal.g, palette::Teal.b},
      {palette::Yellow.r, palette::Yellow.g, palette::Yellow.b}};
  // Equality works both ways: all five accents must already appear in the first frame, and no
  // other colour may.
  EXPECT_EQ(colours, accents);

  StepChecking(harness, confetti, 2.7);
  EXPECT_GT(Live(confetti), 0) << "still raining near three seconds";
  StepChecking(harness, confetti, 3.5);
  EXPECT_EQ(Live(confetti), 0) << "and then done";
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
