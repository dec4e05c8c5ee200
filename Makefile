# make test: install what is missing, build every module, run every test.
# make demo: install what is missing, build, run the example host application.
# make bench: compiled modules against the same classes in plain Python.
# make fuzz: the hostile-call harness with 20x the test run's examples and a fresh seed.
PYTHON := /usr/bin/python3
BUILD := build
# The target interpreter, CPython 3.8, and 3.9 for the version-mismatch check,
# as the Python version manager installs them on these machines.
PY38 ?= $(firstword $(wildcard $(HOME)/.pyenv/versions/3.8*/bin/python3.8 /root/.pyenv/versions/3.8*/bin/python3.8))
PY39 ?= $(firstword $(wildcard $(HOME)/.pyenv/versions/3.9*/bin/python3.9 /root/.pyenv/versions/3.9*/bin/python3.9))
# Tests whose packages 3.8 has here (Debian's PyQt5, PIL and matplotlib are 3.11's only).
PY38_TESTS := sensors sim windows/test_tk_containers.py runtime/test_exit.py runtime/test_argument_errors.py outputs timer
JOBS ?= $(shell nproc)
XVFB := xvfb-run -a -s "-screen 0 1600x900x24"

DEB_PACKAGES := cmake make g++ binutils pybind11-dev python3-dev libgtest-dev \
	python3-pyqt5 python3-tk python3-pil python3-pil.imagetk python3-matplotlib python3-av \
	python3-pytest python3-pytestqt python3-hypothesis python3-exceptiongroup python3-tomli tkcalendar xvfb xauth imagemagick \
	qtbase5-dev sip-tools

.PHONY: all deps build build38 test test38 demo bench fuzz clean
all: build

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q "install ok installed" || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:" $$missing; \
	  sudo=$$( [ "$$(id -u)" -eq 0 ] || echo sudo ); \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq $$missing >/dev/null; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DPython_EXECUTABLE=$(PYTHON) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The same sources for 3.8, and ZoneControl for 3.9; skipped with a note where
# the version manager has no such interpreter.
build38: build
	@if [ -z "$(PY38)" ]; then echo "No CPython 3.8 here: the 3.8 build is skipped."; else \
	  cmake -S . -B $(BUILD)/py38 -DPython_EXECUTABLE=$(PY38) >/dev/null && \
	  cmake --build $(BUILD)/py38 -j $(JOBS) && \
	  mkdir -p $(BUILD)/py38-tools && for p in _pytest pytest py.py pluggy iniconfig packaging exceptiongroup \
	    tomli attr attrs hypothesis sortedcontainers; do \
	    [ -e /usr/lib/python3/dist-packages/$$p ] && ln -sfn /usr/lib/python3/dist-packages/$$p $(BUILD)/py38-tools/; \
	  done; true; fi
	@if [ -n "$(PY39)" ]; then \
	  cmake -S . -B $(BUILD)/py39 -DPython_EXECUTABLE=$(PY39) >/dev/null && \
	  cmake --build $(BUILD)/py39 -j $(JOBS) --target ZoneControl; fi

test: build build38
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	cd tests && $(XVFB) $(PYTHON) -m pytest -q -p no:cacheprovider
	@$(MAKE) --no-print-directory test38

# Pure-Python test tooling comes from Debian's packages, linked for 3.8.
test38:
	@if [ -n "$(PY38)" ]; then cd tests && PYTHONPATH=$(CURDIR)/$(BUILD)/py38-tools \
	  TESSAL_MODULES=$(CURDIR)/$(BUILD)/py38/modules $(XVFB) $(PY38) -m pytest -q -p no:cacheprovider \
	  -p no:pytestqt $(patsubst tests/%,%,$(wildcard $(addprefix tests/,$(PY38_TESTS)))); fi

demo: build
	@if [ -n "$$DISPLAY" ]; then \
	  $(PYTHON) examples/host_app.py; \
	else \
	  $(XVFB) $(PYTHON) examples/host_app.py --screenshots $(BUILD)/demo; \
	fi

bench: build build38
	$(XVFB) $(PYTHON) bench/run.py
	@if [ -n "$(PY38)" ]; then PYTHONPATH=$(CURDIR)/$(BUILD)/py38/modules $(XVFB) $(PY38) bench/run.py; fi

fuzz: build
	cd tests && FUZZ_SCALE=20 FUZZ_SEED=$${FUZZ_SEED:-$$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')} \
	  $(XVFB) $(PYTHON) -m pytest -q -p no:cacheprovider -rxXf fuzz

clean:
	rm -rf $(BUILD)
