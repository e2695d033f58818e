#!/usr/bin/python3
"""numpy.linalg over plainbits as libblas.so.3 and the reference LAPACK as
liblapack.so.3 (no preload): numpy's own tests of numpy.linalg pass, and
solve, inv, det, cholesky, qr, eigh, eig, svd, lstsq and pinv in float64
and complex128 give the same bits on every path this processor runs and
for every thread count (each LAPACK call's BLAS calls are plainbits', whose
bits no path and no thread count changes).

  numpy_lapack_test.py BLAS_OBJECT LIBPLAINBITS_FOLDER

Each numpy runs in a process of its own, its LD_LIBRARY_PATH a folder that
holds plainbits' object as libblas.so.3 and the reference LAPACK as
liblapack.so.3, then libplainbits.so.0's folder; the process's map of files
says which BLAS and LAPACK numpy loaded (--child computes and prints the
hashes and that map)."""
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
REFERENCE_LAPACK = f"/usr/lib/{TRIPLET}/lapack/liblapack.so.3"
REFERENCE_BLAS = f"/usr/lib/{TRIPLET}/blas/libblas.so.3"
# The reference LAPACK's LU (dgetrf, dgetrs, as numpy's solve, inv, det and
# slogdet call them, and their z forms) calls the BLAS only in forms where
# plainbits gives the reference BLAS's bits: gemm NN and ger with alpha -1,
# trsm on the left, lower unit and upper, not transposed, scal, iamax, swap.
LU_BASED = ("solve", "inv", "det", "slogdet")
THREADS = (1, 2, 3, 7)


def factorizations(np):
    """(name, what numpy.linalg computes) in float64 and complex128, on
    matrices above LAPACK's blocks (32 and 64 columns) so that the blocked
    paths and their gemm, trsm, syrk and herk calls run; values of either
    sign over 2^-8 .. 2^8."""
    rng = np.random.default_rng(20270104)
    cases = []
    for dtype in (np.float64, np.complex128):
        def mixed(*shape):
            def part():
                return rng.uniform(1, 2, shape) * np.exp2(rng.integers(-8, 9, shape)) * rng.choice([-1, 1], shape)
            values = part() + 1j * part() if np.dtype(dtype).kind == "c" else part()
            return values.astype(dtype)
        n = 150
        a, b, tall = mixed(n, n), mixed(n, 3), mixed(300, 200)
        positive = a @ a.conj().T + n * np.eye(n, dtype=dtype)
        # a power of two that keeps the determinant finite
        scale = np.exp2(-np.round(np.linalg.slogdet(a)[1] / n / np.log(2)))
        name = np.dtype(dtype).name
        cases += [
            (f"{name} solve", lambda a=a, b=b: np.linalg.solve(a, b)),
            (f"{name} inv", lambda a=a: np.linalg.inv(a)),
            (f"{name} det", lambda a=a: np.linalg.det(a * scale)),
            (f"{name} slogdet", lambda a=a: np.array(np.linalg.slogdet(a))),
            (f"{name} cholesky", lambda p=positive: np.linalg.cholesky(p)),
            (f"{name} qr", lambda t=tall: np.linalg.qr(t)),
            (f"{name} eigh", lambda p=positive: np.linalg.eigh(p)),
            (f"{name} eig", lambda a=a: np.linalg.eig(a)),
            (f"{name} svd", lambda t=tall: np.linalg.svd(t)),
            (f"{name} lstsq", lambda t=tall, b=mixed(300, 2): np.linalg.lstsq(t, b, rcond=None)[0]),
            (f"{name} pinv", lambda t=tall: np.linalg.pinv(t)),
        ]
    return cases


def child():
    """The factorizations' hashes, numpy's BLAS and LAPACK as mapped, and
    plainbits' path and threads where it is loaded."""
    import ctypes
    import numpy as np
    hashes = {}
    for name, function in factorizations(np):
        results = function()
        digest = hashlib.sha256()
        for result in (results if isinstance(results, tuple) else (results,)):
            result = np.ascontiguousarray(result)
            digest.update(result.tobytes() + str(result.shape).encode())
        hashes[name] = digest.hexdigest()
    with open("/proc/self/maps", encoding="utf-8") as maps:
        mapped = sorted({line.split()[-1] for line in maps if "/" in line})
    report = {"hashes": hashes, "mapped": [path for path in mapped
                                           if "blas" in os.path.basename(path) or "lapack" in os.path.basename(path)]}
    if OBJECT in mapped:
        plainbits = ctypes.CDLL("libplainbits.so.0")
        plainbits.plainbits_path_name.restype = ctypes.c_char_p
        plainbits.plainbits_threads.restype = ctypes.c_int64
        report["path"] = plainbits.plainbits_path_name().decode()
        report["threads"] = plainbits.plainbits_threads()
    print(json.dumps(report))
    return 0


