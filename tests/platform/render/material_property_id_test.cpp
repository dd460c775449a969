// Material properties by id, as the renderer reads them on every draw: an id reaches the same
// property as its name, for every kind and through copies, and an id never given out is a logged
// no-op.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

TEST(MaterialPropertyIds, AnIdReachesTheSamePropertyAsItsName) {
  Harness harness;
  EXPECT_EQ(Material::PropertyToID(Material::kColor), Material::kColorId);
  EXPECT_EQ(Material::PropertyToID(Material::kMainTex), Material::kMainTexId);
  const int wave = Material::PropertyToID("_WaveHeight");
  const int rim = Material::PropertyToID("_RimColor");
  EXPECT_EQ(Material::PropertyToID("_WaveHeight"), wave);
  EXPECT_NE(wave, rim);

  Material sea("Sea", Color::red());
  EXPECT_EQ(sea.GetColor(Material::kColorId), Color::red());
  EXPECT_FALSE(sea.HasProperty(wave));
  sea.SetFloat("_WaveHeight", 0.15f);
  EXPECT_TRUE(sea.HasProperty(wave));
  EXPECT_EQ(sea.GetFloat(wave), 0.15f);
  sea.SetFloat(wave, 0.3f);
  EXPECT_EQ(sea.GetFloat("_WaveHeight"), 0.3f) << "set again by id, not added twice";
  sea.SetColor(rim, Color::green());
  EXPECT_TRUE(sea.HasProperty("_RimColor"));
  EXPECT_EQ(sea.GetColor("_RimColor"), Color::green());
  sea.SetColor("_Color", Color::blue());
  EXPECT_EQ(sea.color(), Color::blue());
  auto foam = std::make_shared<Texture>("Foam", 2, 2);
  sea.SetTexture("_MainTex", foam);
  EXPECT_EQ(sea.GetTexture(Material::kMainTexId), foam);
  EXPECT_EQ(sea.mainTexture(), foam);

  const Material copy(sea);
  EXPECT_EQ(copy.GetFloat(wave), 0.3f);
  EXPECT_EQ(copy.GetColor(rim), Color::green());
  EXPECT_EQ(copy.color(), Color::blue());
  EXPECT_EQ(copy.mainTexture(), foam);
  EXPECT_EQ(harness.Engine().log().Count("Material"), 0u);

  // A colour and a float are kept apart even under one name.
  EXPECT_EQ(sea.GetFloat(rim), 0.0f);
  EXPECT_EQ(harness.Engine().log().Count("Material \"Sea\" has no float \"_RimColor\""), 1u);
}

TEST(MaterialPropertyIds, AnIdNeverGivenOutIsLoggedOnceAndChangesNothing) {
  struct Case {
    const char* label;
    void (*call)(Material&);
    const char* logged;
  };
  const Case cases[] = {
      {"SetFloat", [](Material& m) { m.SetFloat(-1, 2); }, "SetFloat on \"Sea\": -1 is not a property id"},
      {"SetColor", [](Material& m) { m.SetColor(1 << 30, Color::black()); },
       "SetColor on \"Sea\": 1073741824 is not a property id"},
      {"SetTexture", [](Material& m) { m.SetTexture(-7, std::make_shared<Texture>("Stray", 1, 1)); },
       "SetTexture on \"Sea\": -7 is not a property id"},
      {"GetFloat", [](Material& m) { EXPECT_EQ(m.GetFloat(-1), 0.0f); }, "GetFloat on \"Sea\": -1 is not"},
      {"GetColor", [](Material& m) { EXPECT_EQ(m.GetColor(-1), Color::white()); },
       "GetColor on \"Sea\": -1 is not"},
  };
  for (const Case& c : cases) {
    Harness harness;
    Material sea("Sea", Color::red());
    const auto version = sea.version();
    for (int i = 0; i < 3; ++i) c.call(sea);
    EXPECT_EQ(sea.version(), version) << c.label;
    EXPECT_EQ(sea.color(), Color::red()) << c.label;
    EXPECT_EQ(sea.mainTexture(), nullptr) << c.label;
    EXPECT_FALSE(sea.HasProperty(-1)) << c.label;
    EXPECT_EQ(harness.Engine().log().Count(c.logged), 1u) << c.label;
    EXPECT_EQ(harness.Engine().log().Count("Material"), 1u) << c.label << ": nothing else is logged";
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
