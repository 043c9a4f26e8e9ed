/*
 * Sets up and takes down the small world a rendering test draws in: an empty assets folder, an
 * off-screen device unless one is given, and a scene with a render system and a main camera. The
 * asset override and the log capture are in place before the device and the system are made, and
 * the destructor takes both back because they outlast the fixture. A test writes its SVG files,
 * adds objects, draws with Frame and looks up colours at world points.
 */
#include "RenderFixture.h"

#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"

namespace engine::test {

// The view box equals the size, so one unit in `body` is one source pixel.
std::string Svg(int w, int h, const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">" +
         body + "</svg>";
}

std::string SvgRect(int w, int h, const std::string& fill) {
  return Svg(w, h, "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
                       std::to_string(h) + "\" fill=\"" + fill + "\"/>");
}

RenderFixture::RenderFixture() : RenderFixture(nullptr) {}

RenderFixture::RenderFixture(std::shared_ptr<RenderDevice> given) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Named after the suite and the test, so tests do not share a folder; leftovers of an earlier
  // run are removed first.
  assets = std::filesystem::temp_directory_path() /
           ("quimbly-render-" + std::string(info->test_suite_name()) + "-" + info->name());
  std::filesystem::remove_all(assets);
  std::filesystem::create_directories(assets);
  AssetsFolder::SetOverride(assets);
  ResetAssetReports();
  Log::Capture(&log);
  device = given ? std::move(given) : RenderDevice::CreateOffscreen(WIDTH, HEIGHT);
  system = scene.AddSystem<RenderSystem>(device);
  GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
  camera = cam->AddComponent<Camera>();
  // Half the height in units: 960 pixels show 20 units, 48 pixels each, and the 540 across show
  // 11.25.
  camera->orthographicSize = 10.0f;
  camera->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
}

RenderFixture::~RenderFixture() {
  Log::Capture(nullptr);
  AssetsFolder::ClearOverride();
  ResetAssetReports();
  std::error_code ec;
  // The overload with an error code does not throw when a file cannot be removed, which matters in
  // a destructor.
  std::filesystem::remove_all(assets, ec);
}

std::string RenderFixture::WriteAsset(const std::string& name, const std::string& content) {
  const auto path = assets / name;
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // name is returned.
  std::ofstream(path, std::ios::binary) << content;
  return name;
}

Image RenderFixture::Frame() {
  scene.Tick(1.0f / 60.0f);
  return device->ReadContent();
}

glm::ivec2 RenderFixture::PixelOf(glm::vec3 world) const {
  const glm::vec3 s = camera->WorldToScreenPoint(world);
  // Screen points count y upwards, image rows downwards: world y 3 is 480 + 3 * 48 = 624 up, row
  // 336.
  return {static_cast<int>(s.x), static_cast<int>(HEIGHT - s.y)};
}

glm::vec4 RenderFixture::At(const Image& image, glm::vec3 world) const {
  const glm::ivec2 p = PixelOf(world);
  return image.Pixel(p.x, p.y);
}

::testing::AssertionResult Near(glm::vec4 a, glm::vec4 e, float tol) {
  for (int i = 0; i < 4; ++i)
    if (std::abs(a[i] - e[i]) > tol)
      return ::testing::AssertionFailure() << "colour (" << a.r << ", " << a.g << ", " << a.b << ", " << a.a
                                           << ") is not (" << e.r << ", " << e.g << ", " << e.b << ", " << e.a << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace engine::test
