# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run build test bench deps clean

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

clean:
	rm -rf build
