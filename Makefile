# The commands of the project: `make run`, `make test`, `make install` (PREFIX=...), `make deb`,
# `make extension` and `make fuzz`.
.PHONY: run test build bench fuzz deps clean format lint lint-tools install deb extension extension-lint

JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNELO_TESTS=OFF -DVARNELO_BENCH=OFF
	cmake --build build/release -j $(JOBS)

run: build
	@bash scripts/run.sh

# Installs the programs, the desktop entry, the icons, the metainfo, the manual page and the bash
# completion under PREFIX (DESTDIR, when set, is put in front of it).
PREFIX ?= /usr/local
install: build
	cmake --install build/release --prefix $(PREFIX)

# A Debian package of the same files, installed under /usr: build/release/varnelo_*.deb.
deb: build
	cd build/release && cpack -G DEB

# Tests run with AddressSanitizer and UndefinedBehaviorSanitizer, offscreen.
test: deps
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNELO_SANITIZE=ON -DVARNELO_BENCH=OFF
	cmake --build build/asan -j $(JOBS)
	cd build/asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNELO_TESTS=OFF -DVARNELO_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	build/bench/bench/varnelo_bench && build/bench/bench/varnelo_grid_bench && build/bench/bench/varnelo_startup_bench

# Each libFuzzer harness of fuzz/ for FUZZ_SECONDS (clang). New inputs gather in build/fuzz/corpus;
# an input that finds a fault lands in build/fuzz/found/<harness>/ and belongs in fuzz/corpus/<harness>/.
FUZZ_SECONDS ?= 60
FUZZERS = html_import exchange_text ini_file favorites_shortcut restore instance_frames automation_requests
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNELO_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)
	@for f in $(FUZZERS); do \
	  mkdir -p build/fuzz/corpus/$$f build/fuzz/found/$$f && \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  build/fuzz/fuzz/fuzz_$$f build/fuzz/corpus/$$f fuzz/corpus/$$f -max_total_time=$(FUZZ_SECONDS) \
	    -print_final_stats=1 -artifact_prefix=build/fuzz/found/$$f/ || exit 1; \
	done

# The tree's .clang-format over every source file.
format: lint-tools
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format --style=file -i

# The checks of .clang-tidy over every file of a configured build; any finding fails.
lint: lint-tools
	cmake -S . -B build/lint -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNELO_BENCH=ON >/dev/null
	run-clang-tidy -quiet -p build/lint -j $(JOBS) '$(CURDIR)/(src|tests|bench)/.*\.cpp$$'

# Only format and lint need these; the build and the tests do not wait for them.
lint-tools:
	@bash scripts/install-lint-tools.sh

# The browser extension: build/varnelo.zip for Chromium, Chrome and Brave ("Load unpacked" after
# unpacking, or a policy), build/varnelo.xpi for Firefox. Both hold the same files of extension/.
EXTENSION_FILES = manifest.json background.js varnelo.js popup.html popup.css popup.js
extension: $(addprefix extension/,$(EXTENSION_FILES))
	@mkdir -p build
	rm -f build/varnelo.zip build/varnelo.xpi
	cd extension && zip -q -X ../build/varnelo.zip $(EXTENSION_FILES)
	cp build/varnelo.zip build/varnelo.xpi

# Mozilla's checks of the extension (web-ext, from npm); any error fails.
extension-lint:
	cd extension && npx --yes web-ext lint --source-dir . --ignore-files key.txt

clean:
	rm -rf build
