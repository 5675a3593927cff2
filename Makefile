# The two commands of the README. Each installs what is missing first.
BUILD_RUN  := build/run
BUILD_TEST := build/test
JOBS       ?= $(shell nproc)

.PHONY: run test deps

deps:
	@scripts/install-deps

run: deps
	cmake -S . -B $(BUILD_RUN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_RUN) -j $(JOBS)
	$(BUILD_RUN)/bin/vantor

test: deps
	cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
