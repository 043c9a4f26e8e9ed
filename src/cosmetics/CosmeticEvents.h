#pragma once
// Events that carry one item ID: an added or put-on skin or accessory.
#include "platform/core/Event.h"

namespace quimbly {

using SkinEvent = engine::Event<int>;
using AccessoireEvent = engine::Event<int>;

}  // namespace quimbly
