#pragma once
// Where the tests leave their pictures for a person to look at: <build>/screenshots/<folder>/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/Image.h"

namespace quimbly::test {

inline void SaveScreenshot(const engine::Image& image, const std::string& folder, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(QUIMBLY_BINARY_DIR) / "screenshots" / folder;
  std::filesystem::create_directories(dir);
  std::string error;
  EXPECT_TRUE(engine::SavePng(image, dir / name, &error)) << error;
}

}  // namespace quimbly::test
