# Wraps CMake. Every target first installs what is missing (Debian packages).
JOBS  ?= $(shell nproc)
BUILD ?= build
ASAN  ?= build-asan
FUZZ  ?= build-fuzz
# The fuzz targets are built with clang (16: C++20's source_location).
FUZZ_CC  ?= clang-16
FUZZ_CXX ?= clang++-16
FUZZ_SECONDS ?= 60
FUZZ_RUNS    ?= 2000
PREFIX ?= /usr/local

.PHONY: all deps run demo test bench install clean fuzz fuzz-build

all: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@scripts/setup-deps.sh

run: all
	cd examples/demo && ../../$(BUILD)/tessaloom

# Regenerates the demo data in examples/demo/ (committed; see scripts/make-demo.sh).
demo: all
	scripts/make-demo.sh $(BUILD)

# The tests run twice: on the release build and under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: all
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DTESSALOOM_SANITIZE=ON >/dev/null
	cmake --build $(ASAN) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory fuzz-build
	@echo "Fuzz targets, briefly over their kept corpus (fuzz/corpus/):"
	cd $(FUZZ) && ctest --output-on-failure -j$(JOBS)

# The fuzz targets (fuzz/*_fuzz.cpp), built with clang into build-fuzz/.
fuzz-build: deps
	CC=$(FUZZ_CC) CXX=$(FUZZ_CXX) cmake -S fuzz -B $(FUZZ) -DFUZZ_RUNS=$(FUZZ_RUNS) >/dev/null
	cmake --build $(FUZZ) -j$(JOBS)

# Each target fuzzes for FUZZ_SECONDS over its kept corpus; what it finds
# new goes to build-fuzz/work/NAME/, a crashing input to build-fuzz/artifacts/NAME/.
fuzz: fuzz-build
	@for t in $(FUZZ)/*_fuzz; do \
	  n=$$(basename $$t _fuzz); echo "== fuzz $$n for $(FUZZ_SECONDS) s"; \
	  fuzz/run.sh $$t $$n fuzz $(FUZZ_SECONDS) || exit 1; \
	done

# The benchmark table (bench/batch_run.sh): the two fits alone and the batch
# commands over 600 files of 60 landmarks, on one processor and on all,
# with peak memory and numpy's time for the same arithmetic. All of the
# micro-benchmarks: build/tessaloom_bench.
bench: all
	BUILD=$(BUILD) bench/batch_run.sh 600 60

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
