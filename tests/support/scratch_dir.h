#pragma once
// ScratchDir: a fresh folder for one test, under the build's scratch folder when the build names
// one (else the system's temporary folder), removed with everything in it afterwards.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace testing_support {

inline std::filesystem::path ScratchRoot() {
#ifdef ZUMBLY_TEST_TMP
  const std::filesystem::path root = ZUMBLY_TEST_TMP;
  std::error_code ec;
  std::filesystem::create_directories(root, ec);
  return root;
#else
  return std::filesystem::temp_directory_path();
#endif
}

class ScratchDir {
 public:
  explicit ScratchDir(std::string_view prefix = "zumbly") {
    std::string pattern = (ScratchRoot() / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
