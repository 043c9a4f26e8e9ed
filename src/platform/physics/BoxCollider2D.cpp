#include "platform/physics/BoxCollider2D.h"

// The box has no behaviour of its own: the physics system reads `size`.
