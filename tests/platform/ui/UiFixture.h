#pragma once
// A scene with input and the UI system, a 1080 x 1920 screen (the reference, so canvas units are
// pixels) and helpers to build rectangles and to touch the screen.
#include <string>

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace engine::ui::test {

class UiTest : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 50.0f;

  UiTest() {
    Screen::SetFallbackSize({1080, 1920});
    scene.MakeActive();
    input = scene.AddSystem<InputSystem>();
    ui = scene.AddSystem<UISystem>();
    canvas = MakeCanvas("Canvas");
  }
  ~UiTest() override { Screen::SetFallbackSize({1080, 1920}); }

  GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* go = scene.CreateGameObject(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<CanvasScaler>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
  }
  // A child rectangle: anchors, pivot, anchored position and size delta.
  RectTransform* MakeRect(const std::string& name, GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                          glm::vec2 pivot, glm::vec2 anchored, glm::vec2 sizeDelta) {
    GameObject* go = scene.CreateGameObject(name, &parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(anchored);
    return rt;
  }
  // A centred box of the given size at a canvas position (centre-anchored).
  RectTransform* Box(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size) {
    return MakeRect(name, parent, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), at, size);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
  }
  // A touch that goes down, rests for a frame and comes up, at screen pixels.
  void Tap(glm::vec2 p, int finger = 0) {
    input->InjectTouch(finger, TouchPhase::Began, p);
    Step();
    input->InjectTouch(finger, TouchPhase::Ended, p);
    Step();
  }

  Scene scene;
  InputSystem* input = nullptr;
  UISystem* ui = nullptr;
  GameObject* canvas = nullptr;
};

}  // namespace engine::ui::test
