# Wraps CMake. Every target first installs what is missing (Debian packages).
JOBS  ?= $(shell nproc)
BUILD ?= build
ASAN  ?= build-asan
PREFIX ?= /usr/local

.PHONY: all deps run demo test bench install clean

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

# The fit micro-benchmarks, then whole batch runs of the printed table: 150
# and 600 files of 60 landmarks (memory must not grow with the run), and
# numpy's time for the same fits when python3-numpy is installed.
bench: all
	@if [ -x $(BUILD)/tessaloom_bench ]; then $(BUILD)/tessaloom_bench; else echo "no tessaloom_bench (libbenchmark-dev missing)"; fi
	BUILD=$(BUILD) bench/batch_run.sh 150 60
	BUILD=$(BUILD) bench/batch_run.sh 600 60
	@if /usr/bin/python3 -c 'import numpy' 2>/dev/null; then /usr/bin/python3 bench/numpy_fits.py $(BUILD)/bench-batch/600x60; \
	else echo "numpy is not installed (apt-get install python3-numpy): its figures are quoted in bench/README.md"; fi

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN)
