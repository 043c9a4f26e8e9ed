/*
 * Progress only rises, and the first Finish or Fail settles the operation for good: later calls
 * change nothing.
 */
#include "platform/device/SceneLoader.h"

#include <algorithm>

namespace engine {

void SceneLoadOperation::SetProgress(float progress) {
  if (done_) return;
  progress_ = std::clamp(progress, progress_, 1.0f);  // never goes back
}

void SceneLoadOperation::Finish() {
  if (done_) return;
  progress_ = 1.0f;
  done_ = true;
}

void SceneLoadOperation::Fail(std::string error) {
  if (done_) return;
  error_ = error.empty() ? "failed" : std::move(error);
  done_ = true;
}

}  // namespace engine
