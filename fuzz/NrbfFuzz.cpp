// Feeds arbitrary bytes to the save-file reader; see NrbfRoundTrip.h for what each input must
// satisfy.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "NrbfRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string error = quimbly::fuzz::CheckReaderRoundTrip(std::span<const std::uint8_t>(data, size));
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  return 0;
}
