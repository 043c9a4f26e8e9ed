/*
 * Builds a quest's icon in code and lets its owner fill it in. CreateIn instantiates the template
 * in a slot and returns the component, whose goal, progress and id stay at their defaults until
 * Init is called; UpdateQuestProgress then changes the fill alone. The two handles stored by the
 * template are how those later calls reach the label and the disc.
 */
#include "quests/QuestIcon.h"

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace quimbly {

namespace {
constexpr const char* DISC = "art/ui/quest_disc.svg";
const glm::vec4 DIM{0.16f, 0.1f, 0.06f, 0.55f};
const glm::vec4 FILL{1.0f, 0.8f, 0.25f, 1.0f};

// Anchors are fractions of the parent's rectangle and the zero size delta adds nothing to them:
// 0.22 to 0.78 gives a part 56% as wide as the icon, whatever the slot's size.
engine::GameObject* Part(engine::GameObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax) {
  engine::GameObject* object = parent.scene().CreateGameObject(name, &parent.transform());
  auto* rect = object->AddComponent<engine::ui::RectTransform>();
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetSizeDelta({0.0f, 0.0f});
  rect->SetAnchoredPosition({0.0f, 0.0f});
  return object;
}

engine::ui::Image* Picture(engine::GameObject& object, const std::string& art, glm::vec4 color) {
  auto* image = object.AddComponent<engine::ui::Image>();
  // QuestManager::GetActiveQuestIcon returns an empty path for an unknown id; the image then gets
  // no sprite.
  if (!art.empty()) image->SetSprite(engine::Sprite::FromAsset(art));
  image->color = color;
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}
}  // namespace

void QuestIcon::Init(int value, float progress, int id) {
  if (engine::ui::TextLabel* text = valueText.Get()) text->SetText(std::to_string(value));
  UpdateQuestProgress(progress);
  ID = id;
  gameObject().SetActive(true);
}

void QuestIcon::UpdateQuestProgress(float progress) {
  if (engine::ui::Image* fill = questProgress.Get()) fill->SetFillAmount(progress);
}

QuestIcon* QuestIcon::CreateIn(engine::ui::RectTransform& slot, const std::string& picture) {
  engine::GameObject* made = slot.scene().Instantiate(TemplateFor(picture), glm::vec3(0.0f),
                                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &slot.transform());
  // Instantiating places the root in the world; its place is the slot's rectangle.
  if (auto* rect = engine::ui::RectTransform::Of(*made)) rect->SetAnchoredPosition({0.0f, 0.0f});
  return made->GetComponent<QuestIcon>();
}

engine::Template QuestIcon::TemplateFor(const std::string& picture) {
  // The picture is captured by value, so the builder does not depend on the caller's string still
  // existing when it runs.
  return {"QuestIcon", [picture](engine::GameObject& root) {
            auto* rect = root.AddComponent<engine::ui::RectTransform>();
            rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
            rect->SetSizeDelta({0.0f, 0.0f});
            auto* icon = root.AddComponent<QuestIcon>();
            Picture(*Part(root, "Disc", {0.0f, 0.0f}, {1.0f, 1.0f}), DISC, DIM);
            engine::ui::Image* fill = Picture(*Part(root, "Progress", {0.0f, 0.0f}, {1.0f, 1.0f}), DISC, FILL);
            // The fill amount only matters for a filled image: 0.25 from UpdateQuestProgress
            // covers a quarter of the disc, starting at the top.
            fill->type = engine::ui::ImageType::Filled;
            fill->fillMethod = engine::ui::FillMethod::Radial360;
            fill->fillOrigin = static_cast<int>(engine::ui::Origin360::Top);
            icon->questProgress = fill;
            // Dims the middle 80% of the disc, leaving the progress colour at full strength on the
            // rim.
            Picture(*Part(root, "Inner", {0.1f, 0.1f}, {0.9f, 0.9f}), DISC, DIM);
            Picture(*Part(root, "Picture", {0.22f, 0.22f}, {0.78f, 0.78f}), picture, glm::vec4(1.0f));
            // The goal, beside the disc.
            auto* label = Part(root, "Value", {1.08f, 0.0f}, {2.0f, 1.0f})->AddComponent<engine::ui::TextLabel>();
            label->SetFontSize(48.0f);
            label->color = glm::vec4(1.0f);
            label->SetAlignment(engine::ui::HorizontalAlignment::Left, engine::ui::VerticalAlignment::Middle);
            label->SetWordWrap(false);
            label->raycastTarget = false;
            icon->valueText = label;
          }};
}

}  // namespace quimbly
