/*
 * Passes the end of the last slide on to the SlideComplete listeners.
 */
#include "game_flow/FinalSlide.h"

namespace quimbly {

void FinalSlide::TriggerSlideCompletion() { onSlideComplete.Invoke(); }

}  // namespace quimbly
