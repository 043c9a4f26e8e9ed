# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run build test bench fuzz deps clean

deps:
	@tools/install-deps.sh run

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	build/release/bin/quimbly $(ARGS)

test:
	@tools/install-deps.sh test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench:
	@tools/install-deps.sh bench
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	build/bench/bin/quimbly-bench --benchmark_out=build/bench/results.json --benchmark_out_format=json

# The save-file reader under libFuzzer for FUZZ_SECONDS (default 60), starting from fuzz/corpus,
# on JOBS processes. Inputs go up to the loader's own limit (MAX_SMALL_FILE_SIZE, 1 MiB); one that
# takes longer than FUZZ_TIMEOUT seconds counts as a hang.
FUZZ_SECONDS ?= 60
FUZZ_TIMEOUT ?= 5
FUZZ_MAX_LEN := $(shell sed -n 's/.*MAX_SMALL_FILE_SIZE = 1 << \([0-9]*\);.*/\1/p' src/platform/core/Files.h)
fuzz:
	$(if $(FUZZ_MAX_LEN),,$(error MAX_SMALL_FILE_SIZE not found in src/platform/core/Files.h))
	@tools/install-deps.sh fuzz
	cmake -S . -B build/fuzz -G Ninja -DQUIMBLY_FUZZ=ON -DQUIMBLY_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++
	cmake --build build/fuzz --target nrbf_fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus
	build/fuzz/bin/nrbf_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) \
	  -max_len=$$((1 << $(FUZZ_MAX_LEN))) -fork=$(JOBS) build/fuzz/corpus fuzz/corpus

clean:
	rm -rf build
