// Text from the store and from content files made valid UTF-8 (U+FFFD for every ill-formed
// piece, as Unicode recommends), and cut to a number of characters without splitting one.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/core/utf8.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

namespace {

#define FFFD "\xEF\xBF\xBD"

struct Utf8Case {
  const char* name;
  std::string text;
  std::string valid;
};

void PrintTo(const Utf8Case& c, std::ostream* out) {
  *out << c.name;
}

class ValidUtf8Table : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(ValidUtf8Table, ReplacesEachIllFormedPieceAndKeepsTheRest) {
  EXPECT_EQ(platform::ValidUtf8(GetParam().text), GetParam().valid);
}

// Expectations agree with Python's bytes.decode("utf-8", "replace").
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidUtf8Table,
    ::testing::Values(
        Utf8Case{"Empty", "", ""},
        Utf8Case{"Ascii", "Zed 42", "Zed 42"},
        Utf8Case{"Multibyte", "Zo\xC3\xAB \xD0\xB6 \xE6\xBC\xA2 \xF0\x9F\x98\x80",
                 "Zo\xC3\xAB \xD0\xB6 \xE6\xBC\xA2 \xF0\x9F\x98\x80"},
        // U+0080, U+07FF, U+0800, U+D7FF, U+E000, U+FFFF, U+10000, U+10FFFF: the edges of each range.
        Utf8Case{"RangeEdges",
                 "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                 "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        Utf8Case{"LoneContinuations", "a\x80" "b\xBF", "a" FFFD "b" FFFD},
        Utf8Case{"ContinuationsInARow", "\x80\x80", FFFD FFFD},
        Utf8Case{"TruncatedAtTheEnd", "ok\xE2\x82", "ok" FFFD},
        Utf8Case{"TruncatedBeforeAscii", "\xE2\x82" "A\xF0\x9F\x98" "B", FFFD "A" FFFD "B"},
        Utf8Case{"LeadAloneAtTheEnd", "x\xC3", "x" FFFD},
        Utf8Case{"OverlongTwoBytes", "\xC0\xAF\xC1\xBF", FFFD FFFD FFFD FFFD},
        Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", FFFD FFFD FFFD},
        Utf8Case{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", FFFD FFFD FFFD FFFD},
        Utf8Case{"Surrogates", "\xED\xA0\x80\xED\xBF\xBF", FFFD FFFD FFFD FFFD FFFD FFFD},
        Utf8Case{"PastU10FFFF", "\xF4\x90\x80\x80\xF5\x80", FFFD FFFD FFFD FFFD FFFD FFFD},
        Utf8Case{"NeverALead", "\xFE\xFF", FFFD FFFD},
        Utf8Case{"NulIsKept", std::string("a\0b", 3), std::string("a\0b", 3)},
        Utf8Case{"Mixed", "Zo\xC3\xAB\xFF\xE6\xBC\xA2\xE6\xBC", "Zo\xC3\xAB" FFFD "\xE6\xBC\xA2" FFFD}),
    [](const auto& info) { return std::string(info.param.name); });

struct PrefixCase {
  const char* name;
  std::string text;
  std::size_t limit;
  std::string prefix;
};

void PrintTo(const PrefixCase& c, std::ostream* out) {
  *out << c.name;
}

class ValidUtf8PrefixTable : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(ValidUtf8PrefixTable, CountsCharactersNotBytes) {
  EXPECT_EQ(platform::ValidUtf8Prefix(GetParam().text, GetParam().limit), GetParam().prefix);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidUtf8PrefixTable,
    ::testing::Values(
        PrefixCase{"ShorterThanTheLimit", "Zed", 16, "Zed"},
        PrefixCase{"ExactlyTheLimit", "abcd", 4, "abcd"},
        PrefixCase{"AsciiCut", "abcdef", 4, "abcd"},
        PrefixCase{"TwoByteCharacters", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},
        PrefixCase{"FourByteCharacters", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82", 2,
                   "\xF0\x9F\x98\x80\xF0\x9F\x98\x81"},
        PrefixCase{"AReplacementIsOneCharacter", "\xFF\xFF" "abc", 3, FFFD FFFD "a"},
        PrefixCase{"CutInsideAValidSequenceNever", "ab\xE6\xBC\xA2", 3, "ab\xE6\xBC\xA2"},
        PrefixCase{"ZeroCharacters", "abc", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
