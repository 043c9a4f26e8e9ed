#include "scene/GameAssetChecks.h"

#include "level/tools/AssetCheck.h"
#include "quests/QuestsLibrary.h"
#include "skills/SkillsCatalogue.h"

namespace quimbly {

void RegisterGameAssetChecks() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  AddAssetValidator("skills", [](const std::filesystem::path& assetsDir, std::vector<std::string>& errors) {
    for (std::string& e : SkillsCatalogue::Load(assetsDir).errors) errors.push_back(std::move(e));
  });
  AddAssetValidator("quests", [](const std::filesystem::path& assetsDir, std::vector<std::string>& errors) {
    for (std::string& e : QuestsLibrary::Load(assetsDir).errors) errors.push_back(std::move(e));
  });
}

}  // namespace quimbly
