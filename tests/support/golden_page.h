#pragma once
// Report pages compared byte for byte with their fixtures in the test's GOLDEN_DIR; UPDATE_GOLDEN=1
// rewrites the fixture instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline void expectGolden(const std::string &page, const std::string &name) {
  const std::filesystem::path path = std::filesystem::path(GOLDEN_DIR) / name;
  if (std::getenv("UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << page;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing fixture " << path;
  const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(page, golden) << "page differs from " << path;
}

// How often `what` stands in `text`, overlaps counted.
inline int count(const std::string &text, const std::string &what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}
