#!/usr/bin/python3
"""numpy with plainbits as its libblas.so.3 (no preload): its products give
exactly the bits of numpy over Debian's reference BLAS, on every path this
processor runs and every thread count, and numpy's own tests of matmul and
dot pass.

  numpy_blas_test.py BLAS_OBJECT LIBPLAINBITS_FOLDER [--no-own-tests]

Each numpy runs in a process of its own, its LD_LIBRARY_PATH a folder that
holds its libblas.so.3 (plainbits' object, or the reference's) and the
reference LAPACK as liblapack.so.3; the process's map of files says which
BLAS numpy's calls reach (--child does the products and prints their hashes
and that map)."""
import hashlib
import json
import os
import subprocess
import sys
import sysconfig
import tempfile
import unittest

TRIPLET = sysconfig.get_config_var("MULTIARCH") or subprocess.run(
    ["gcc", "-print-multiarch"], capture_output=True, text=True).stdout.strip()
REFERENCE_BLAS = f"/usr/lib/{TRIPLET}/blas/libblas.so.3"
REFERENCE_LAPACK = f"/usr/lib/{TRIPLET}/lapack/liblapack.so.3"
THREADS = (1, 2, 3, 7)


def products(np):
    """(name, the product numpy computes) for each dtype: the forms numpy
    hands to gemm, gemv, syrk and dot, contiguous and as views; small but
    for one product a dtype above plainbits' blocking sizes. Signs and
    magnitudes spread over 2^-20 .. 2^20: any other order of a sum rounds
    otherwise."""
    rng = np.random.default_rng(20270104)
    cases = []
    for dtype in (np.float32, np.float64, np.complex64, np.complex128):
        def mixed(*shape):
            def part():
                return rng.uniform(1, 2, shape) * np.exp2(rng.integers(-20, 21, shape)) * rng.choice([-1, 1], shape)
            values = part() + 1j * part() if np.dtype(dtype).kind == "c" else part()
            return values.astype(dtype)
        a, b, v, w = mixed(37, 53), mixed(53, 29), mixed(53), mixed(53)
        big, big_b = mixed(300, 300), mixed(300, 300)
        name = np.dtype(dtype).name
        cases += [
            (f"{name} a@b", lambda a=a, b=b: a @ b),
            (f"{name} a@b of transposed views", lambda a=a, b=b: b.T @ a.T),
            (f"{name} a@b 300", lambda x=big, y=big_b: x @ y),
            (f"{name} a@v", lambda a=a, v=v: a @ v),
            (f"{name} a.T@v", lambda b=b, v=v: b.T @ v),
            (f"{name} a@v strided", lambda a=a, x=mixed(106): a @ x[::2]),
            (f"{name} a@a.T", lambda a=a: a @ a.T),
            (f"{name} a.T@a", lambda a=a: a.T @ a),
            (f"{name} dot of vectors", lambda v=v, w=w: np.dot(v, w)),
            (f"{name} dot of matrices", lambda a=a, b=b: np.dot(a, b)),
        ]
    return cases


def child():
    """The products' hashes, numpy's BLAS and LAPACK as mapped, and plainbits'
    path and threads where it is loaded."""
    import ctypes
    import numpy as np
    hashes = {}
    for name, product in products(np):
        result = np.ascontiguousarray(product())
        hashes[name] = hashlib.sha256(result.tobytes() + str(result.shape).encode()).hexdigest()
    with open("/proc/self/maps", encoding="utf-8") as maps:
        mapped = sorted({line.split()[-1] for line in maps if "/" in line})
    report = {"hashes": hashes, "mapped": [path for path in mapped
                                           if "blas" in os.path.basename(path) or "lapack" in os.path.basename(path)
                                           or path == OBJECT]}
    if any("plainbits" in os.path.basename(path) for path in mapped):
        plainbits = ctypes.CDLL("libplainbits.so.0")
        plainbits.plainbits_path_name.restype = ctypes.c_char_p
        plainbits.plainbits_threads.restype = ctypes.c_int64
        report["path"] = plainbits.plainbits_path_name().decode()
        report["threads"] = plainbits.plainbits_threads()
    print(json.dumps(report))
    return 0


