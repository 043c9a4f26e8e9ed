#pragma once
// The running program's identity for telling builds apart (recordings replay only on their build).
#include <string>

namespace engine {

// The linker's build id of the program itself (raw bytes), read from the loaded image: exact and
// instant, where hashing a large program's bytes is not. Empty when the program carries none.
std::string ProgramBuildId();

}  // namespace engine
