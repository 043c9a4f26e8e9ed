#pragma once
// A scene drawn by the software renderer into memory, with a camera and an assets folder of its
// own (pictures written by the tests).
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"

namespace engine::test {

// An SVG of one rectangle filling the picture (or of the given body).
std::string SvgRect(int w, int h, const std::string& fill);
std::string Svg(int w, int h, const std::string& body);

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 540;
  static constexpr int HEIGHT = 960;

  RenderFixture();
  // The same scene drawn by `device` (a GL window's, say).
  explicit RenderFixture(std::shared_ptr<RenderDevice> device);
  ~RenderFixture() override;

  // Writes a file under the fixture's assets folder and returns its asset path.
  std::string WriteAsset(const std::string& name, const std::string& content);
  // One frame (1/60 s) and the picture it drew.
  Image Frame();
  // The screen pixel (origin top-left) of a world point through the main camera.
  glm::ivec2 PixelOf(glm::vec3 world) const;
  glm::vec4 At(const Image& image, glm::vec3 world) const;

  std::filesystem::path assets;
  std::shared_ptr<RenderDevice> device;
  Scene scene;
  RenderSystem* system = nullptr;
  Camera* camera = nullptr;
  std::vector<std::string> log;
};

// Colours compared with a tolerance (8-bit rounding and blending).
::testing::AssertionResult Near(glm::vec4 actual, glm::vec4 expected, float tolerance = 0.03f);

}  // namespace engine::test
