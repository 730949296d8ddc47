# Front door: `make run` starts the main job, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps build run test lint check-sanitize check-thread fuzz bench clean

deps:
	@scripts/deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-main $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

check-sanitize: deps
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DSONDEL_SANITIZE=ON"

# The format of the whole tree and clang-tidy over src/ (.clang-format, .clang-tidy).
lint: build
	BUILD=$(BUILD) scripts/lint

# The tests labelled "thread" (devices, players, recorders, the window's transport), under ThreadSanitizer.
# GLib's slice allocator hands blocks between Qt's threads under locks the sanitizer cannot see: plain malloc there.
check-thread: deps
	cmake -S . -B build-thread -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONDEL_TSAN=ON
	cmake --build build-thread -j $(JOBS) --target sondel_tests sondel_ui_tests
	cd build-thread && G_SLICE=always-malloc TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/thread_sanitizer.supp" \
	  ctest -L thread --output-on-failure -j $(JOBS) --timeout 900

fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONDEL_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
	cmake --build build-fuzz -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSONDEL_BENCH=ON
	cmake --build build-bench -j $(JOBS)

clean:
	rm -rf build build-sanitize build-thread build-fuzz build-bench
