#include "game_flow/UIScreen.h"
