// The window's multisampling choice by GL_RENDERER name (off by default on a renderer that draws
// on the CPU, on for a graphics card) and the spellings its environment switches take.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/render/window.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;

namespace {

struct RendererCase {
  std::string name;
  std::string glRenderer;
  bool software;
};

void PrintTo(const RendererCase& c, std::ostream* os) { *os << c.name; }

class MultisamplingByRenderer : public ::testing::TestWithParam<RendererCase> {};

TEST_P(MultisamplingByRenderer, AutoIsOffOnSoftwareAndOnForCards) {
  const RendererCase& c = GetParam();
  EXPECT_EQ(Window::SoftwareRenderer(c.glRenderer), c.software);
  EXPECT_EQ(Window::Multisampled(Multisampling::Auto, c.glRenderer), !c.software);
  // Asked for by name, the choice holds whatever the renderer.
  EXPECT_TRUE(Window::Multisampled(Multisampling::On, c.glRenderer));
  EXPECT_FALSE(Window::Multisampled(Multisampling::Off, c.glRenderer));
}

INSTANTIATE_TEST_SUITE_P(
    Render, MultisamplingByRenderer,
    ::testing::Values(
        RendererCase{"Llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        RendererCase{"Softpipe", "softpipe", true},
        RendererCase{"Swrast", "Mesa swrast", true},
        RendererCase{"ClassicSwrast", "Software Rasterizer", true},
        RendererCase{"UpperCaseLlvmpipe", "LLVMPIPE (LLVM 11.0.1, 128 bits)", true},
        RendererCase{"AppleSoftware", "Apple Software Renderer", true},
        RendererCase{"MicrosoftWarp", "D3D12 (Microsoft Basic Render Driver)", true},
        RendererCase{"IntelCard", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        // radeonsi names the LLVM it compiles with: a card all the same.
        RendererCase{"RadeonThroughLlvm", "AMD Radeon RX 6800 XT (navi21, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        RendererCase{"NvidiaCard", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        RendererCase{"VirtualCard", "virgl (Mesa Intel(R) Xe Graphics (TGL GT2))", false},
        RendererCase{"Unknown", "", false}),
    [](const ::testing::TestParamInfo<RendererCase>& info) { return info.param.name; });

TEST(WindowSwitches, TheEnvironmentsSpellingsAndWhatIsRefused) {
  struct Case {
    const char* text;
    std::optional<Multisampling> multisampling;
    std::optional<bool> on;
  };
  const Case cases[] = {
      {"auto", Multisampling::Auto, std::nullopt},
      {"AUTO", Multisampling::Auto, std::nullopt},
      {"on", Multisampling::On, true},
      {"1", Multisampling::On, true},
      {"True", Multisampling::On, true},
      {"off", Multisampling::Off, false},
      {"0", Multisampling::Off, false},
      {"false", Multisampling::Off, false},
      {"", std::nullopt, std::nullopt},
      {"4", std::nullopt, std::nullopt},
      {"on ", std::nullopt, std::nullopt},
      {"yes please", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Window::ParseMultisampling(c.text), c.multisampling) << '"' << c.text << '"';
    EXPECT_EQ(Window::ParseSwitch(c.text), c.on) << '"' << c.text << '"';
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
