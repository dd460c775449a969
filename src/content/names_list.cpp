/*
 * Loads the bots' names once per process, trying each place in turn and falling back to a built-in
 * list.
 */
#include "content/names_list.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace content {

namespace {
// Follows Linux's link to the running program. On failure the path is empty, so the first
// candidate becomes relative to the working directory.
std::filesystem::path ProgramDir() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path{} : exe.parent_path();
}
}  // namespace

std::vector<std::string> ReadNamesFile(const std::string& path) {
  std::vector<std::string> names;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // getline leaves the carriage return of a Windows line ending; removing it first lets a blank
    // line count as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The file is text anyone may edit; a tag shows only valid UTF-8.
    if (!line.empty()) names.push_back(platform::ValidUtf8(line));
  }
  return names;
}

const std::vector<std::string>& NamesList(platform::Log& log) {
  // Filled by the first call only, so later edits to the file go unseen until a restart.
  static const std::vector<std::string> names = [&log] {
    const std::filesystem::path candidates[] = {ProgramDir() / "assets" / "names.txt",
                                                std::filesystem::path(ZUMBLY_ASSETS_DIR) / "names.txt"};
    for (const auto& path : candidates) {
      auto list = ReadNamesFile(path.string());
      // A file that opens but holds no names is passed over like a missing one.
      if (!list.empty()) return list;
    }
    log.Warning(fmt::format("cannot read the names list ({}); bots get a few names of our own",
                            candidates[1].string()));
    return std::vector<std::string>{"Bubbles", "Zippy",  "Pogo",      "Noodle",
                                    "Biscuit", "Sprout", "Jellybean", "Wobble"};
  }();
  return names;
}

}  // namespace content
