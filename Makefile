# Two entry points that work on a fresh machine:
#   make run   builds and runs the main job
#   make test  builds and passes the tests, normal and sanitizer builds; builds the clang preset too
JOBS ?= $(shell nproc)
# A cap above the offline match, which ends the run by itself when it is over.
SECONDS_TO_RUN ?= 900
CTEST_FLAGS ?= --output-on-failure -j $(JOBS) --no-tests=error

# Where `make install` puts bin/ and share/vantor/.
PREFIX ?= $(HOME)/.local

.PHONY: all bootstrap build build-asan build-clang build-runner build-programs run install test test-default test-asan test-fuzz fuzz bench clean upward-includes

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	cmake --preset default >/dev/null
	cmake --build build/default -j $(JOBS)

build-asan: bootstrap
	cmake --preset asan >/dev/null
	cmake --build build/asan -j $(JOBS)

# Every target with clang as well (phones' toolchains are clang), same warnings as errors; the
# suite runs in the two builds above.
build-clang: bootstrap
	cmake --preset clang >/dev/null
	cmake --build build/clang -j $(JOBS)

# Only the programs and what they link, not the tests: a first run is quicker.
build-runner: bootstrap
	cmake --preset default >/dev/null
	cmake --build build/default -j $(JOBS) --target vantor

build-programs: bootstrap
	cmake --preset default >/dev/null
	cmake --build build/default -j $(JOBS) --target vantor vantor-roomd vantor-bundle

run: build-runner
	./build/default/apps/vantor/vantor --offline-match --seconds $(SECONDS_TO_RUN)

install: build-programs
	cmake --install build/default --prefix $(PREFIX)

test-default: build
	ctest --test-dir build/default $(CTEST_FLAGS)

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt \
	  ctest --test-dir build/asan $(CTEST_FLAGS)

# The fuzz targets' checked-in corpora, replayed under the sanitizers (clang build).
test-fuzz: build-clang
	ctest --test-dir build/clang -L fuzz $(CTEST_FLAGS)

test: test-default test-asan build-clang test-fuzz

# Each fuzz target for FUZZ_SECONDS (default 600), FUZZ_JOBS at a time; new
# inputs go to build/clang/fuzz/work/<target>, faults to build/clang/fuzz/found/.
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 3
fuzz: build-clang
	scripts/run-fuzzers build/clang/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

bench: build
	@for b in build/default/bench/*/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.1; done

clean:
	rm -rf build

# Rewrites cmake/UpwardIncludes.txt from the tree (the game folders' includes against their direction).
upward-includes:
	cmake -DSOURCE_DIR=. -DWRITE_UPWARD=cmake/UpwardIncludes.txt -DSUMMARY=ON -P cmake/CheckLayering.cmake
