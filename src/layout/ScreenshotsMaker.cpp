/*
 * When Space is released, reads the frame back from the render device and writes it as a PNG under
 * a numbered name.
 */
#include "layout/ScreenshotsMaker.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace quimbly {

// Shared by all instances and starts from zero in each run, so names can repeat between runs.
int ScreenshotsMaker::ind = 0;

std::string ScreenshotsMaker::FileName(int index, int width, int height) {
  return "Screenshot" + std::to_string(index) + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
}

void ScreenshotsMaker::Update() {
  if (!engine::Input::GetKeyUp(engine::KeyCode::Space)) return;
  engine::RenderSystem* render = scene().GetSystem<engine::RenderSystem>();
  if (!render) return;
  const std::filesystem::path path =
      engine::DataFolder::Path() / FileName(ind, engine::Screen::width(), engine::Screen::height());
  const engine::Image image = render->device().ReadContent();
  std::string error;
  // An empty image ends the test before SavePng, leaving `error` unset, hence the separate "no
  // frame" text.
  if (image.empty() || !engine::SavePng(image, path, &error)) {
    engine::Log::Error("Cannot write the screenshot " + path.string() + ": " + (image.empty() ? "no frame" : error));
    return;
  }
  engine::Log::Info("Screenshot written to " + path.string());
  // Advances only after a successful write, so a failed shot leaves no gap.
  ++ind;
}

}  // namespace quimbly
