// The bots' names list: enough names for a full lobby many times over, each one a clean tag that
// fits above a character's head, none repeated; and what the reader makes of an edited file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "content/names_list.h"
#include "support/scratch_dir.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(NamesListTest, HasManyCleanDistinctNames) {
  std::ifstream file(ZUMBLY_ASSETS_DIR "/names.txt", std::ios::binary);
  ASSERT_TRUE(file) << "cannot open " << ZUMBLY_ASSETS_DIR "/names.txt";
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::vector<std::string> lines = Lines(text);
  EXPECT_GE(lines.size(), 680u);

  std::set<std::string> seen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& name = lines[i];
    SCOPED_TRACE(::testing::Message() << "line " << i + 1 << ": \"" << name << "\"");
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name.find('\r'), std::string::npos);
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(name.front())) ||
                 std::isspace(static_cast<unsigned char>(name.back())));
    EXPECT_GE(name.size(), 3u);
    EXPECT_LE(name.size(), 12u) << "fits the name tag";
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    }));
    EXPECT_TRUE(seen.insert(name).second) << "repeated";
  }
}

TEST(NamesListTest, AnEditedFileGivesValidUtf8NamesWithoutBlankLines) {
  testing_support::ScratchDir dir("names");
  const auto path = dir / "names.txt";
  {
    std::ofstream out(path, std::ios::binary);
    out << "Zo\xC3\xAB\r\n\nBad\xFF\x80name\ncut\xE6\xBC\n\xED\xA0\x80\n";
  }
  EXPECT_EQ(content::ReadNamesFile(path.string()),
            (std::vector<std::string>{"Zo\xC3\xAB", "Bad\xEF\xBF\xBD\xEF\xBF\xBDname", "cut\xEF\xBF\xBD",
                                      "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
