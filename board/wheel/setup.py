"""The modules of one build as a wheel for one interpreter and platform.

Nothing is compiled here: the modules come ready from a build folder
(TESSAL_MODULES), and the wheel is tagged for the interpreter and machine they
were built for (TESSAL_WHEEL_TAG, e.g. cp38-cp38-linux_aarch64), which need
not be the ones running this. board/wheels.sh runs it.
"""
import os
import pathlib
import shutil

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from wheel.bdist_wheel import bdist_wheel

MODULES = pathlib.Path(os.environ["TESSAL_MODULES"])
TAG = tuple(os.environ["TESSAL_WHEEL_TAG"].split("-"))
VERSION = os.environ["TESSAL_VERSION"]


class copy_built(build_ext):
    """Puts each built module where the wheel takes it from, as it is."""

    def build_extension(self, ext):
        target = pathlib.Path(self.build_lib) / ext.built.name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(ext.built, target)

    def get_ext_filename(self, name):
        return next(e.built.name for e in self.extensions if e.name == name)


class tagged(bdist_wheel):
    def get_tag(self):
        return TAG


built = sorted(MODULES.glob("*.so"))
extensions = []
for path in built:
    ext = Extension(path.name.split(".")[0], sources=[])
    ext.built = path
    extensions.append(ext)

setup(
    name="tessal-components",
    version=VERSION,
    description="Screen-and-sensor components for a single-board computer, as CPython extension modules",
    python_requires=f"=={TAG[0][2]}.{TAG[0][3:]}.*",
    ext_modules=extensions,
    cmdclass={"build_ext": copy_built, "bdist_wheel": tagged},
    zip_safe=False,
)
