#pragma once
// The look postcard: a small scene far from the game's world (a background chosen by the skin,
// the worm's skin layers, its eyes, the worn accessory and the skin's own accessory) that its own
// camera draws into an off-screen picture. SharePostcard composes the active look and reads the
// next drawn frame back; that picture is written to the data folder and handed, with an
// invitation to the game, to the platform's share sheet. The object is active only while the
// wardrobe is open.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace quimbly {

class PostcardGenerator : public engine::Component {
 public:
  // From the wardrobe preview's interface units to the postcard scene's units.
  static constexpr float MISTERIOUS_POSITION_X_CONST = 57.0f;
  static constexpr float MISTERIOUS_POSITION_Y_CONST = 71.0f;
  static constexpr float MISTERIOUS_POSITION_OFFSET = 0.4225352108478546f;  // 30 / 71
  static constexpr float MISTERIOUS_SCALE_CONST = 1.65f;
  static constexpr int EYES_OVER_ACCESSOIRE_ORDER = 6;
  static constexpr int EYES_UNDER_ACCESSOIRE_ORDER = 3;

  static constexpr const char* SHARE_TITLE = "Check my new look!";
  static constexpr const char* SHARE_TEXT = "I just created a new awesome look in Quimbly game. Check it out!";
  static constexpr const char* LOOKS_FOLDER = "Looks";
  static constexpr const char* LOOK_FILE = "ShareLook.png";

  // Scene data.
  int postcardWidth = 600, postcardHeight = 800;  // the off-screen picture, made at start
  engine::RenderTexturePtr postcardRenderTexture;
  engine::Handle<engine::SpriteRenderer> background, activeSkinBaseTexture, activeSkinAdditionalTexture,
      activeSkinLeftEye, activeSkinRightEye, activeSkinAccessoire, activeSkinSkinRelatedAccessoire;
  std::vector<engine::SpritePtr> backgroundSprites;  // by the skin's postcardBGID - 1
  std::string storeLink;                            // the install link the text ends with

  // Raised after each share (the analytics listen).
  static engine::Event<> onShareLook;

  void SharePostcard();
  void UpdateActiveSkinVisuals();
  // Writes the picture, opens the share sheet and raises onShareLook; false (logged) when the
  // picture could not be written or shared.
  bool Share(const engine::Image& picture);
  // The whole texture as a picture with its pivot in the middle.
  static engine::SpritePtr CreateSprite(const engine::SpritePtr& texture);

  bool SharePending() const { return grab; }
  // The text handed to the share sheet.
  std::string ShareText() const;
  // Where the shared picture is written.
  static std::filesystem::path LookFile();

  // The conversions, for the scene's layout: a preview position in the postcard's units, and the
  // local scale that gives a picture `previewSize` preview units.
  static glm::vec3 PostcardPosition(glm::vec2 previewPosition);
  static glm::vec3 PostcardScale(glm::vec2 previewSize, const engine::SpritePtr& picture);

  void Start() override;
  void LateUpdate() override;

 private:
  void OnPostRender(engine::Camera& camera);

  engine::Handle<engine::Camera> postcardCamera;
  bool grab = false;
};

}  // namespace quimbly
