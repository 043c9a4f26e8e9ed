/*
 * Holds the single builder-less entry that failed draws share by reference.
 */
#include "level/ModuleEntry.h"

namespace quimbly {

const ModuleEntry& ModuleEntry::Empty() {
  static const ModuleEntry empty;
  return empty;
}

}  // namespace quimbly
