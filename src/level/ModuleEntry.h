#pragma once
// One module choice of a level: which map, how likely, what it looks like and how it moves the worm.
#include <string>

#include "level/ModuleMap.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "worm/WindDirection.h"

namespace quimbly {

struct ModuleEntry {
  std::string moduleID;
  engine::Template levelModule;  // no builder: the empty entry
  int chanceToEncounter = 0;
  engine::SpritePtr moduleBackground;
  engine::SpritePtr moduleRelief;
  engine::MaterialPtr moduleBackgroundTextureMaterial;
  bool ice = false;
  bool wind = false;  // ignored when `ice` is set
  WindDirection windDirection = WindDirection::None;

  // Where it came from (asset paths), for the checker and the preview.
  std::string mapFile;
  ModuleMapPtr map;
  std::string moduleBackgroundPath;
  std::string moduleReliefPath;
  std::string moduleBackgroundTexturePath;

  bool IsEmpty() const { return !levelModule.build; }
  // The shared empty entry, returned by draws that find nothing.
  static const ModuleEntry& Empty();
};

}  // namespace quimbly
