# make test: install what is missing, build every module, run every test.
# make demo: install what is missing, build, run the example host application.
# make bench: compiled modules against the same classes in plain Python.
# make fuzz: the hostile-call harness with 20x the test run's examples and a fresh seed.
# make board: every module for the board (64-bit Arm; CPython 3.8 and Debian 12's
#   3.11), built in chroots under build/board/, checked by the symbol gate, as wheels.
# make test-board: the suite on Arm under emulation.
PYTHON := /usr/bin/python3
BUILD := build
# The target interpreter, CPython 3.8, and 3.9 for the version-mismatch check,
# as the Python version manager installs them on these machines.
PY38 ?= $(firstword $(wildcard $(HOME)/.pyenv/versions/3.8*/bin/python3.8 /root/.pyenv/versions/3.8*/bin/python3.8))
PY39 ?= $(firstword $(wildcard $(HOME)/.pyenv/versions/3.9*/bin/python3.9 /root/.pyenv/versions/3.9*/bin/python3.9))
# Tests whose packages 3.8 has here (Debian's PyQt5, PIL and matplotlib are 3.11's only).
PY38_TESTS := sensors sim windows/test_tk_containers.py runtime/test_exit.py runtime/test_argument_errors.py runtime/test_call_paths.py outputs timer \
	runtime/test_hostile_keys.py canvas_widgets/test_tk_text_form.py docs/test_load_table.py
JOBS ?= $(shell nproc)
XVFB := xvfb-run -a -s "-screen 0 1600x900x24"

DEB_PACKAGES := cmake make g++ binutils pybind11-dev python3-dev libgtest-dev \
	python3-pyqt5 python3-tk python3-pil python3-pil.imagetk python3-matplotlib python3-av \
	python3-pytest python3-pytestqt python3-hypothesis python3-exceptiongroup python3-tomli tkcalendar xvfb xauth imagemagick \
	qtbase5-dev sip-tools
# The board build runs in chroots; the host only makes them, runs Arm programs
# and packs wheels.
BOARD_PACKAGES := mmdebstrap qemu-user-static binfmt-support binutils sip-tools \
	python3-setuptools python3-wheel python3-build python3-venv python3-pip
BOARD := $(BUILD)/board
LIBPY38 = $(firstword $(wildcard $(dir $(PY38))../lib/libpython3.8.so) $(PY38))
# Tests for the x86 build with unsigned char, as on Arm: those whose modules
# read texts, files and character data byte by byte.
UCHAR_TESTS := runtime button text_widgets media_widgets/test_chart_description.py sensors

.PHONY: all deps board-deps build build38 build-uchar test test38 test-uchar demo bench fuzz clean \
	board board38 board311 wheels wheel38 wheel311 wheel-native test-board
all: build

