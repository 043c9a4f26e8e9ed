#include "layout/CaptionShadow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/TextLabel.h"

namespace quimbly {

void CaptionShadow::LateUpdate() {
  engine::ui::TextLabel* from = source.Get();
  auto* own = gameObject().GetComponent<engine::ui::TextLabel>();
  if (!from || !own) return;
  // Setting unchanged values costs nothing: the label lays out again only on a change.
  if (own->text() != from->text()) own->SetText(from->text());
  if (own->fontSize() != from->fontSize()) own->SetFontSize(from->fontSize());
  if (own->horizontalAlignment() != from->horizontalAlignment() || own->verticalAlignment() != from->verticalAlignment())
    own->SetAlignment(from->horizontalAlignment(), from->verticalAlignment());
  if (own->wordWrap() != from->wordWrap()) own->SetWordWrap(from->wordWrap());
  if (own->sprites() != from->sprites()) own->SetSprites(from->sprites());
  own->color = glm::vec4(glm::vec3(shadowColor), shadowColor.a * from->color.a);
  // Inline pictures keep their room in the line but cast no shadow.
  const auto& characters = own->characters();
  auto quads = own->quads();
  for (std::size_t i = 0; i < characters.size() && i < quads.size(); ++i)
    if (characters[i].isSprite)
      for (glm::vec4& c : quads[i].colors) c.a = 0.0f;
  engine::Transform& t = transform();
  const engine::Transform& s = from->transform();
  t.SetLocalPosition(s.localPosition() + glm::vec3(offset, 0.0f));
  t.SetLocalScale(s.localScale());
  t.SetLocalRotation(s.localRotation());
}

}  // namespace quimbly
