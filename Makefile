# The project's commands. Each one installs what it needs first (tools/ensure-deps).
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
PRESET ?= release

.PHONY: all build test demo bench format format-check tidy includes clean deps

all: build

deps:
	@tools/ensure-deps

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

demo: build
	@tools/demo build/$(PRESET)

bench: build
	@tools/bench build/$(PRESET)

format:
	git ls-files -z '*.cpp' '*.hpp' | xargs -0r clang-format -i

format-check:
	git ls-files -z '*.cpp' '*.hpp' | xargs -0r clang-format --dry-run --Werror

tidy: build
	git ls-files -z 'src/*.cpp' 'apps/*.cpp' | xargs -0r -n 8 -P $(JOBS) clang-tidy -p build/$(PRESET) --quiet --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-ignored-optimization-argument

includes:
	tools/check-includes

clean:
	rm -rf build demo
