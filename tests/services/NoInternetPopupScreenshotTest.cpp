// The no-internet popup drawn headless over the soil, written to screenshots/no_internet_popup.png.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ServicesTestScene.h"

#include "platform/anim/ui/UiAnimationBindings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "services/NoInternetPopup.h"
#include "services/ServicesBuilder.h"
#include "common/Screenshots.h"

namespace quimbly::test {
namespace {

TEST(NoInternetPopupScreenshot, LooksFinishedOnAPhoneScreen) {
  engine::RegisterUiAnimationBindings();
  engine::Scene scene;
  auto device = DrawPhoneScreen(scene);
  ASSERT_TRUE(device);

  NoInternetPopup* popup = BuildNoInternetPopup(scene);
  popup->Show();
  for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60.0f);

  const engine::Image image = device->ReadContent();
  ASSERT_EQ(image.width, 540);
  SaveScreenshot(image, "", "no_internet_popup.png");

  // Dimmed soil at the top, the panel's brown in the middle, the green button below the text.
  const glm::vec4 corner = image.Pixel(20, 20);
  EXPECT_LT(corner.r, 0.2f);
  const glm::vec4 panel = image.Pixel(100, 480);
  EXPECT_GT(panel.r, 0.3f);
  EXPECT_GT(panel.r, panel.b + 0.1f);
  const glm::vec4 button = image.Pixel(200, 480 + 111);  // canvas (0, -222): 0.5 px per unit
  EXPECT_GT(button.g, 0.5f);
  EXPECT_GT(button.g, button.r + 0.2f);
}

}  // namespace
}  // namespace quimbly::test
