# The quick start: `make run` builds and runs bench, `make test` builds and runs
# the whole test suite. Both first install any missing Debian packages.
# `make lab` runs bench-lab and draws its chart into build/<preset>/lab/.
# `make test-arm64` cross-builds for 64-bit Arm and runs the unit tests under
# qemu-aarch64.
# PRESET picks another configuration of CMakePresets.json, e.g. PRESET=clang.
PRESET ?= release
BUILD_DIR := build/$(PRESET)
LAB_DIR := $(BUILD_DIR)/lab
# Debian's own Python 3, the one that python3-matplotlib installs into.
LAB_PYTHON := /usr/bin/python3

.PHONY: run test lab test-arm64 build deps chart-deps clean

run: build
	$(BUILD_DIR)/bench

test: build chart-deps
	ctest --preset $(PRESET)

lab: build chart-deps
	mkdir -p $(LAB_DIR)
	$(BUILD_DIR)/bench-lab --json=$(LAB_DIR)/bench-lab.json
	$(LAB_PYTHON) lab/plot_lab.py $(LAB_DIR)/bench-lab.json $(LAB_DIR)/bench-lab.png
	@echo "results: $(LAB_DIR)/bench-lab.json, chart: $(LAB_DIR)/bench-lab.png"

test-arm64:
	@scripts/install-cross-deps
	cmake --preset arm64
	cmake --build --preset arm64
	ctest --preset arm64

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

deps:
	@scripts/install-deps

chart-deps:
	@scripts/install-deps python3-matplotlib

clean:
	rm -rf build
