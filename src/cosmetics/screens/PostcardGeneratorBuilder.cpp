#include "cosmetics/screens/PostcardGeneratorBuilder.h"

#include "cosmetics/screens/PostcardGenerator.h"
#include "cosmetics/screens/WardrobeLook.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace quimbly {

namespace {

// Far to the side of the column the worm digs, where no game camera looks.
constexpr glm::vec3 POSTCARD_PLACE{5000.0f, 0.0f, 0.0f};
constexpr float CAMERA_SIZE = 4.0f;  // half of the 8 units of a 600 x 800 background
const glm::vec4 CARD_COLOR{1.0f, 0.957f, 0.863f, 1.0f};
// The worm, in the postcard's units from the wardrobe preview's, made smaller to fit the card.
constexpr glm::vec3 LOOK_PLACE{0.0f, 0.45f, 0.0f};
constexpr float LOOK_SCALE = 0.37f;
constexpr float P = wardrobe_look::PREVIEW_SCALE;
// The skin's own accessory is placed in unscaled item units plus (0, 50): its holder scales it
// to the preview and takes the 50 back, so that it sits as on the wardrobe's preview.
constexpr float SKIN_ACCESSOIRE_HOLDER_Y =
    -PostcardGenerator::MISTERIOUS_POSITION_OFFSET -
    P * (50.0f / PostcardGenerator::MISTERIOUS_POSITION_Y_CONST - PostcardGenerator::MISTERIOUS_POSITION_OFFSET);

// An object of the postcard's scene, on the layer only its camera draws.
engine::GameObject* PostcardObject(engine::Scene& scene, engine::GameObject* parent, const char* name) {
  engine::GameObject* object = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  object->layer = POSTCARD_LAYER;
  return object;
}

engine::SpriteRenderer* Picture(engine::Scene& scene, engine::GameObject& parent, const char* name, int order) {
  engine::GameObject* object = PostcardObject(scene, &parent, name);
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->sortingOrder = order;
  return renderer;
}

}  // namespace

PostcardGenerator* BuildPostcardGenerator(engine::Scene& scene, std::vector<engine::SpritePtr> backgrounds,
                                          std::string storeLink) {
  engine::GameObject* root = PostcardObject(scene, nullptr, "PostcardCamera");
  root->SetActive(false);
  root->transform().SetPosition(POSTCARD_PLACE + glm::vec3(0.0f, 0.0f, -10.0f));
  auto* camera = root->AddComponent<engine::Camera>();
  camera->orthographicSize = CAMERA_SIZE;
  camera->cullingMask = 1u << POSTCARD_LAYER;
  camera->backgroundColor = CARD_COLOR;
  camera->depth = -10.0f;
  auto* generator = root->AddComponent<PostcardGenerator>();
  generator->backgroundSprites = std::move(backgrounds);
  generator->storeLink = std::move(storeLink);

  engine::GameObject* card = PostcardObject(scene, root, "Postcard");
  card->transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
  generator->background = Picture(scene, *card, "Background", 0);

  engine::GameObject* look = PostcardObject(scene, card, "Look");
  look->transform().SetLocalPosition(LOOK_PLACE);
  look->transform().SetLocalScale(glm::vec3(LOOK_SCALE, LOOK_SCALE, 1.0f));
  // The body: the preview's body in the postcard's units.
  const glm::vec3 bodyAt = PostcardGenerator::PostcardPosition(wardrobe_look::BODY_CENTRE * P);
  const glm::vec2 body = wardrobe_look::BODY_SIZE * P;
  // As wide as the accessories' sizes make it (so hats fit the head), as tall as their places.
  const glm::vec3 bodyScale{body.x * PostcardGenerator::MISTERIOUS_SCALE_CONST / 100.0f / (wardrobe_look::BODY_SIZE.x / 100.0f),
                            body.y / PostcardGenerator::MISTERIOUS_POSITION_Y_CONST / (wardrobe_look::BODY_SIZE.y / 100.0f),
                            1.0f};
  for (auto [name, order, slot] : {std::tuple{"SkinBase", 1, &generator->activeSkinBaseTexture},
                                   std::tuple{"SkinPattern", 2, &generator->activeSkinAdditionalTexture}}) {
    engine::SpriteRenderer* layer = Picture(scene, *look, name, order);
    layer->transform().SetLocalPosition(bodyAt);
    layer->transform().SetLocalScale(bodyScale);
    *slot = layer;
  }
  const engine::SpritePtr eye = engine::Sprite::FromAsset("art/worm/eye.svg");
  const float eyeScale = PostcardGenerator::MISTERIOUS_SCALE_CONST * wardrobe_look::EYE_SIZE.x * P /
                         (eye && eye->rect().w > 0.0f ? eye->rect().w : 64.0f);
  for (auto [name, x, slot] : {std::tuple{"LeftEye", -1.0f, &generator->activeSkinLeftEye},
                               std::tuple{"RightEye", 1.0f, &generator->activeSkinRightEye}}) {
    engine::SpriteRenderer* e = Picture(scene, *look, name, PostcardGenerator::EYES_UNDER_ACCESSOIRE_ORDER);
    e->sprite = eye;
    e->transform().SetLocalPosition(
        PostcardGenerator::PostcardPosition(glm::vec2(x * wardrobe_look::EYE_X, wardrobe_look::EYE_Y) * P));
    e->transform().SetLocalScale({eyeScale, eyeScale, 1.0f});
    *slot = e;
  }
  generator->activeSkinAccessoire = Picture(scene, *look, "Accessoire", 4);
  engine::GameObject* holder = PostcardObject(scene, look, "SkinAccessoireHolder");
  holder->transform().SetLocalPosition({0.0f, SKIN_ACCESSOIRE_HOLDER_Y, 0.0f});
  holder->transform().SetLocalScale(glm::vec3(P, P, 1.0f));
  generator->activeSkinSkinRelatedAccessoire = Picture(scene, *holder, "SkinAccessoire", 5);
  return generator;
}

}  // namespace quimbly
