#!/usr/bin/env bash
# board/wheels.sh BUILD TAG: the modules of build folder BUILD (listed in its
# deliverables.txt) as one wheel in build/board/wheels/, tagged TAG
# (cp38-cp38-linux_aarch64 ...), made by setuptools and wheel through
# Python's build front end. Modules not yet stripped (a developer build) are
# stripped on the way: users get no debug information.
set -euo pipefail
build=$(cd "$1" && pwd)
tag=$2
top=$(cd "$(dirname "$0")/.." && pwd)
stage=$top/build/board/wheel-src/$tag
out=$top/build/board/wheels

rm -rf "$stage" && mkdir -p "$stage/modules" "$out"
cp "$top/board/wheel/setup.py" "$top/board/wheel/pyproject.toml" "$stage/"
for name in $(cat "$build/deliverables.txt"); do
  module=$(ls "$build/modules/$name".cpython-*.so)
  if [[ $tag == *_x86_64 ]]; then
    strip --strip-unneeded -o "$stage/modules/${module##*/}" "$module"
  else
    cp "$module" "$stage/modules/"
  fi
done
rm -f "$out"/tessal_components-*-"$tag".whl
cd "$stage"
TESSAL_MODULES=$stage/modules TESSAL_WHEEL_TAG=$tag \
TESSAL_VERSION=$(sed -n 's/^project(\w* VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt") \
  /usr/bin/python3 -m build --wheel --no-isolation --outdir "$out" . >build.log 2>&1 || { cat build.log; exit 1; }
ls "$out"/tessal_components-*-"$tag".whl
