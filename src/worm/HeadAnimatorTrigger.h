#pragma once
// Fires a trigger on the head mask's animator (eyes: "Die", "Drown", "Revive"); nothing without one.

namespace engine {
class Animator;
}

namespace quimbly {

void FireHeadAnimatorTrigger(engine::Animator* animator, const char* trigger);

}  // namespace quimbly
