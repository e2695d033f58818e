# The quick start: `make run` builds and runs bench, `make test` builds and runs
# the whole test suite. Both first install any missing Debian packages.
# `make lab` runs bench-lab and draws its chart into build/<preset>/lab/.
# `make test-arm64` cross-builds for 64-bit Arm and runs the unit tests under
# qemu-aarch64.
# `make placement-effect` shows what a loop's placement alone does to block A.
# `make deb` builds the Debian packages into build/<preset>/packages/ and checks
# them with lintian. `make test-debian13` runs `make test` and `make deb` in a
# fresh Debian 13 root (debootstrap), then installs, uses and removes those
# packages in a second fresh root. `make test-installed` installs, uses and
# removes the packages `make deb` makes in a fresh root of this machine's own
# release. `make test-reproducible` runs `make deb LAB=OFF` in two clean
# clones of HEAD in different folders and compares the packages byte for
# byte.
# PRESET picks another configuration of CMakePresets.json, e.g. PRESET=clang.
# LAB=OFF leaves bench-lab and its tests out, and with them Google Benchmark
# and matplotlib.
PRESET ?= release
LAB ?= ON
BUILD_DIR := build/$(PRESET)
LAB_DIR := $(BUILD_DIR)/lab
# The build's Python (CMake's LAB_PYTHON: Debian's own, which matplotlib is
# for), as the build writes it.
LAB_PYTHON := $(BUILD_DIR)/lab-python

# `make ab BASE=old/bench-lab NEW=new/bench-lab` runs two builds of bench-lab
# alternated round by round, pinned to one core (CORE), in one sitting, and
# compares them: ROUNDS rounds (6) of REPETITIONS (5) each, the benchmarks of
# FILTER (all but the sweep); the runs' files go to build/<preset>/lab/ab/.
AB_DIR := $(LAB_DIR)/ab

# `make compare BASE=a.json NEW=b.json` prints two lab runs side by side and
# draws CHART (default build/<preset>/lab/compare.png, further pages beside
# it); SWEEPS=1 adds the sweep's points to the chart.
CHART ?= $(LAB_DIR)/compare.png
# The Debian packages each needs, as sets of scripts/debian-packages.
COMPARE_PACKAGES := @charts
ifeq ($(LAB),ON)
LAB_PACKAGES := @lab
TEST_PACKAGES := @tests @charts @lab-tests
else
LAB_PACKAGES :=
TEST_PACKAGES := @tests
endif

.PHONY: run test lab compare ab deb placement-effect test-arm64 test-debian13 test-installed test-reproducible build deps test-deps chart-deps clean

run: build
	$(BUILD_DIR)/bench

# The tests run side by side, one a processor (those that must run alone
# are marked so).
TEST_JOBS ?= $(shell nproc)

test: build test-deps
	ctest --preset $(PRESET) --parallel $(TEST_JOBS)

# The lab needs its build and the charts' packages, none of the tests'.
lab: build chart-deps
	mkdir -p $(LAB_DIR)
	$(BUILD_DIR)/bench-lab --benchmark_enable_random_interleaving=true --json=$(LAB_DIR)/bench-lab.json
	$(LAB_PYTHON) lab/plot_lab.py $(LAB_DIR)/bench-lab.json $(LAB_DIR)/bench-lab.png $(LAB_DIR)/bench-lab-roofline.png
	@echo "results: $(LAB_DIR)/bench-lab.json, charts: $(LAB_DIR)/bench-lab.png, $(LAB_DIR)/bench-lab-roofline.png"

# The paths reach the commands through the environment, never through the
# recipe's text, and as given, byte for byte: $(value ...) takes them
# unexpanded, so that spaces, quotes and $ stay part of the path. The usage
# comes before anything is built.
define as_given
ifneq ($$(filter command environment,$$(origin $(1))),)
override $(1) := $$(value $(1))
endif
endef
$(foreach variable,BASE NEW CHART SWEEPS ROUNDS REPETITIONS FILTER CORE,$(eval $(call as_given,$(variable))))
export BASE NEW CHART SWEEPS ROUNDS REPETITIONS FILTER CORE
compare:
	@[ -n "$$BASE" ] && [ -n "$$NEW" ] || { echo "usage: make compare BASE=a.json NEW=b.json [CHART=c.png] [SWEEPS=1]" >&2; exit 2; }
	@$(MAKE) --no-print-directory build chart-deps
	mkdir -p -- "$$(dirname -- "$$CHART")"
	$(LAB_PYTHON) lab/compare_lab.py $$([ "$$SWEEPS" = 1 ] && echo --sweeps) "$$BASE" "$$NEW" "$$CHART"

ab:
	@[ -n "$$BASE" ] && [ -n "$$NEW" ] || { echo "usage: make ab BASE=old/bench-lab NEW=new/bench-lab [ROUNDS=6] [REPETITIONS=5] [FILTER=regex] [CORE=n]" >&2; exit 2; }
	@$(MAKE) --no-print-directory build
	mkdir -p $(AB_DIR)
	PYTHONPATH=lab $(LAB_PYTHON) -B -m benchlab.ab --out=$(AB_DIR) $${ROUNDS:+--rounds="$$ROUNDS"} \
	  $${REPETITIONS:+--repetitions="$$REPETITIONS"} $${FILTER:+--filter="$$FILTER"} $${CORE:+--core="$$CORE"} \
	  -- "$$BASE" "$$NEW"

placement-effect: build
	cmake --build --preset $(PRESET) --target placement-effect

# Packages for the Debian release this runs on; lintian must report no error and no warning.
# Their dates are the commit's (SOURCE_DATE_EPOCH), so that two builds of it are the same bytes.
deb: export SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
deb: build
	@scripts/install-deps dpkg-dev lintian
	rm -rf $(BUILD_DIR)/packages
	cd $(BUILD_DIR) && cpack -G DEB
	lintian --fail-on error,warning $(BUILD_DIR)/packages/*.deb
	@echo "packages: $(BUILD_DIR)/packages/"

test-debian13:
	scripts/test-debian-release trixie

test-installed: deb
	scripts/test-installed-packages $(BUILD_DIR)/packages

test-reproducible:
	scripts/test-reproducible-debs

test-arm64:
	@scripts/install-cross-deps
	cmake --preset arm64
	cmake --build --preset arm64
	ctest --preset arm64 --parallel $(TEST_JOBS)

build: deps
	cmake --preset $(PRESET) -DBENCH_LAB=$(LAB)
	cmake --build --preset $(PRESET)

deps:
	@scripts/install-deps $(LAB_PACKAGES)

test-deps:
	@scripts/install-deps $(TEST_PACKAGES)

chart-deps:
	@scripts/install-deps $(COMPARE_PACKAGES)

clean:
	rm -rf build
