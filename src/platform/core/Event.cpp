/*
 * Hands out increasing listener tokens from 1, leaving 0 for "none".
 */
#include "platform/core/Event.h"

namespace engine::detail {

std::uint64_t NextListenerToken() {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace engine::detail
