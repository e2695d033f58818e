#!/usr/bin/python3
"""numpy under plainbits' libblas.so.3, preloaded: its products give exactly the bits of
plainbits' own calls, the same on every path that this processor runs, and
numpy's own tests of matmul and dot pass.

  numpy_shim_test.py LIBPLAINBITS LIBPLAINBITS_BLAS [--own-tests]

Run as a test it starts itself under LD_PRELOAD (the child does the checks:
--child); --own-tests runs numpy's TestMatmul and TestDot under the shim."""
import ctypes
import hashlib
import os
import subprocess
import sys
import tempfile
import unittest

import numpy as np

LIBRARY, SHIM = sys.argv[1], sys.argv[2]

# The products checked: (name, the operands as numpy's user hands them,
# views included, and the product as that user writes it).
def shapes(rng):
    def mixed(*shape):  # signs and magnitudes over 2^-40 .. 2^40: any other order rounds otherwise
        return rng.uniform(1, 2, shape) * np.exp2(rng.integers(-40, 41, shape)) * rng.choice([-1, 1], shape)
    matmul = lambda x, y: x @ y
    a, b = mixed(67, 129), mixed(129, 45)
    big, v, w = mixed(300, 257), mixed(257), mixed(257)
    tall = mixed(257, 300)
    return [
        ("matmul", a, b, matmul),
        ("matmul_square", mixed(64, 64), mixed(64, 64), matmul),
        ("matmul_one_by_one", mixed(1, 1), mixed(1, 1), matmul),
        ("matmul_of_transposed_views", mixed(129, 67).T, mixed(45, 129).T, matmul),
        ("matmul_of_row_strided_views", mixed(134, 129)[::2], b, matmul),
        ("matmul_of_offset_views", mixed(67, 130)[:, 1:], mixed(130, 45)[1:], matmul),
        ("matmul_of_column_strided_views", mixed(67, 258)[:, ::2], mixed(258, 45)[::2], matmul),
        ("dot_of_matrices", a, b, np.dot),
        ("matrix_vector", big, v, matmul),
        ("transposed_matrix_vector", tall.T, v, matmul),
        ("strided_vector", big, mixed(514)[::2], matmul),
        ("vector_vector", v, w, matmul),
        ("dot_of_vectors", v, w, np.dot),
        ("gram", big, big.T, lambda x, _: x @ x.T),
        ("gram_of_transpose", tall.T, tall, lambda _, y: y.T @ y),
    ]


def library():
    lib = ctypes.CDLL(LIBRARY)
    i64, dp = ctypes.c_int64, ctypes.POINTER(ctypes.c_double)
    lib.plainbits_dgemm.argtypes = [ctypes.c_int] * 3 + [i64] * 3 + [ctypes.c_double, dp, i64, dp, i64,
                                                                       ctypes.c_double, dp, i64]
    lib.plainbits_ddot.argtypes = [i64, dp, i64, dp, i64, dp]
    lib.plainbits_path_name.restype = ctypes.c_char_p
    return lib


def pointer(array):
    return array.ctypes.data_as(ctypes.POINTER(ctypes.c_double))


def plainbits_product(lib, x, y):
    """x @ y by plainbits' own gemm (or ddot) on contiguous copies: the
    contract's bits, whatever the form numpy hands the BLAS."""
    if x.ndim == 1 and y.ndim == 1:
        x, y = np.ascontiguousarray(x), np.ascontiguousarray(y)
        result = ctypes.c_double()
        assert lib.plainbits_ddot(len(x), pointer(x), 1, pointer(y), 1, ctypes.byref(result)) == 0
        return np.float64(result.value)
    x2 = np.ascontiguousarray(x if x.ndim == 2 else x[np.newaxis, :])
    y2 = np.ascontiguousarray(y if y.ndim == 2 else y[:, np.newaxis])
    m, k = x2.shape
    n = y2.shape[1]
    c = np.empty((m, n))
    assert lib.plainbits_dgemm(101, 111, 111, m, n, k, 1.0, pointer(x2), k, pointer(y2), n, 0.0, pointer(c), n) == 0
    return c.reshape(np.broadcast_shapes(x.shape[:-1] + y.shape[1:]) if x.ndim + y.ndim > 2 else ())


