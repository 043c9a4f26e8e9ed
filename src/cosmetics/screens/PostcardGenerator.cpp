/*
 * Draws the active look with a separate camera and shares the result as a PNG. Start gives the
 * camera its off-screen texture and registers OnPostRender, so it has to run before a share can
 * produce a picture. SharePostcard sets `grab` and refreshes the sprites; LateUpdate renders while
 * `grab` is set, and OnPostRender clears it, reads the pixels and passes them to Share. Share
 * writes the file before it opens the share sheet.
 */
#include "cosmetics/screens/PostcardGenerator.h"

#include "cosmetics/Accessoire.h"
#include "cosmetics/Skin.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/device/Devices.h"
#include "platform/device/ShareSheet.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

engine::Event<> PostcardGenerator::onShareLook;

namespace {

void Show(engine::SpriteRenderer* renderer, engine::SpritePtr sprite) {
  if (!renderer) return;
  renderer->sprite = std::move(sprite);
  // Tests the renderer's copy, since `sprite` has just been moved from. A null sprite hides the
  // object, so callers need no separate case for a missing layer.
  renderer->gameObject().SetActive(renderer->sprite != nullptr);
}

void Hide(engine::SpriteRenderer* renderer) {
  if (renderer) renderer->gameObject().SetActive(false);
}

glm::vec2 PixelSize(const engine::SpritePtr& picture) {
  return picture ? glm::vec2(picture->rect().w, picture->rect().h) : glm::vec2(0.0f);
}

}  // namespace

// A preview y of 30 lands on 0, since 30 / 71 equals the offset. For example, (57, 71) becomes (1,
// 0.577).
glm::vec3 PostcardGenerator::PostcardPosition(glm::vec2 p) {
  return {p.x / MISTERIOUS_POSITION_X_CONST, p.y / MISTERIOUS_POSITION_Y_CONST - MISTERIOUS_POSITION_OFFSET, 0.0f};
}

// A 100 x 100 picture with a preview size of 200 x 100 gets the scale (3.3, 1.65). A missing or
// empty picture gets zero scale in x and y instead of a division by zero.
glm::vec3 PostcardGenerator::PostcardScale(glm::vec2 previewSize, const engine::SpritePtr& picture) {
  const glm::vec2 pixels = PixelSize(picture);
  if (pixels.x <= 0.0f || pixels.y <= 0.0f) return glm::vec3(0.0f, 0.0f, 1.0f);
  return {MISTERIOUS_SCALE_CONST * previewSize.x / pixels.x, MISTERIOUS_SCALE_CONST * previewSize.y / pixels.y, 1.0f};
}

// A picture already centred, or with no asset path to load it from again, is returned unchanged.
// Otherwise the reload keeps the pixels per unit, so only the pivot differs and not the drawn
// size.
engine::SpritePtr PostcardGenerator::CreateSprite(const engine::SpritePtr& texture) {
  if (!texture || texture->assetPath().empty() || texture->pivot() == glm::vec2(0.5f)) return texture;
  return engine::Sprite::FromAsset(texture->assetPath(), texture->pixelsPerUnit(), glm::vec2(0.5f));
}

// The name is fixed, so every share writes to the same path.
std::filesystem::path PostcardGenerator::LookFile() {
  return engine::DataFolder::Path() / LOOKS_FOLDER / LOOK_FILE;
}

std::string PostcardGenerator::ShareText() const { return std::string(SHARE_TEXT) + "\nAndroid: " + storeLink; }

void PostcardGenerator::Start() {
  auto* camera = gameObject().GetComponent<engine::Camera>();
  postcardCamera = camera;
  if (!camera) {
    engine::Log::Error("Postcard: no camera on the postcard generator's object");
    return;
  }
  // A texture already set in the scene data is kept. With no render system it stays null, and
  // OnPostRender then takes no picture.
  if (!postcardRenderTexture)
    if (engine::RenderSystem* render = engine::RenderSystem::Of(scene()))
      postcardRenderTexture = engine::RenderTexture::Create(render->device(), postcardWidth, postcardHeight);
  camera->targetTexture = postcardRenderTexture;
  camera->AddPostRenderListener([this](engine::Camera& c) { OnPostRender(c); }, this);
}

void PostcardGenerator::SharePostcard() {
  grab = true;
  UpdateActiveSkinVisuals();
}

