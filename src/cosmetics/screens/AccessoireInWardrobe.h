#pragma once
// An owned accessory in a wardrobe slot: its picture over the slot; a tap puts it on, or takes it
// off when it is the one worn.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"

namespace engine::ui {
class Image;
}

namespace quimbly {

class WardrobeScreen;

class AccessoireInWardrobe : public engine::Component, public engine::ui::PointerHandler {
 public:
  engine::Handle<engine::ui::Image> accessoireImage;  // scene data

  void Initialize(int accessoireID, WardrobeScreen* wardrobe);
  int AccessoireID() const { return accessoireID; }

  void OnPointerClick(const engine::ui::PointerEvent& e) override;

 private:
  int accessoireID = -1;
  engine::Handle<WardrobeScreen> wardrobe;
};

}  // namespace quimbly
