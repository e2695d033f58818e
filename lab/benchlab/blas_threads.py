"""numpy loaded with its BLAS on one thread, for the scripts.

A threaded BLAS starts its threads as numpy loads: Debian's
libopenblas0-pthread, the usual one beside numpy, one per processor, each
with its own 128 MiB buffer, thread stack and malloc arena. Under an
address-space limit (ulimit -v) a thread that cannot map its buffer spins
for good and the script never ends, or one that cannot be created ends it
with SIGINT. The scripts' sums are small: one thread loses them nothing, and
leaves the room that drawing.py checks for what is really taken. The counts
are set only while numpy loads, so that whatever the script starts later
inherits the environment it was given."""
import contextlib
import os

# The thread counts read as numpy loads: OpenBLAS's own (its pthread build)
# and OpenMP's (its openmp build); 1 whatever the caller set them to.
THREAD_COUNTS = ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS")


@contextlib.contextmanager
def one_thread():
    """Within: numpy, if it loads now, loads a BLAS that starts no thread of its own."""
    given = {name: os.environ.get(name) for name in THREAD_COUNTS}
    os.environ.update(dict.fromkeys(THREAD_COUNTS, "1"))
    try:
        yield
    finally:
        for name, value in given.items():
            if value is None:
                del os.environ[name]
            else:
                os.environ[name] = value
