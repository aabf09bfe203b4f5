# One word for each job; CMake does the real work.
JOBS := $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory

.PHONY: all build demo test bench format clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

demo: build
	@bash tools/demo.sh build/bin examples

# The whole suite, then the same suite on programs built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: build
	ctest --test-dir build --output-on-failure -j $(JOBS)
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

bench: build
	build/bench/bench

format:
	clang-format -i src/*/*.cpp tests/*.cpp tests/*.h bench/*.cpp

clean:
	rm -rf build build-asan
