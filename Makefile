# Wraps CMake. Every target first installs what is missing (Debian packages):
# the program's build needs the group "build" of scripts/setup-deps.sh, the
# tests, the R package, the benchmarks and the fuzz targets the group "test".
# JOBS: how many jobs the builds and the tests run at once. Under `make -jN`
# the CMake builds share make's N jobs instead: their lines are marked
# recursive (+) so that they get make's job server, and are given no -j of
# their own, which would make them drop it with a warning.
JOBS  ?= $(shell nproc)
BUILD_JOBS = $(if $(findstring --jobserver,$(MAKEFLAGS)),,-j$(JOBS))
BUILD ?= build
ASAN  ?= build-asan
FUZZ  ?= build-fuzz
# The fuzz targets are built with clang (16: C++20's source_location).
FUZZ_CC  ?= clang-16
FUZZ_CXX ?= clang++-16
FUZZ_SECONDS ?= 60
FUZZ_RUNS    ?= 2000
PREFIX ?= /usr/local

CROSS ?= build-aarch64

.PHONY: all deps run demo test layers bench install clean fuzz fuzz-build r r-test r-dist r-check cross-test

all: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	+cmake --build $(BUILD) $(BUILD_JOBS)

DEPS ?= build
test r r-dist r-test r-check bench fuzz fuzz-build cross-test: DEPS = test
deps:
	@scripts/setup-deps.sh $(DEPS)

run: all
	cd examples/demo && ../../$(BUILD)/tessaloom

# Regenerates the demo data in examples/demo/ (committed; see scripts/make-demo.sh).
demo: all
	scripts/make-demo.sh $(BUILD)

# The tests run twice: on the release build and under AddressSanitizer and
# UndefinedBehaviorSanitizer; the R package (r/) is built and tested after
# the release build.
test: all
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DTESSALOOM_SANITIZE=ON >/dev/null
	+cmake --build $(ASAN) $(BUILD_JOBS)
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j$(JOBS)
	@$(MAKE) --no-print-directory r-test
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure --no-tests=error -j$(JOBS)
	@$(MAKE) --no-print-directory fuzz-build
	@echo "Fuzz targets, briefly over their kept corpus (fuzz/corpus/):"
	cd $(FUZZ) && ctest --output-on-failure --no-tests=error -j$(JOBS)
	@$(MAKE) --no-print-directory cross-test

# The one-way layers (docs/ARCHITECTURE.md): no include and no symbol of a
# layer's objects from a layer above it. `make test` runs it as the test Layers.
layers: all
	sh tests/layers/check_layers.sh . $(BUILD)

# The arithmetic layers and their unit tests cross-compiled for aarch64
# (cmake/aarch64.cmake, tests/cross/) and run under qemu-aarch64, with the
# vector kernels' NEON build and their plain build.
cross-test: deps
	cmake -S tests/cross -B $(CROSS) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64.cmake >/dev/null
	+cmake --build $(CROSS) $(BUILD_JOBS)
	cd $(CROSS) && ctest --output-on-failure --no-tests=error -j$(JOBS)

# The R package (r/), compiled over the build's arithmetic library
# (tessaloom_arith) and installed into $(BUILD)/r-lib; built from a copy in
# $(BUILD)/r-pkg so that no objects land in r/.
RPKG = $(abspath $(BUILD))/r-pkg
RLIB = $(abspath $(BUILD))/r-lib
r: all
	+cmake --build $(BUILD) --target tessaloom_arith $(BUILD_JOBS)
	rm -rf $(RPKG) && mkdir -p $(RLIB) && cp -r r $(RPKG)
	Rscript --vanilla -e 'Rcpp::compileAttributes("$(RPKG)")'
	TESSALOOM_SRC=$(CURDIR)/src TESSALOOM_ARITH=$(abspath $(BUILD))/libtessaloom_arith.a \
	  MAKEFLAGS=-j$(JOBS) R CMD INSTALL --no-multiarch -l $(RLIB) $(RPKG)

# The source package, self-contained: build/tessaloom_<version>.tar.gz
# (scripts/r-dist.sh copies the core's sources that src/arith_sources.txt lists).
r-dist: deps
	scripts/r-dist.sh $(BUILD)

# The package's tests (r/tests/*_test.R), each a script that stops on a
# failure, over the tarball installed into a new temporary library.
RTESTLIB = $(abspath $(BUILD))/r-test-lib
r-test: r-dist all
	rm -rf $(RTESTLIB) && mkdir -p $(RTESTLIB)
	cd $(BUILD) && MAKEFLAGS=-j$(JOBS) R CMD INSTALL --no-multiarch -l $(RTESTLIB) tessaloom_*.tar.gz > r-test-install.log 2>&1 \
	  || { cat r-test-install.log; exit 1; }
	@cd r/tests && for t in *_test.R; do echo "== R: $$t"; \
	  R_LIBS=$(RTESTLIB) TESSALOOM_TARBALL=$$(ls $(abspath $(BUILD))/tessaloom_*.tar.gz) \
	  TESSALOOM_BIN=$(abspath $(BUILD))/tessaloom TESSALOOM_DEMO=$(CURDIR)/examples/demo \
	  TESSALOOM_FIT_BITS=$(abspath $(BUILD))/fit_bits \
	    Rscript --vanilla $$t || exit 1; done

# R CMD check --as-cran of the tarball, offline, in an empty folder. The PDF
# manual is not made (it needs TeX, which the set-up does not install).
r-check: r-dist
	rm -rf $(BUILD)/r-check && mkdir -p $(BUILD)/r-check && cp $(BUILD)/tessaloom_*.tar.gz $(BUILD)/r-check/
	cd $(BUILD)/r-check && _R_CHECK_CRAN_INCOMING_REMOTE_=false MAKEFLAGS=-j$(JOBS) \
	  R CMD check --as-cran --no-manual tessaloom_*.tar.gz

# The fuzz targets (fuzz/*_fuzz.cpp), built with clang into build-fuzz/.
fuzz-build: deps
	CC=$(FUZZ_CC) CXX=$(FUZZ_CXX) cmake -S fuzz -B $(FUZZ) -DFUZZ_RUNS=$(FUZZ_RUNS) >/dev/null
	+cmake --build $(FUZZ) $(BUILD_JOBS)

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
# micro-benchmarks: build/tessaloom_bench. Then the R package's tl_batch
# beside an R loop of procOPA (bench/r_batch.R), and tl_nearest under three
# future plans (bench/r_blocks.R).
bench: all
	BUILD=$(BUILD) bench/batch_run.sh 600 60
	@$(MAKE) --no-print-directory r > $(BUILD)/r-install.log
	R_LIBS=$(RLIB) Rscript --vanilla bench/r_batch.R $(BUILD)/bench-batch/600x60
	R_LIBS=$(RLIB) Rscript --vanilla bench/r_blocks.R

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) $(CROSS)
