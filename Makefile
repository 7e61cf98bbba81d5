# The two ways in: `make run` starts the magazine in run/, `make test` runs every test.
# `make check` runs the unit tests alone (seconds). `make install PREFIX=...` installs the program,
# its launcher `zendavor` and their files.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

# make's "Entering/Leaving directory" lines of the builds below (cmake's own makefiles among
# them) tell a reader nothing; errors and the build's progress stay.
MAKEFLAGS += --no-print-directory

WEB_BUILD ?= build-web
WEB_PORT ?= 8000

.PHONY: deps build run test check install clean web web-serve

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) --log-level=NOTICE $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# run/ is the reader's own directory: made on first use, so the first start is a first run.
run: build
	@mkdir -p run
	@ln -sf '$(abspath $(BUILD))/zedo#1.exe' 'run/zedo#1.exe'
	@cd run && './zedo#1.exe' $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure --progress -j $(JOBS)

check: build
	@cd $(BUILD) && ctest --output-on-failure --progress -j $(JOBS) -L unit

install: build
	cmake --install $(BUILD) --prefix '$(PREFIX)'

clean:
	rm -rf $(BUILD)

# The third way in: the magazine in a web page, built with Debian's emscripten (see README).
web: build
	JOBS=$(JOBS) CMAKE_FLAGS='$(CMAKE_FLAGS)' scripts/web-build.sh $(BUILD) $(WEB_BUILD)

# The deployable page, build-web/dist/, with its precompressed files.
web-serve: web
	python3 scripts/web-serve.py $(WEB_BUILD)/dist $(WEB_PORT)
