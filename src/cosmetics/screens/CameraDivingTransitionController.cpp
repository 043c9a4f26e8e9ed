// Minimal stand-in until the camera dives are built.
#include "cosmetics/screens/CameraDivingTransitionController.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace quimbly {

namespace {
engine::Handle<CameraDivingTransitionController> instanceCache;
}

CameraDivingTransitionController* CameraDivingTransitionController::Instance() {
  return engine::FindInstance(instanceCache);
}

void CameraDivingTransitionController::DiveIntoWardrobe(bool reset) {
  ++wardrobeDives;
  engine::Log::Info(std::string("Camera: dive into the wardrobe") + (reset ? " (reset)" : "") +
                    " - the wardrobe is not built yet");
}

}  // namespace quimbly
