/*
 * Fits the pipe to its wall in Awake, turning it 180 degrees about y for the right edge, then
 * shifts it on each relief offset event until OnDestroy removes the listener.
 */
#include "level/Pipe.h"

#include <glm/gtc/quaternion.hpp>

#include "level/ReliefEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace quimbly {

void Pipe::Awake() {
  offset = glm::vec3(0.0f);
  reliefToken = ReliefEvents::onReliefOffsetChanged.AddListener([this](float v) { Displace(v); }, this);
  if (!stickToScreenEdgeScript) stickToScreenEdgeScript = gameObject().GetComponent<StickToScreenEdge>();
  // The pipe's own edge setting replaces the one held by the script.
  if (StickToScreenEdge* stick = stickToScreenEdgeScript.Get()) stick->edgeToStick = edgeToStick;
  if (edgeToStick == StickToScreenEdge::Edge::Right)
    transform().SetLocalRotation(glm::quat(glm::vec3(0.0f, glm::radians(180.0f), 0.0f)));
  else if (edgeToStick == StickToScreenEdge::Edge::Left)
    transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Pipe::OnDestroy() { ReliefEvents::onReliefOffsetChanged.RemoveListener(reliefToken); }

void Pipe::Displace(float verticalOffset) {
  // The value is a step, not a position: 0.5 moves the pipe by -0.505 in y.
  offset.y = verticalOffset * DISPLACE_FACTOR;
  transform().Translate(-offset, true);
}

}  // namespace quimbly
