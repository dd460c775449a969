// The painted sprites keep their exact pixels: each one's bytes hash to the value recorded from the
// first painter (the one that evaluated every shape at every pixel), so a faster painter that
// changes a single byte of any sprite fails here.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/sprite_art.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using namespace content;

namespace {

// Paints each listed sprite and compares a hash of its pixel bytes with a stored one. Cases
// supplies the table, gtest turns every row into a test of its own, and the test body runs that
// row's paint function against a fresh engine and passes the pixels to this hash. The bytes are
// folded in strictly in order, so two swapped bytes change the result as surely as an altered one.
// A new sprite or size needs only a new row.
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
  return hash;
}

// One row of the table: what to paint and what the result must hash to.
struct PaintedCase {
  const char* name;
  // Takes an engine because the round buttons and the icons on them are made for one; the other
  // painters ignore it, but sharing one signature lets a single test body run them all.
  std::function<std::shared_ptr<Sprite>(Engine&)> paint;
  std::uint64_t hash;
};

// gtest finds this overload by argument-dependent lookup, so it must stay in the same namespace as
// PaintedCase. Without it, a failure would show the struct as a dump of raw bytes.
void PrintTo(const PaintedCase& c, std::ostream* out) {
  *out << c.name;
}

using R = Constants::Ranks;

// Being a local static, the table is built on the first call, so it is ready whenever gtest asks
// for the parameters, whatever order other static objects are initialised in.
const std::vector<PaintedCase>& Cases() {
  static const std::vector<PaintedCase> cases{
      // The sizes the game uses.
      {"TrophyBronze", [](Engine&) { return BuildTrophySprite(R::Bronze); }, 0x6bedac4be4d16b91ull},
      {"TrophySilver", [](Engine&) { return BuildTrophySprite(R::Silver); }, 0xf1583c21a69c8385ull},
      {"TrophyGold", [](Engine&) { return BuildTrophySprite(R::Gold); }, 0x210b4dc5707b60c5ull},
      {"TrophyPlatinum", [](Engine&) { return BuildTrophySprite(R::Platinum); }, 0x3d4f63cbc443da0dull},
      {"TrophyDiamond", [](Engine&) { return BuildTrophySprite(R::Diamond); }, 0x6a618ca3a5aff031ull},
      {"TrophyChallenger", [](Engine&) { return BuildTrophySprite(R::Challenger); }, 0xe2f89d521c9a0911ull},
      {"DotFilled", [](Engine&) { return BuildDotSprite(true); }, 0xd5ad997298d28ce5ull},
      {"DotEmpty", [](Engine&) { return BuildDotSprite(false); }, 0xb7874b38eb5d4445ull},
      {"Badge", [](Engine&) { return BuildBadgeSprite(); }, 0x936c92d60777abbdull},
      {"CoinIcon", [](Engine&) { return BuildCoinIconSprite(); }, 0x4c07bcbfa03c65c9ull},
      {"BotIcon", [](Engine&) { return BuildBotIconSprite(); }, 0x2ef5be597fe41c79ull},
      {"JoystickBase", [](Engine&) { return BuildJoystickBaseSprite(); }, 0x77fc8ce7a76ebaa5ull},
      {"JoystickKnob", [](Engine&) { return BuildJoystickKnobSprite(); }, 0x23b9e2f3733916e1ull},
      {"ButtonPrimary", [](Engine&) { return BuildButtonSprite(ButtonStyle::Primary); },
       0xb45d1260c3568c21ull},
      {"ButtonSecondary", [](Engine&) { return BuildButtonSprite(ButtonStyle::Secondary); },
       0xe23dd4a67f66ed61ull},
      {"Panel", [](Engine&) { return BuildPanelSprite(); }, 0x2bd200e350839ea5ull},
      {"SoundOn", [](Engine&) { return BuildSoundOnIconSprite(); }, 0x4a717b24ae452f8dull},
      {"SoundOff", [](Engine&) { return BuildSoundOffIconSprite(); }, 0xedffb1bfc0dae989ull},
      {"NamesOn", [](Engine&) { return BuildNamesOnIconSprite(); }, 0x65286488250b6921ull},
      {"NamesOff", [](Engine&) { return BuildNamesOffIconSprite(); }, 0xb04ad88faa354ce9ull},
      {"Skins", [](Engine&) { return BuildSkinsIconSprite(); }, 0x7330ece795fc9a25ull},
      {"DailyReward", [](Engine&) { return BuildDailyRewardIconSprite(); }, 0xfd3c333430ebc57dull},
      {"Video", [](Engine&) { return BuildVideoIconSprite(); }, 0x8117ef3cd9e20c7dull},
      {"RoundLit", [](Engine& e) { return RoundIconButtonSprite(e, "Skins Button", SkinsIconSprite(e)); },
       0x2ddbe5aae78ed5efull},
      {"RoundDrained",
       [](Engine& e) {
         // The lit case above leaves the face at its default; naming Drained here pins the other
         // look too. The icon is fetched from the same engine that the button is made for.
         return RoundIconButtonSprite(e, "Sound Off Button", SoundOffIconSprite(e), RoundFace::Drained);
       },
       0x88970c97185dc118ull},
      // Odd, small and clamped sizes: shapes cut by the canvas edge and shapes near a pixel wide.
      {"Trophy37", [](Engine&) { return BuildTrophySprite(R::Challenger, 37); }, 0x71a86b08002399c3ull},
      {"Trophy3", [](Engine&) { return BuildTrophySprite(R::Gold, 3); }, 0x6146361a9a2466f0ull},
      {"Dot5Empty", [](Engine&) { return BuildDotSprite(false, 5); }, 0xb073915dda262771ull},
      {"Coin17", [](Engine&) { return BuildCoinIconSprite(17); }, 0xdd94ad0ca77d29beull},
      {"Knob301", [](Engine&) { return BuildJoystickKnobSprite(301); }, 0xc3e2507d252c86c4ull},
      {"Button77x40", [](Engine&) { return BuildButtonSprite(ButtonStyle::Primary, 77, 40); },
       0x43e73ac65a381ca4ull},
      {"Button1000x141", [](Engine&) { return BuildButtonSprite(ButtonStyle::Secondary, 1000, 141); },
       0x3f7dc4ea2ad51761ull},
      {"Panel300x61", [](Engine&) { return BuildPanelSprite(300, 61); }, 0x007c72c7838834c5ull},
      {"SoundOn19", [](Engine&) { return BuildSoundOnIconSprite(19); }, 0x091be2eba1bd1faeull},
      {"NamesOff200", [](Engine&) { return BuildNamesOffIconSprite(200); }, 0x466aeac621cf7bb2ull},
      {"Video33", [](Engine&) { return BuildVideoIconSprite(33); }, 0x28c7f3255fa8f2ddull},
      {"Skins64", [](Engine&) { return BuildSkinsIconSprite(64); }, 0x9530a2db8e997efdull},
      {"DailyReward250", [](Engine&) { return BuildDailyRewardIconSprite(250); }, 0xac1b23ec20d1a365ull},
  };
  return cases;
}