def child():
    """Under the shim: every product against plainbits' own, then the hash of all."""
    lib = library()
    digest = hashlib.sha256()
    failures = []
    for name, x, y, product in shapes(np.random.default_rng(20261226)):
        got = np.asarray(product(x, y))
        expected = np.asarray(plainbits_product(lib, x, y))
        if got.shape != expected.shape or got.tobytes() != expected.tobytes():
            failures.append(name)
        digest.update(got.tobytes())
    print("path", lib.plainbits_path_name().decode())
    print("hash", digest.hexdigest())
    for name in failures:
        print("differs", name)
    return 1 if failures else 0


def under_shim(*arguments, path=None, cwd=None):
    # the shim finds libplainbits.so.0 beside the one named (the build tree's, or the system's)
    library_path = os.path.dirname(os.path.abspath(LIBRARY)) + os.pathsep + os.environ.get("LD_LIBRARY_PATH", "")
    environment = dict(os.environ, LD_PRELOAD=SHIM, LD_LIBRARY_PATH=library_path, PYTHONDONTWRITEBYTECODE="1")
    environment.pop("PLAINBITS_PATH", None)
    if path:
        environment["PLAINBITS_PATH"] = path
    return subprocess.run([sys.executable, *arguments], env=environment, cwd=cwd, capture_output=True, text=True,
                          timeout=900)


class UnderTheShim(unittest.TestCase):
    def test_numpy_gives_plainbits_bits_on_every_path(self):
        lib = library()
        paths = ctypes.CDLL(LIBRARY).plainbits_runnable_paths
        paths.restype = ctypes.c_char_p
        hashes = {}
        for path in paths().decode().split(","):
            run = under_shim(__file__, LIBRARY, SHIM, "--child", path=path)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            self.assertIn(f"path {path}\n", run.stdout)
            hashes[path] = run.stdout.split("hash ")[1].split()[0]
        self.assertEqual(len(set(hashes.values())), 1, hashes)
        print("the same hash on", ", ".join(hashes), file=sys.stderr)
        del lib

    def test_numpy_without_the_shim_answers_otherwise(self):
        """A control: numpy's own BLAS gives other bits on the same products,
        so the check above tells whose bits numpy returned."""
        lib = library()
        differing = 0
        for name, x, y, product in shapes(np.random.default_rng(20261226)):
            if name.startswith(("matmul", "dot_of_matrices")) and product(x, y).size > 1:
                differing += np.asarray(product(x, y)).tobytes() != np.asarray(plainbits_product(lib, x, y)).tobytes()
        if differing == 0:  # netlib's reference BLAS sums in the plain order itself
            self.skipTest("the system's BLAS gives the plain loop's bits too: no control here")

    @unittest.skipUnless("--own-tests" in sys.argv, "numpy's own tests: with --own-tests")
    def test_numpys_own_tests_of_matmul_and_dot(self):
        # numpy 2 keeps them in _core (Debian 13), numpy 1 in core (Debian 12)
        candidates = [os.path.join(os.path.dirname(np.__file__), folder, "tests", "test_multiarray.py")
                      for folder in ("_core", "core")]
        tests = next((path for path in candidates if os.path.exists(path)), None)
        self.assertIsNotNone(tests, "numpy's own tests are not installed: " + " or ".join(candidates))
        with tempfile.TemporaryDirectory() as folder:
            run = under_shim("-m", "pytest", "-q", "-p", "no:cacheprovider", tests, "-k", "TestMatmul or TestDot",
                             cwd=folder)
        self.assertEqual(run.returncode, 0, run.stdout[-3000:] + run.stderr[-3000:])
        print(run.stdout.strip().splitlines()[-1], file=sys.stderr)


if __name__ == "__main__":
    if "--child" in sys.argv:
        sys.exit(child())
    unittest.main(argv=[sys.argv[0]])
