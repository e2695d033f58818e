#!/usr/bin/python3
"""numpy's a @ b against plainbits' own call on the same operands, alternated
round by round in one process: run it under the shim to time numpy through
it, or without to time numpy's own BLAS.

  LD_LIBRARY_PATH=build/release/plainbits LD_PRELOAD=SHIM taskset -c N numpy_shim_speed.py LIBPLAINBITS ROUNDS SIZE...

Prints, per size, the best and median of each and numpy's best over
plainbits'."""
import argparse
import ctypes
import os
import statistics
import sys
import time


def positive(text):
    """A count of 1 or more (argparse names the argument where it is not one)."""
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError("%r is not 1 or more" % text)
    return value


def arguments(argv):
    """The library, the rounds and the sizes; a wrong call ends here, exit 2, with the usage."""
    parser = argparse.ArgumentParser(prog=os.path.basename(argv[0]), description=__doc__.split("\n\n")[0])
    parser.add_argument("library", metavar="LIBPLAINBITS",
                        help="plainbits' shared library (build/release/plainbits/libplainbits.so.0), whose"
                             " plainbits_dgemm is timed beside numpy")
    parser.add_argument("rounds", metavar="ROUNDS", type=positive,
                        help="how many times each of the two is timed, the two in turn")
    parser.add_argument("sizes", metavar="SIZE", type=positive, nargs="+",
                        help="n of the n x n operands; a line of results each")
    return parser.parse_args(argv[1:])


def main(argv):
    given = arguments(argv)
    import numpy as np  # after the command line: its usage and --help need no numpy
    lib = ctypes.CDLL(given.library)
    rounds = given.rounds
    i64, dp = ctypes.c_int64, ctypes.POINTER(ctypes.c_double)
    lib.plainbits_dgemm.argtypes = [ctypes.c_int] * 3 + [i64] * 3 + [ctypes.c_double, dp, i64, dp, i64,
                                                                       ctypes.c_double, dp, i64]
    lib.plainbits_path_name.restype = ctypes.c_char_p
    print("plainbits path", lib.plainbits_path_name().decode())
    for n in given.sizes:
        rng = np.random.default_rng(n)
        a, b, c = rng.standard_normal((n, n)), rng.standard_normal((n, n)), np.empty((n, n))
        pointer = lambda array: array.ctypes.data_as(dp)

        def through_numpy():
            return a @ b

        def own_call():
            lib.plainbits_dgemm(101, 111, 111, n, n, n, 1.0, pointer(a), n, pointer(b), n, 0.0, pointer(c), n)

        times = {through_numpy: [], own_call: []}
        for _ in range(rounds):
            for call in times:
                start = time.perf_counter()
                call()
                times[call].append(time.perf_counter() - start)
        best = {call: min(t) for call, t in times.items()}
        median = {call: statistics.median(t) for call, t in times.items()}
        print(f"n = {n}: numpy a @ b best {best[through_numpy] * 1e3:.3f} ms median {median[through_numpy] * 1e3:.3f} ms,"
              f" plainbits_dgemm best {best[own_call] * 1e3:.3f} ms median {median[own_call] * 1e3:.3f} ms,"
              f" numpy/plainbits {best[through_numpy] / best[own_call]:.3f}")


if __name__ == "__main__":
    main(sys.argv)
