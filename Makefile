# The two ways in: `make run` starts the magazine in run/, `make test` runs every test.
# `make install PREFIX=...` installs the program, its launcher `zendavor` and their files.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps build run test install clean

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

install: build
	cmake --install $(BUILD) --prefix '$(PREFIX)'

clean:
	rm -rf $(BUILD)
