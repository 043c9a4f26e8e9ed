#include "worm/SpringCollider.h"
