# The quick start: `make run` builds and runs bench, `make test` builds and runs
# the whole test suite. Both first install any missing Debian packages.
# PRESET picks another configuration of CMakePresets.json, e.g. PRESET=clang.
PRESET ?= release
BUILD_DIR := build/$(PRESET)

.PHONY: run test build deps clean

run: build
	$(BUILD_DIR)/bench

test: build
	ctest --preset $(PRESET)

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

deps:
	@scripts/install-deps

clean:
	rm -rf build
