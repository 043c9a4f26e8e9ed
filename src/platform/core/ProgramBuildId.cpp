/*
 * Walks the note segments of the running program as they lie in memory and copies out the raw
 * bytes of its GNU build id, leaving the string empty when no such note is found.
 */
#include "platform/core/ProgramBuildId.h"

#include <link.h>

#include <cstring>

namespace engine {

namespace {

int FindBuildId(dl_phdr_info* info, std::size_t, void* data) {
  auto* out = static_cast<std::string*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_NOTE) continue;
    const char* at = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
    const char* end = at + segment.p_memsz;
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
      const char* name = at + sizeof(ElfW(Nhdr));
      // Name and descriptor are each padded to four bytes: a size of 5 takes (5 + 3) & ~3 = 8, a
      // size of 4 stays 4.
      const char* desc = name + ((note->n_namesz + 3) & ~3u);
      if (desc + note->n_descsz > end) break;
      // The size 4 counts the closing zero of "GNU", which memcmp compares too.
      if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        out->assign(desc, note->n_descsz);
        return 1;
      }
      at = desc + ((note->n_descsz + 3) & ~3u);
    }
  }
  return 1;  // the first object is the program; libraries are not asked
}

}  // namespace

std::string ProgramBuildId() {
  std::string id;
  dl_iterate_phdr(&FindBuildId, &id);
  return id;
}

}  // namespace engine