# Installs the missing ones of the Debian packages given, never upgrading others.
define install_missing
	@missing=$$(for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q "install ok installed" || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:" $$missing; \
	  sudo=$$( [ "$$(id -u)" -eq 0 ] || echo sudo ); \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq $$missing >/dev/null; \
	fi
endef

deps:
	$(call install_missing,$(DEB_PACKAGES))

# Arm programs run through qemu once the kernel knows them (GoogleTest lists
# its tests at build time).
board-deps:
	$(call install_missing,$(BOARD_PACKAGES))
	@[ -e /proc/sys/fs/binfmt_misc/qemu-aarch64 ] || { sudo=$$( [ "$$(id -u)" -eq 0 ] || echo sudo ); \
	  [ -e /proc/sys/fs/binfmt_misc/register ] || $$sudo mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc; \
	  $$sudo update-binfmts --enable qemu-aarch64; }

# CMake configures a folder once; later builds re-run it themselves when a
# CMake file changed.
$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DPython_EXECUTABLE=$(PYTHON) >/dev/null

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The same sources for 3.8, and ZoneControl for 3.9; skipped with a note where
# the version manager has no such interpreter.
build38: build
	@if [ -z "$(PY38)" ]; then echo "No CPython 3.8 here: the 3.8 build is skipped."; else \
	  { [ -f $(BUILD)/py38/CMakeCache.txt ] || cmake -S . -B $(BUILD)/py38 -DPython_EXECUTABLE=$(PY38) >/dev/null; } && \
	  cmake --build $(BUILD)/py38 -j $(JOBS) && \
	  mkdir -p $(BUILD)/py38-tools && for p in _pytest pytest py.py pluggy iniconfig packaging exceptiongroup \
	    tomli attr attrs hypothesis sortedcontainers; do \
	    [ -e /usr/lib/python3/dist-packages/$$p ] && ln -sfn /usr/lib/python3/dist-packages/$$p $(BUILD)/py38-tools/; \
	  done; true; fi
	@if [ -n "$(PY39)" ]; then \
	  { [ -f $(BUILD)/py39/CMakeCache.txt ] || cmake -S . -B $(BUILD)/py39 -DPython_EXECUTABLE=$(PY39) >/dev/null; } && \
	  cmake --build $(BUILD)/py39 -j $(JOBS) --target ZoneControl; fi

# x86 with unsigned char, as Arm has it: char-signedness faults show here.
# Only what those tests load is built: the GoogleTest binary, the test modules
# and the deliverables the tests name.
UCHAR_MODULES = $(shell cd tests && for m in $$(cat ../$(BUILD)/deliverables.txt); do \
	grep -rqw --include=*.py $$m $(patsubst tests/%,%,$(wildcard $(addprefix tests/,$(UCHAR_TESTS)))) && echo $$m; done)
# Configured at every build: naming a target runs no regeneration first.
build-uchar: build
	@cmake -S . -B $(BUILD)/uchar -DPython_EXECUTABLE=$(PYTHON) -DCMAKE_CXX_FLAGS=-funsigned-char >/dev/null
	cmake --build $(BUILD)/uchar -j $(JOBS) --target core_tests RtProbe RtPlain ZoneControl_other_python $(UCHAR_MODULES)

test: build build38 build-uchar
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	cd tests && $(XVFB) $(PYTHON) -m pytest -q -p no:cacheprovider
	@$(MAKE) --no-print-directory test38 test-uchar

test-uchar:
	ctest --test-dir $(BUILD)/uchar --output-on-failure -j $(JOBS)
	cd tests && TESSAL_MODULES=$(CURDIR)/$(BUILD)/uchar/modules $(XVFB) $(PYTHON) -m pytest -q -p no:cacheprovider \
	  $(patsubst tests/%,%,$(wildcard $(addprefix tests/,$(UCHAR_TESTS))))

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

# The CPython 3.8 modules from the Debian 11 chroot (glibc 2.31 and GCC 10's
# C++ runtime, the oldest board systems), held to that floor by the gate.
board38: board-deps
	PY38=$(PY38) board/build.sh py38 $(JOBS)
	$(PYTHON) board/gate.py $(BOARD)/py38-aarch64 --python 3.8 --arch aarch64 --libpython $(LIBPY38) \
	  --max GLIBC=2.31 --max GLIBCXX=3.4.28 --max CXXABI=1.3.12

# Debian 12's python3.11 modules and the GoogleTest binaries, for the emulated runs.
board311: board-deps
	board/build.sh py311 $(JOBS)
	$(PYTHON) board/gate.py $(BOARD)/py311-aarch64 --python 3.11 --arch aarch64 \
	  --libpython $(BOARD)/chroot-bookworm/usr/lib/aarch64-linux-gnu/libpython3.11.so.1.0

# One wheel per interpreter and machine; the native one is installed into a
# fresh virtual environment and every module imported from it.
NATIVE_TAG = $(shell $(PYTHON) -c 'import sys, sysconfig; \
	print("cp{0}{1}-cp{0}{1}-".format(*sys.version_info) + sysconfig.get_platform().replace("-", "_"))')
wheel38: board38
	board/wheels.sh $(BOARD)/py38-aarch64 cp38-cp38-linux_aarch64
	$(PYTHON) board/check_wheel.py $(BOARD)/wheels/*-cp38-cp38-linux_aarch64.whl $(BOARD)/py38-aarch64

wheel311: board311
	board/wheels.sh $(BOARD)/py311-aarch64 cp311-cp311-linux_aarch64
	$(PYTHON) board/check_wheel.py $(BOARD)/wheels/*-cp311-cp311-linux_aarch64.whl $(BOARD)/py311-aarch64

wheel-native: board-deps build
	board/wheels.sh $(BUILD) $(NATIVE_TAG)
	$(PYTHON) board/check_wheel.py $(BOARD)/wheels/*-$(NATIVE_TAG).whl $(BUILD) --install

wheels: wheel38 wheel311 wheel-native

board: board38 board311 wheels

test-board: board
	board/test-board.sh

clean:
	rm -rf $(BUILD)