// Needs no state of its own: it only gives the tests GetParam, and each test makes its own harness
// so that no sprite carries over from one case to the next.
class SpritePixels : public ::testing::TestWithParam<PaintedCase> {};

TEST_P(SpritePixels, AreByteForByteTheRecordedPicture) {
  platform::testing::Harness harness;
  // The harness must outlive the sprite's use here, since some painters work through its engine.
  const auto sprite = GetParam().paint(harness.Engine());
  // A painter that returns null ends the case here, before its pixels are read.
  ASSERT_TRUE(sprite);
  // On a mismatch the message is laid out like a table row, with "..." where the paint function
  // goes, so the new hash can be copied after an intended change. Padding to 16 digits keeps
  // leading zeros, as in Panel300x61's 0x007c72c7838834c5. The size follows, which helps tell a
  // resized sprite from a repainted one.
  EXPECT_EQ(Fnv1a(sprite->pixels()), GetParam().hash)
      << fmt::format("{{\"{}\", ..., 0x{:016x}ull}} ({} x {})", GetParam().name, Fnv1a(sprite->pixels()),
                     sprite->width(), sprite->height());
}

// Names each test after its row instead of its index, so one sprite can be picked with a filter.
// gtest accepts only letters, digits and underscores here and rejects duplicates, so the row names
// must keep to that.
INSTANTIATE_TEST_SUITE_P(Painted, SpritePixels, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
