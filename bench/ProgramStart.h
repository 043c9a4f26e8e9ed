#pragma once
// Times the program as a process, from launch to its first frame drawn headless, on an empty data
// folder in the temp folder `folder` and with a warm disk (a first run warms it). `options` come
// before the data folder on the command line.
#include <benchmark/benchmark.h>

namespace quimbly::bench {

void TimeProgramToFirstFrame(benchmark::State& state, const char* folder, const char* options);

}  // namespace quimbly::bench
