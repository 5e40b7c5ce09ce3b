# Front door to the CMake build. Every target first runs scripts/bootstrap, which installs
# missing build dependencies (or says what to install) and is quick when all is present.
BUILD    ?= build
ASAN     ?= build-asan
TSAN     ?= build-tsan
FUZZ     ?= build-fuzz
PREFIX   ?= /usr/local
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?=
CTEST_FLAGS ?=

configure = cmake -S . -B $(1) -G Ninja $(CMAKE_FLAGS) $(2) >/dev/null

.PHONY: all build test demo bench fuzz sanitize tsan install clean bootstrap

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@test -f $(BUILD)/build.ninja || $(call configure,$(BUILD),)
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure $(CTEST_FLAGS)

demo: build
	@scripts/demo $(BUILD)/bin/orv

bench: build
	@scripts/bootstrap bench
	@$(call configure,$(BUILD),)
	@cmake --build $(BUILD) -j $(JOBS)
	@scripts/run-bench $(BUILD)

fuzz:
	@scripts/bootstrap fuzz
	@test -f $(FUZZ)/build.ninja || $(call configure,$(FUZZ),-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORV_BUILD_FUZZ=ON -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF)
	@cmake --build $(FUZZ) -j $(JOBS)
	@scripts/run-fuzz $(FUZZ) $(FUZZ_SECONDS)

sanitize: bootstrap
	@test -f $(ASAN)/build.ninja || $(call configure,$(ASAN),-DORV_SANITIZE=address -DORV_BUILD_BENCH=OFF)
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest -j $(JOBS) --output-on-failure $(CTEST_FLAGS)

tsan: bootstrap
	@test -f $(TSAN)/build.ninja || $(call configure,$(TSAN),-DORV_SANITIZE=thread -DORV_BUILD_BENCH=OFF)
	@cmake --build $(TSAN) -j $(JOBS)
	@cd $(TSAN) && TSAN_OPTIONS=halt_on_error=1 ctest -j $(JOBS) --output-on-failure $(CTEST_FLAGS)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) $(FUZZ)
