"""A temporary folder of the test's own, in the build tree, made the temporary directory of the
test and of every judge and evaluator it starts (TMPDIR): their data and scratch folders live
there, where no cleaning of the machine's /tmp removes them under a running test. It goes when the
test ends."""

import atexit
import os
import shutil
import tempfile


def own_temporary_directory(build=None):
    base = build or os.environ.get("BUILD_DIR") or None
    folder = tempfile.mkdtemp(prefix="temporar-", dir=base if base and os.path.isdir(base)
                              else None)
    os.environ["TMPDIR"] = folder
    tempfile.tempdir = folder
    atexit.register(shutil.rmtree, folder, True)
    return folder
