# Wraps CMake. Every target first installs what is missing (Debian packages).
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

.PHONY: all deps run demo test bench install clean fuzz fuzz-build r r-test

all: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	+cmake --build $(BUILD) $(BUILD_JOBS)

deps:
	@scripts/setup-deps.sh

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
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory r-test
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory fuzz-build
	@echo "Fuzz targets, briefly over their kept corpus (fuzz/corpus/):"
	cd $(FUZZ) && ctest --output-on-failure -j$(JOBS)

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

# The package's tests (r/tests/*_test.R), each a script that stops on a failure.
r-test: r
	@cd r/tests && for t in *_test.R; do echo "== R: $$t"; \
	  R_LIBS=$(RLIB) TESSALOOM_BIN=$(abspath $(BUILD))/tessaloom TESSALOOM_DEMO=$(CURDIR)/examples/demo \
	    Rscript --vanilla $$t || exit 1; done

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
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
