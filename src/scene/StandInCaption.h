#pragma once
// Minimal stand-in until the screens are built: a line of text drawn over the game while its
// object is active (title, hints for the stand-in keys, the metres of the run).
#include <functional>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace engine {
class Painter;
class Texture;
}  // namespace engine

namespace quimbly {

class StandInCaption : public engine::Component {
 public:
  std::string text;
  std::function<std::string()> textSource;  // when set, read every frame instead of `text`
  float centreY = 0.3f;                     // share of the screen height, from the top
  float lineHeight = 0.05f;                 // share of the screen height
  glm::vec4 color{1.0f, 0.93f, 0.7f, 1.0f};

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Draw(engine::Painter& painter);

  std::uint32_t overlayId = 0;
  std::string renderedText;
  int renderedHeight = 0;
  std::shared_ptr<engine::Texture> texture;
};

}  // namespace quimbly
