#include <SDL.h>
#include <fstream>
