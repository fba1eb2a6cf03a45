# The two commands of the project: `make run` and `make test`.
.PHONY: run test build bench deps clean

JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNELO_TESTS=OFF -DVARNELO_BENCH=OFF
	cmake --build build/release -j $(JOBS)

run: build
	@bash scripts/run.sh

# Tests run with AddressSanitizer and UndefinedBehaviorSanitizer, offscreen.
test: deps
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNELO_SANITIZE=ON -DVARNELO_BENCH=OFF
	cmake --build build/asan -j $(JOBS)
	cd build/asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNELO_TESTS=OFF -DVARNELO_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	build/bench/bench/varnelo_bench && build/bench/bench/varnelo_grid_bench

clean:
	rm -rf build
