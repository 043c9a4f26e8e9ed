#include <SDL.h>
#include <fstream>

// std::ifstream in a comment is fine.
int ReadLevel() { std::ifstream in("levels.json"); return in ? 1 : 0; }
bool Seen() { return std::filesystem::exists("x"); }
