# make test: install what is missing, build every module, run every test.
# make demo: install what is missing, build, run the example host application.
# make fuzz: the hostile-call harness with 20x the test run's examples and a fresh seed.
PYTHON := /usr/bin/python3
BUILD := build
JOBS ?= $(shell nproc)
XVFB := xvfb-run -a -s "-screen 0 1600x900x24"

DEB_PACKAGES := cmake make g++ binutils pybind11-dev python3-dev libgtest-dev \
	python3-pyqt5 python3-tk python3-pil python3-pil.imagetk python3-matplotlib python3-av \
	python3-pytest python3-pytestqt tkcalendar xvfb xauth imagemagick

.PHONY: all deps build test demo fuzz clean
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

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	cd tests && $(XVFB) $(PYTHON) -m pytest -q -p no:cacheprovider

demo: build
	@if [ -n "$$DISPLAY" ]; then \
	  $(PYTHON) examples/host_app.py; \
	else \
	  $(XVFB) $(PYTHON) examples/host_app.py --screenshots $(BUILD)/demo; \
	fi

fuzz: build
	cd tests && FUZZ_SCALE=20 FUZZ_SEED=$${FUZZ_SEED:-$$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')} \
	  $(XVFB) $(PYTHON) -m pytest -q -p no:cacheprovider -rxXf fuzz

clean:
	rm -rf $(BUILD)