class NumpyOverPlainbits(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for library in (REFERENCE_BLAS, REFERENCE_LAPACK):
            if not os.path.exists(library):
                raise unittest.SkipTest(f"no {library}: install libblas3 and liblapack3")
        cls.work = tempfile.TemporaryDirectory()
        cls.folders = {}
        for name, blas in (("plainbits", OBJECT), ("reference", REFERENCE_BLAS)):
            folder = os.path.join(cls.work.name, name)
            os.mkdir(folder)
            os.symlink(blas, os.path.join(folder, "libblas.so.3"))
            os.symlink(REFERENCE_LAPACK, os.path.join(folder, "liblapack.so.3"))
            cls.folders[name] = folder
        cls.reference = cls.run_numpy("reference", "--child")
        cls.reference.check_returncode()

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    @classmethod
    def environment(cls, blas, **variables):
        library_path = cls.folders[blas] + (os.pathsep + PLAINBITS_FOLDER if blas == "plainbits" else "")
        environment = {name: value for name, value in os.environ.items()
                       if not name.startswith(("PLAINBITS_", "LD_PRELOAD"))}
        return dict(environment, LD_LIBRARY_PATH=library_path, PYTHONDONTWRITEBYTECODE="1", **variables)

    @classmethod
    def run_numpy(cls, blas, *arguments, cwd=None, **variables):
        command = [sys.executable, *arguments]
        if arguments[0] == "--child":
            command = [sys.executable, __file__, OBJECT, PLAINBITS_FOLDER, *arguments]
        return subprocess.run(command, env=cls.environment(blas, **variables), cwd=cwd, capture_output=True,
                              text=True, timeout=600)

    def report(self, run, where=""):
        self.assertEqual(run.returncode, 0, where + "\n" + run.stdout[-3000:] + run.stderr[-3000:])
        return json.loads(run.stdout.strip().splitlines()[-1])

    def test_the_reference_is_what_numpy_maps(self):
        self.assertEqual(self.report(self.reference)["mapped"],
                         sorted({os.path.realpath(REFERENCE_BLAS), os.path.realpath(REFERENCE_LAPACK)}))

    def test_numpy_gives_the_reference_bits_on_every_path_and_thread_count(self):
        import ctypes
        plainbits = ctypes.CDLL(os.path.join(PLAINBITS_FOLDER, "libplainbits.so.0"))
        plainbits.plainbits_runnable_paths.restype = ctypes.c_char_p
        expected = self.report(self.reference)["hashes"]
        blas_mapped = sorted({os.path.realpath(OBJECT), os.path.realpath(REFERENCE_LAPACK)})
        for path in plainbits.plainbits_runnable_paths().decode().split(","):
            for threads in THREADS:  # the first that differs ends the test
                where = f" (PLAINBITS_PATH={path} PLAINBITS_THREADS={threads})"
                got = self.report(self.run_numpy("plainbits", "--child", PLAINBITS_PATH=path,
                                                 PLAINBITS_THREADS=str(threads)), where)
                self.assertEqual(got["mapped"], blas_mapped, "numpy's BLAS is not plainbits' alone" + where)
                self.assertEqual((got.get("path"), got.get("threads")), (path, threads))
                differing = sorted(name for name in expected if got["hashes"].get(name) != expected[name])
                self.assertEqual(differing, [], "other bits than numpy's over the reference BLAS" + where)

    @unittest.skipIf("--no-own-tests" in sys.argv, "numpy's own tests: without --no-own-tests")
    def test_numpys_own_tests_of_matmul_and_dot(self):
        import numpy as np
        # numpy 2 keeps them in _core (Debian 13), numpy 1 in core (Debian 12)
        candidates = [os.path.join(os.path.dirname(np.__file__), folder, "tests", "test_multiarray.py")
                      for folder in ("_core", "core")]
        tests = next((path for path in candidates if os.path.exists(path)), None)
        self.assertIsNotNone(tests, "numpy's own tests are not installed: " + " or ".join(candidates))
        check = ("import sys; sys.exit(0 if '" + os.path.realpath(OBJECT) + "' in open('/proc/self/maps').read()"
                 " else 1)")
        with tempfile.TemporaryDirectory() as folder:
            run = self.run_numpy("plainbits", "-m", "pytest", "-q", "-p", "no:cacheprovider", tests, "-k",
                                 "TestMatmul or TestDot", cwd=folder)
            mapped = self.run_numpy("plainbits", "-c", "import numpy; " + check, cwd=folder)
        self.assertEqual(run.returncode, 0, run.stdout[-3000:] + run.stderr[-3000:])
        self.assertEqual(mapped.returncode, 0, "numpy does not map plainbits' libblas.so.3: " + mapped.stderr)
        print(run.stdout.strip().splitlines()[-1], file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    OBJECT, PLAINBITS_FOLDER = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    if "--child" in sys.argv:
        sys.exit(child())
    unittest.main(argv=[sys.argv[0]])
