# The two ways in: `make run` starts the magazine in run/, `make test` runs every test.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: deps build run test clean

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# run/ is the reader's own directory: made on first use, so the first start is a first run.
run: build
	mkdir -p run
	ln -sf '$(abspath $(BUILD))/zedo#1.exe' 'run/zedo#1.exe'
	cd run && './zedo#1.exe' $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
