// Particle systems: counts from bursts and rates, lifetimes, the end of a system that does not
// loop, gravity, play on awake, Stop and Clear, colour and size over life, shapes, and repeatable
// runs.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene_api.h"
#include "platform/render/particle_system.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// One emitter at (0, 10, 0), set up before it wakes. Defaults here are long-lived, still and
// emitting by bursts only, so that each test turns on just what it looks at.
struct Scene {
  Harness harness;
  // Filled in by the scene function, so it is null until LoadScene in the constructor has run.
  ParticleSystem* system = nullptr;
  explicit Scene(const std::function<void(ParticleSystem&)>& setup, std::uint64_t seed = 1)
      : harness(platform::testing::HarnessOptions{.seed = seed}) {
    // The scene function captures setup by reference, and setup lives only as long as the
    // constructor call that receives it. The scene is therefore loaded below, inside the
    // constructor.
    harness.RegisterScene(0, [&](Engine& engine) {
      GameObject& emitter = engine.CreateGameObject("emitter");
      emitter.transform().SetPosition({0, 10, 0});
      system = &emitter.AddComponent<ParticleSystem>();
      // Equal ends of the range give every particle the same value. At 100 s no particle dies
      // during a test that does not set its own lifetime, so the counts are pure emission counts.
      system->main.startLifetime = {100, 100};
      system->main.startSpeed = {0, 0};
      system->emission.rateOverTime = 0;
      // Runs after the defaults, so whatever a test sets here wins.
      setup(*system);
    });
    harness.LoadScene(0);
  }
  int count() const { return system->particleCount(); }
};

TEST(ParticleBursts, EmitExactlyTheirCountAtTheirTime) {
  // The default frame is 1/60 s. Five frames reach 0.083 s, just short of the first burst, and the
  // sixth reaches 0.1 s. Frame 14 is at 0.233 s and frame 15 at 0.25 s, where 5 + 7 = 12.
  Scene s([](ParticleSystem& p) { p.emission.bursts = {{0.1f, 5}, {0.25f, 7}}; });
  s.harness.Step(5);
  EXPECT_EQ(s.count(), 0);
  s.harness.Step();  // 0.1 s
  EXPECT_EQ(s.count(), 5);
  s.harness.Step(8);
  EXPECT_EQ(s.count(), 5);
  s.harness.Step();  // 0.25 s
  EXPECT_EQ(s.count(), 12);
  s.harness.Step(30);
  EXPECT_EQ(s.count(), 12) << "each burst fires once per cycle";
}

TEST(ParticleBursts, RepeatEachCycleOfALoopAndStopAtMaxParticles) {
  Scene s([](ParticleSystem& p) {
    p.main.duration = 1;
    p.emission.bursts = {{0, 3}, {0.5f, 4}};
  });
  s.harness.Step();
  EXPECT_EQ(s.count(), 3) << "a burst at 0 fires as the cycle starts";
  // With the single step before it this makes 121 frames, about 2.017 s. Cycles have begun at 0, 1
  // and 2 s and the later burst has fired at 0.5 and 1.5 s, giving 9 + 8 = 17. Without that extra
  // frame the total would hang on how the boundary at 2 s is treated.
  s.harness.StepSeconds(2);
  EXPECT_EQ(s.count(), 3 * 3 + 4 * 2) << "three cycles begun, two half-way bursts";

  Scene capped([](ParticleSystem& p) {
    p.main.maxParticles = 20;
    p.emission.bursts = {{0, 50}};
  });
  capped.harness.Step();
  EXPECT_EQ(capped.count(), 20);
  // The cap holds for emission by hand as well as for bursts: the system is already full, so none
  // of the five is added.
  capped.system->Emit(5);
  EXPECT_EQ(capped.count(), 20);
}

TEST(ParticleRate, EmitsRateTimesTimeWhateverTheFrameTime) {
  struct Case {
    float rate;
    double frameTime;
    int frames;
    int expected;
  };
  // Expected is rate times total time, rounded down: 10 a second over 21 frames is 3.5, so 3
  // particles. The last case needs 250 births in each frame, which fails if a frame can emit only
  // one.
  const std::vector<Case> cases = {
      {10, 1 / 60.0, 60, 10},   {30, 1 / 60.0, 30, 15}, {7, 1 / 30.0, 90, 21},
      {100, 1 / 60.0, 60, 100}, {10, 1 / 60.0, 21, 3},  {10, 1 / 60.0, 150, 25},  // 2.5 s spans three cycles
      {1000, 0.25, 4, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " a second, frames of " + std::to_string(c.frameTime));
    Scene s([&](ParticleSystem& p) {
      p.main.duration = 1;
      // Well above the largest expected count, 1000, so the cap cannot hide a wrong rate.
      p.main.maxParticles = 10000;
      p.emission.rateOverTime = c.rate;
    });
    s.harness.SetFrameTime(c.frameTime);
    s.harness.Step(c.frames);
    EXPECT_EQ(s.count(), c.expected);
  }
}

