/*
 * Binds the record's load and save functions to one path, which the default constructor works out
 * once, so this object ignores later data folder changes.
 */
#include "progress/PlayerStuffSaveLoad.h"

#include "platform/core/DataFolder.h"

namespace quimbly {

PlayerStuffSaveLoad::PlayerStuffSaveLoad() : file_(engine::DataFolder::Path() / FILE_NAME) {}

LoadedRecord<PlayerStuffData> PlayerStuffSaveLoad::LoadPlayerStuff() const { return LoadPlayerStuffData(file_); }

bool PlayerStuffSaveLoad::SavePlayerStuff(const PlayerStuffData& data) const {
  return SavePlayerStuffData(file_, data);
}

}  // namespace quimbly
