#pragma once
// Filling a file system to its last byte, for tests of a full disk (on a small tmpfs of their own).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>

namespace testing_support {

// Writes `file` until the file system holding it has no byte left.
inline void FillUp(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  for (std::size_t chunk : {std::size_t{65536}, std::size_t{4096}, std::size_t{1}}) {
    const std::string bytes(chunk, 'f');
    while (::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) {
    }
  }
  EXPECT_EQ(errno, ENOSPC);
  ::close(fd);
}

}  // namespace testing_support