class NumpyLinalgOverPlainbits(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(REFERENCE_LAPACK):
            raise unittest.SkipTest(f"no {REFERENCE_LAPACK}: install liblapack3")
        cls.work = tempfile.TemporaryDirectory()
        cls.folder = os.path.join(cls.work.name, "lib")
        os.mkdir(cls.folder)
        os.symlink(OBJECT, os.path.join(cls.folder, "libblas.so.3"))
        os.symlink(os.path.realpath(REFERENCE_LAPACK), os.path.join(cls.folder, "liblapack.so.3"))

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def run_numpy(self, *arguments, cwd=None, **variables):
        environment = {name: value for name, value in os.environ.items()
                       if not name.startswith(("PLAINBITS_", "LD_PRELOAD"))}
        environment.update(LD_LIBRARY_PATH=self.folder + os.pathsep + PLAINBITS_FOLDER, PYTHONDONTWRITEBYTECODE="1")
        environment.update(variables)
        command = [sys.executable, *arguments]
        if arguments[0] == "--child":
            command = [sys.executable, __file__, OBJECT, PLAINBITS_FOLDER, *arguments]
        return subprocess.run(command, env=environment, cwd=cwd, capture_output=True, text=True, timeout=600)

    def report(self, run, where=""):
        self.assertEqual(run.returncode, 0, where + "\n" + run.stdout[-3000:] + run.stderr[-3000:])
        return json.loads(run.stdout.strip().splitlines()[-1])

    def test_the_same_bits_on_every_path_and_thread_count(self):
        import ctypes
        plainbits = ctypes.CDLL(os.path.join(PLAINBITS_FOLDER, "libplainbits.so.0"))
        plainbits.plainbits_runnable_paths.restype = ctypes.c_char_p
        mapped = sorted({OBJECT, os.path.realpath(REFERENCE_LAPACK)})
        first, first_where = None, None
        for path in plainbits.plainbits_runnable_paths().decode().split(","):
            for threads in THREADS:  # the first that differs ends the test
                where = f"PLAINBITS_PATH={path} PLAINBITS_THREADS={threads}"
                got = self.report(self.run_numpy("--child", PLAINBITS_PATH=path, PLAINBITS_THREADS=str(threads)),
                                  where)
                self.assertEqual(got["mapped"], mapped, "numpy's BLAS and LAPACK: " + where)
                self.assertEqual((got.get("path"), got.get("threads")), (path, threads))
                if first is None:
                    first, first_where = got["hashes"], where
                    continue
                differing = sorted(name for name in first if got["hashes"].get(name) != first[name])
                self.assertEqual(differing, [], f"other bits with {where} than with {first_where}")

    def test_the_lu_gives_numpy_over_the_reference_blas_bits(self):
        if not os.path.exists(REFERENCE_BLAS):
            self.skipTest(f"no {REFERENCE_BLAS}: install libblas3")
        reference = os.path.join(self.work.name, "reference")
        os.mkdir(reference)
        os.symlink(os.path.realpath(REFERENCE_BLAS), os.path.join(reference, "libblas.so.3"))
        os.symlink(os.path.realpath(REFERENCE_LAPACK), os.path.join(reference, "liblapack.so.3"))
        expected = self.report(self.run_numpy("--child", LD_LIBRARY_PATH=reference))
        self.assertEqual(expected["mapped"], sorted({os.path.realpath(REFERENCE_BLAS), os.path.realpath(REFERENCE_LAPACK)}))
        got = self.report(self.run_numpy("--child"))
        lu_based = sorted(name for name in got["hashes"] if name.split()[1] in LU_BASED)
        self.assertEqual(len(lu_based), 2 * len(LU_BASED))
        differing = [name for name in lu_based if got["hashes"][name] != expected["hashes"][name]]
        self.assertEqual(differing, [], "other bits than numpy's over the reference BLAS")

    def test_numpys_own_tests_of_linalg(self):
        import numpy as np
        tests = os.path.join(os.path.dirname(np.__file__), "linalg", "tests")
        self.assertTrue(os.path.isdir(tests), "numpy's own tests are not installed: " + tests)
        check = ("import sys; maps = open('/proc/self/maps').read(); sys.exit(0 if '" + OBJECT + "' in maps and '"
                 + os.path.realpath(REFERENCE_LAPACK) + "' in maps else 1)")
        with tempfile.TemporaryDirectory() as folder:
            run = self.run_numpy("-m", "pytest", "-q", "-p", "no:cacheprovider", tests, cwd=folder)
            mapped = self.run_numpy("-c", "import numpy.linalg; " + check, cwd=folder)
        self.assertEqual(run.returncode, 0, run.stdout[-3000:] + run.stderr[-3000:])
        self.assertEqual(mapped.returncode, 0, "numpy does not map plainbits' libblas.so.3 and the reference "
                                               "liblapack.so.3: " + mapped.stderr)
        print(run.stdout.strip().splitlines()[-1], file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    OBJECT, PLAINBITS_FOLDER = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    if "--child" in sys.argv:
        sys.exit(child())
    unittest.main(argv=[sys.argv[0]], verbosity=2)