TEST(ParticleRate, ParticlesAreBornAtTheirMomentInsideALongFrame) {
  // At 10 a second the births fall at 0.1, 0.2 and 0.3 s, the first one a full interval after the
  // start. At the end of the 0.3 s frame their ages are 0.2, 0.1 and 0, listed oldest first.
  Scene s([](ParticleSystem& p) { p.emission.rateOverTime = 10; });
  s.harness.SetFrameTime(0.3);
  s.harness.Step();
  std::vector<float> ages;
  for (const Particle& p : s.system->particles()) ages.push_back(p.age);
  ASSERT_EQ(ages.size(), 3u);
  EXPECT_NEAR(ages[0], 0.2f, 1e-5);
  EXPECT_NEAR(ages[1], 0.1f, 1e-5);
  EXPECT_NEAR(ages[2], 0.0f, 1e-5);
}

TEST(ParticleLifetimes, EndParticlesWhenTheirTimeIsUp) {
  Scene s([](ParticleSystem& p) {
    p.main.startLifetime = {0.5f, 0.5f};
    p.emission.bursts = {{0, 5}};
  });
  // The burst at 0 ages through the whole first frame, so after 29 frames the particles are 0.483
  // s old. One frame later their age reaches the lifetime, and reaching it is enough to end them.
  s.harness.Step(29);
  EXPECT_EQ(s.count(), 5);
  s.harness.Step();  // 0.5 s after the burst
  EXPECT_EQ(s.count(), 0);

  Scene spread([](ParticleSystem& p) {
    p.main.startLifetime = {0.2f, 0.6f};
    p.emission.bursts = {{0, 200}};
  });
  spread.harness.Step();
  for (const Particle& p : spread.system->particles()) {
    EXPECT_GE(p.lifetime, 0.2f);
    EXPECT_LE(p.lifetime, 0.6f);
  }
  // Frame 24 is at 0.4 s, the middle of the lifetime range, so about 100 of the 200 should be
  // left. The bounds of 50 and 150 leave wide room for chance.
  spread.harness.Step(23);  // 0.4 s
  EXPECT_GT(spread.count(), 50);
  EXPECT_LT(spread.count(), 150);
  spread.harness.Step(12);  // 0.6 s
  EXPECT_EQ(spread.count(), 0);
}

TEST(ParticleLifetimes, ASystemThatDoesNotLoopStopsAfterDelayDurationAndLastLife) {
  Scene s([](ParticleSystem& p) {
    p.main.looping = false;
    p.main.duration = 1;
    p.main.startDelay = 0.25f;
    p.main.startLifetime = {0.3f, 0.5f};
    p.emission.rateOverTime = 20;
  });
  s.harness.Step(15);  // the delay
  EXPECT_EQ(s.count(), 0);
  EXPECT_TRUE(s.system->isPlaying());
  s.harness.Step(60);  // 1.25 s: the cycle is over
  // The two flags part here: emission has ended, but the system counts as playing until its last
  // particle is gone. That one is born at 0.25 + 20/20 = 1.25 s and ends between 1.55 and 1.75 s.
  EXPECT_FALSE(s.system->isEmitting());
  EXPECT_TRUE(s.system->isPlaying());
  s.harness.Step(17);  // 1.533 s: the last particle, born at 1.25 s, lives at least 0.3 s
  EXPECT_TRUE(s.system->isPlaying());
  s.harness.Step(13);  // 1.75 s: and at most 0.5 s
  EXPECT_FALSE(s.system->isPlaying());
  EXPECT_EQ(s.count(), 0);
}

TEST(ParticleMotion, GravityPullsParticlesDownByItsModifier) {
  for (float modifier : {0.0f, 1.0f, 0.5f}) {
    SCOPED_TRACE(modifier);
    Scene s([&](ParticleSystem& p) {
      p.main.gravityModifier = modifier;
      // With no radius the particle starts exactly at the emitter, so its height can be checked
      // against 10.
      p.shape.radius = 0;
      p.emission.bursts = {{0, 1}};
    });
    s.harness.Step(30);
    ASSERT_EQ(s.count(), 1);
    const Particle& p = s.system->particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f * modifier * 0.5f, 1e-4);
    // Half a second of full gravity gives a drop of 1.226 m, to 8.774. Adding velocity times frame
    // time after each velocity update would fall about 0.04 m too far, so the tolerance demands a
    // step that is exact for constant acceleration.
    EXPECT_NEAR(p.position.y, 10 - 0.5f * 9.81f * modifier * 0.25f, 1e-4);
    EXPECT_EQ(p.velocity.x, 0);
  }
}