void PostcardGenerator::UpdateActiveSkinVisuals() {
  PlayerStuff* player = PlayerStuff::Instance();
  if (!player) return;
  const Skin skin = player->GetActiveSkin();
  // Backgrounds are numbered from 1; a number without a picture leaves the camera's colour.
  const int bg = skin.postcardBGID - 1;
  if (bg >= 0 && bg < static_cast<int>(backgroundSprites.size())) Show(background.Get(), backgroundSprites[bg]);
  else Hide(background.Get());
  // Both skin layers are centred on the same body position. A skin without the additional texture
  // simply hides that layer.
  Show(activeSkinBaseTexture.Get(), CreateSprite(skin.skinBaseTexture));
  Show(activeSkinAdditionalTexture.Get(), CreateSprite(skin.skinAdditionalTexture));
  for (const auto& eye : {activeSkinLeftEye, activeSkinRightEye})
    if (engine::SpriteRenderer* e = eye.Get()) {
      e->color = skin.eyesColor;
      // The builder puts the worn accessory at order 4 and the skin's own at 5, so 6 draws the
      // eyes over both, while 3 keeps them under both but above the body layers at 1 and 2.
      e->sortingOrder = skin.eyesOverAccessoire ? EYES_OVER_ACCESSOIRE_ORDER : EYES_UNDER_ACCESSOIRE_ORDER;
    }

  engine::SpriteRenderer* worn = activeSkinAccessoire.Get();
  if (const Accessoire* accessoire = player->GetActiveAccessoire(); accessoire && accessoire->accessoireSprite && worn) {
    Show(worn, accessoire->accessoireSprite);
    // Scale and position are set on every refresh because the one renderer serves accessories of
    // different sizes.
    worn->transform().SetLocalScale(PostcardScale(accessoire->previewSize, accessoire->accessoireSprite));
    worn->transform().SetLocalPosition(PostcardPosition(accessoire->previewPosition));
  } else {
    Hide(worn);
  }

  // An accessoireID of -1 means the skin has no accessory of its own.
  engine::SpriteRenderer* own = activeSkinSkinRelatedAccessoire.Get();
  const Accessoire* related =
      skin.accessoireID == -1 ? nullptr : player->accessoiresLibrary.GetSkinRelatedAccessoireWithID(skin.accessoireID);
  if (related && related->accessoireSprite && own) {
    Show(own, related->accessoireSprite);
    own->transform().SetLocalScale({MISTERIOUS_SCALE_CONST * 0.85f, MISTERIOUS_SCALE_CONST * 0.85f, 1.0f});
    // The added 50 is taken back by the holder's offset in the builder, SKIN_ACCESSOIRE_HOLDER_Y,
    // so the two must change together.
    own->transform().SetLocalPosition(PostcardPosition(related->anchoredPosition + glm::vec2(0.0f, 50.0f)));
  } else {
    Hide(own);
  }
}

void PostcardGenerator::LateUpdate() {
  // Headless runs draw no frames of their own: the pending share draws the one it needs.
  if (!grab) return;
  if (engine::Camera* camera = postcardCamera.Get()) camera->Render();
}

void PostcardGenerator::OnPostRender(engine::Camera& camera) {
  if (!grab || !camera.targetTexture) return;
  // Cleared before the read, so a failed read is logged once and not repeated every frame.
  grab = false;  // one request, one picture
  engine::Image picture = camera.targetTexture->ReadPixels();
  if (picture.empty()) {
    engine::Log::Error("Postcard: the postcard picture could not be read back");
    return;
  }
  // An opaque picture: the shared file has no use for the alpha channel.
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  Share(picture);
}

bool PostcardGenerator::Share(const engine::Image& picture) {
  const std::filesystem::path file = LookFile();
  // PNG, as the file's name says (the write makes the folder when missing).
  std::string error;
  if (!engine::SavePng(picture, file, &error)) {
    engine::Log::Error("Postcard: cannot write " + file.string() + ": " + error);
    return false;
  }
  const engine::Result<void> shared = engine::Devices::ShareSheet().Share({SHARE_TITLE, ShareText(), file});
  if (!shared) {
    engine::Log::Error("Postcard: the share sheet failed: " + shared.error);
    return false;
  }
  // Reached only after both the file and the share sheet succeeded, so listeners hear of no failed
  // share.
  onShareLook.Invoke();
  return true;
}

}  // namespace quimbly
