# The commands of the README. Each installs what is missing first.
BUILD_RUN  := build/run
BUILD_TEST := build/test
BUILD_FUZZ := build/fuzz
JOBS       ?= $(shell nproc)
SECONDS    ?= 60

.PHONY: run test fuzz deps

deps:
	@scripts/install-deps

# Only the program and its two libraries; the tests build under `make test`.
run: deps
	cmake -S . -B $(BUILD_RUN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_RUN) -j $(JOBS) --target vantor
	$(BUILD_RUN)/bin/vantor

test: deps
	cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every fuzz target of tests/fuzz/ under libFuzzer for SECONDS seconds each.
fuzz: deps
	@scripts/install-deps fuzz
	cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_targets
	scripts/run-fuzz $(BUILD_FUZZ) $(SECONDS)