TEST(ParticleMotion, ParticlesStayInTheWorldWhenTheEmitterMoves) {
  Scene s([](ParticleSystem& p) {
    p.main.startSpeed = {2, 2};
    p.shape.radius = 0;
    p.shape.angle = 0;
    p.emission.bursts = {{0, 1}};
  });
  s.harness.Step();
  const Vector3 before = s.system->particles()[0].position;
  // A particle that followed its emitter would jump about 50 along x, which the check on x below
  // would catch.
  s.system->transform().SetPosition({50, 0, 0});
  s.harness.Step(6);
  const Vector3 after = s.system->particles()[0].position;
  EXPECT_NEAR(after.x, before.x, 1e-5);
  EXPECT_NEAR(after.z, before.z + 0.2f, 1e-4) << "forward at 2 m/s for 0.1 s";
}

TEST(ParticleShapes, AConeEmitsAlongTheObjectsForwardWithinItsAngle) {
  Scene s([](ParticleSystem& p) {
    p.transform().SetEulerAngles({0, 90, 0});  // forward is +X
    p.shape = {ParticleShapeType::Cone, 0.5f, 30};
    p.main.startSpeed = {1, 1};
  });
  // No frame is stepped after this, so the positions read below are still the birth points.
  s.system->Emit(300);
  float widest = 0;
  for (const Particle& p : s.system->particles()) {
    const float angle = Vector3::Angle(p.velocity, Vector3::right());
    widest = std::max(widest, angle);
    EXPECT_LE(angle, 30.01f);
    EXPECT_NEAR(p.position.x, 0, 1e-5) << "the disc faces forward";
    EXPECT_LE(Vector3::Distance(p.position, {0, 10, 0}), 0.5f + 1e-5);
  }
  EXPECT_GT(widest, 20) << "the spread uses the angle";
}

TEST(ParticleShapes, ASphereEmitsOutwardsFromInsideItsRadius) {
  Scene s([](ParticleSystem& p) {
    p.shape = {ParticleShapeType::Sphere, 2, 0};
    p.main.startSpeed = {3, 3};
  });
  s.system->Emit(300);
  Vector3 mean;
  for (const Particle& p : s.system->particles()) {
    const Vector3 offset = p.position - Vector3{0, 10, 0};
    EXPECT_LE(offset.magnitude(), 2 + 1e-4);
    EXPECT_NEAR(p.velocity.magnitude(), 3, 1e-4);
    // An offset this close to the centre is too short to give a reliable direction, so it is left
    // out of the outward check.
    if (offset.magnitude() > 1e-3) {
      EXPECT_GT(Vector3::Dot(offset.normalized(), p.velocity.normalized()), 0.999f);
    }
    mean += p.velocity / 300.0f;
  }
  // If all particles flew one way the mean would have length 3. For 300 evenly spread directions
  // it is typically about 3 / sqrt(300) = 0.17.
  EXPECT_LT(mean.magnitude(), 0.6f) << "all round, not one way";
}

TEST(ParticlePlayback, PlayOnAwakeDecidesWhetherItStartsWithItsObject) {
  for (bool playOnAwake : {true, false}) {
    SCOPED_TRACE(playOnAwake);
    Scene s([&](ParticleSystem& p) {
      p.main.playOnAwake = playOnAwake;
      p.emission.rateOverTime = 10;
    });
    // Checked before any step: loading the scene alone is enough to start the system.
    EXPECT_EQ(s.system->isPlaying(), playOnAwake);
    s.harness.StepSeconds(1);
    EXPECT_EQ(s.count(), playOnAwake ? 10 : 0);
    // Calling Play on a system that is already playing must neither drop its particles nor disturb
    // its rate: the count goes from 10 to 20.
    s.system->Play();
    s.harness.StepSeconds(1);
    EXPECT_EQ(s.count(), playOnAwake ? 20 : 10);
  }
}

