#pragma once
// Subscription operations named after an event: `NameAddListener(...)` / `NameRemoveListener(...)`
// forward to the event's AddListener / RemoveListener, so a listener is either (object, &Class::Method),
// (std::function, owner) or removed by its token.
#include <utility>

#include "platform/core/Event.h"

#define QUIMBLY_EVENT_ACCESSORS(Name, event)                            \
  template <class... A>                                                 \
  engine::ListenerToken Name##AddListener(A&&... a) {                   \
    return event.AddListener(std::forward<A>(a)...);                    \
  }                                                                     \
  template <class... A>                                                 \
  void Name##RemoveListener(A&&... a) {                                 \
    event.RemoveListener(std::forward<A>(a)...);                        \
  }
