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

# The save-file reader under libFuzzer for FUZZ_SECONDS (default 60), starting from fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz:
	@tools/install-deps.sh fuzz
	cmake -S . -B build/fuzz -G Ninja -DQUIMBLY_FUZZ=ON -DQUIMBLY_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++
	cmake --build build/fuzz --target nrbf_fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus
	build/fuzz/bin/nrbf_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 build/fuzz/corpus fuzz/corpus

clean:
	rm -rf build
