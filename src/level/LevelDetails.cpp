#include "level/LevelDetails.h"