TEST(ParticlePlayback, StopLetsParticlesFinishAndClearRemovesThem) {
  Scene s([](ParticleSystem& p) {
    p.main.startLifetime = {0.5f, 0.5f};
    p.emission.rateOverTime = 20;
  });
  s.harness.StepSeconds(1);
  const int alive = s.count();
  ASSERT_GT(alive, 5);
  // Stop ends emission only. About 10 particles are alive (20 a second, 0.5 s each), and the next
  // 0.1 s takes just the oldest of them, so isPlaying stays true until the rest have run out.
  s.system->Stop();
  s.harness.Step(6);
  EXPECT_LT(s.count(), alive);
  EXPECT_GT(s.count(), 0);
  EXPECT_TRUE(s.system->isPlaying());
  s.harness.StepSeconds(0.5);
  EXPECT_EQ(s.count(), 0);
  EXPECT_FALSE(s.system->isPlaying());

  s.system->Play();
  s.harness.StepSeconds(0.25);
  EXPECT_EQ(s.count(), 5);
  s.system->Clear();
  EXPECT_EQ(s.count(), 0);
  s.harness.StepSeconds(0.25);
  EXPECT_EQ(s.count(), 5) << "emission carries on after Clear";
}

TEST(ParticlePlayback, ADisabledSystemOrInactiveObjectStandsStill) {
  Scene s([](ParticleSystem& p) {
    p.main.playOnAwake = false;
    // Gravity makes any hidden update show: a particle still being simulated would change its
    // position, just as continued emission would raise the count above 5.
    p.main.gravityModifier = 1;
    p.emission.rateOverTime = 10;
  });
  s.system->Play();
  s.harness.StepSeconds(0.5);
  const Vector3 first = s.system->particles()[0].position;
  s.system->SetEnabled(false);
  s.harness.StepSeconds(1);
  EXPECT_EQ(s.count(), 5);
  EXPECT_EQ(s.system->particles()[0].position, first);
  s.system->SetEnabled(true);
  // No frame runs between enabling the component and deactivating its object, so the count of 5
  // tests the inactive object alone.
  s.system->gameObject().SetActive(false);
  s.harness.StepSeconds(1);
  EXPECT_EQ(s.count(), 5);
}

TEST(ParticleLook, ColourAndSizeFollowTheirCurvesOverLife) {
  Scene s([](ParticleSystem& p) {
    p.main.startLifetime = {1, 1};
    p.main.startSize = {2, 2};
    p.main.startColor = {1, 0.5f, 1, 1};
    p.colorOverLifetime = {true, Color::white(), {0, 0, 1, 0}};
    p.sizeOverLifetime = {true, 1, 0};
    p.emission.bursts = {{0, 1}};
  });
  s.harness.Step();
  ASSERT_EQ(s.count(), 1);
  s.harness.Step(29);  // half its life
  const Particle& p = s.system->particles()[0];
  // Halfway, the colour curve is {0.5, 0.5, 1, 0.5}, and it multiplies the start colour: green is
  // 0.5 * 0.5 = 0.25. Size is 2 * 0.5 = 1.
  EXPECT_NEAR(p.normalizedAge(), 0.5f, 1e-5);
  EXPECT_NEAR(p.color.r, 0.5f, 1e-5);
  EXPECT_NEAR(p.color.g, 0.25f, 1e-5);
  EXPECT_NEAR(p.color.b, 1.0f, 1e-5);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-5) << "alpha fades too";
  EXPECT_NEAR(p.size, 1.0f, 1e-5);
  // The start colour stays untouched, so each frame can work from it instead of compounding the
  // previous frame's result.
  EXPECT_EQ(p.startColor, (Color{1, 0.5f, 1, 1}));
}

TEST(ParticleRandomness, ComesFromTheEnginesSeededGenerator) {
  auto positions = [](std::uint64_t seed) {
    Scene s(
        [](ParticleSystem& p) {
          p.shape = {ParticleShapeType::Sphere, 1, 0};
          p.main.startSpeed = {1, 3};
          p.emission.bursts = {{0, 20}};
        },
        seed);
    s.harness.Step(10);
    std::vector<float> xs;
    for (const Particle& p : s.system->particles()) xs.push_back(p.position.x);
    return xs;
  };
  // Exact float equality is intended: the same seed must replay the same run. The second check
  // makes sure the seed has an effect at all.
  EXPECT_EQ(positions(3), positions(3));
  EXPECT_NE(positions(3), positions(4));
}

TEST(ParticleMisuse, ABadDurationOrShapeIsLoggedOnce) {
  Scene s([](ParticleSystem& p) {
    p.main.duration = 0;
    p.shape.angle = 120;
    p.emission.rateOverTime = 10;
  });
  s.harness.StepSeconds(1);
  // Sixty frames have run with the bad settings, so a count of 1 shows that the message is not
  // repeated each frame.
  EXPECT_EQ(s.harness.Engine().log().Count("duration must be above 0"), 1u);
  EXPECT_EQ(s.harness.Engine().log().Count("the shape needs"), 1u);
  EXPECT_GT(s.count(), 0) << "it still emits";
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
