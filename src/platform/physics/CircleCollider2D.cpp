#include "platform/physics/CircleCollider2D.h"

// The circle has no behaviour of its own: the physics system reads `radius`.
