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

bench: all
	$(BUILD)/tessaloom_bench

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN)
