#!/usr/bin/python3
"""plainbits' figures on this machine, each with the command that made it:
gemm against OpenBLAS's own kernels over sizes, shapes and forms on one core,
and gemm, gemv, Horner and numpy's a @ b on 1, 2, 4 and 8 cores against
OpenBLAS's threaded build, with the speedup that independent single-thread
products reach side by side on as many cores (the host's own); then the
charts.

  build/release/lab-python tools/plainbits_figures.py BUILD_DIR OUT_DIR FIRST_CORE [threads]

With `threads`, only the figures on several cores and their chart.

Writes OUT_DIR/plainbits-*.txt (each command and what it printed) and
OUT_DIR/plainbits-sizes.png, OUT_DIR/plainbits-threads.png. Needs
libopenblas0-pthread for the threaded OpenBLAS, and python3-numpy."""
import argparse
import os
import re
import subprocess
import sys


def core(text):
    """A core of this host, by its number (argparse names the argument where it is not one)."""
    value = int(text)
    if not 0 <= value < os.cpu_count():
        raise argparse.ArgumentTypeError("%r is not a core of this host (0 to %d)" % (text, os.cpu_count() - 1))
    return value


def arguments(argv):
    """The build, the folder and the first core; a wrong call ends here, exit 2, with the usage."""
    parser = argparse.ArgumentParser(prog=os.path.basename(argv[0]), description=__doc__.split("\n\n")[0])
    parser.add_argument("build", metavar="BUILD_DIR",
                        help="the build whose plainbits-speed, plainbits-ab and libraries are timed (build/release)")
    parser.add_argument("out", metavar="OUT_DIR", help="where the logs and the charts are written (made if missing)")
    parser.add_argument("first", metavar="FIRST_CORE", type=core,
                        help="the first of the cores the runs are pinned to; the runs on T cores take it and the"
                             " T - 1 after it")
    parser.add_argument("only", metavar="threads", nargs="?", choices=["threads"],
                        help="only the figures on several cores and their chart")
    return parser.parse_args(argv[1:])


GIVEN = arguments(sys.argv)
BUILD, OUT, FIRST = GIVEN.build, GIVEN.out, GIVEN.first
THREADS_ONLY = GIVEN.only == "threads"
SPEED = os.path.join(BUILD, "plainbits-speed")
LIBRARY = os.path.join(BUILD, "plainbits", "libplainbits.so.0")
SHIM = os.path.join(BUILD, "plainbits", "blas", "libblas.so.3")
THREADED = "/usr/lib/x86_64-linux-gnu/openblas-pthread"
NUMPY_SPEED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "numpy_shim_speed.py")


def own_kernels():
    """This process's environment without the variables that choose OpenBLAS's kernels for it."""
    return {k: v for k, v in os.environ.items() if k not in ("OPENBLAS_CORETYPE", "OPENBLAS_L2_SIZE")}


def run(log, command, **environment):
    """Runs `command` with OpenBLAS's own kernels and `environment`, and logs both."""
    env = own_kernels()
    env.update(environment)
    shown = " ".join(f"{k}={v}" for k, v in environment.items())
    text = subprocess.run(command, env=env, capture_output=True, text=True, check=True).stdout
    log.write(f"$ env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE {shown} {' '.join(command)}\n{text}\n")
    log.flush()
    return text


def cores(count):
    return f"{FIRST}-{FIRST + count - 1}" if count > 1 else str(FIRST)


def best(text, who):
    return [float(x) for x in re.findall(who + r" best +([0-9.]+) ms", text)]


def single_core():
    sizes = [64, 128, 256, 512, 1000, 2000, 4000]
    fractions = {"plainbits": [], "OpenBLAS": []}
    with open(os.path.join(OUT, "plainbits-sizes.txt"), "w") as log:
        for n in sizes:
            rounds = "5" if n >= 2000 else "20"
            text = run(log, ["taskset", "-c", cores(1), SPEED, "gemm", rounds, str(n)], PLAINBITS_THREADS="1")
            for who in fractions:
                fractions[who].append(float(re.search(who + r" best .*?\(([0-9.]+)\)", text).group(1)))
        run(log, ["taskset", "-c", cores(1), SPEED, "gemm", "5", "1000:rt", "1000:tn", "1000:cn", "1000:ct",
                  "1000:cnt", "1000:rnt", "4000x64x1000", "64x4000x1000", "2000x2000x32", "1000x1000x4000"],
            PLAINBITS_THREADS="1")
        run(log, ["taskset", "-c", cores(1), SPEED, "gemv", "50", "1700"], PLAINBITS_THREADS="1")
        run(log, ["taskset", "-c", cores(1), SPEED, "horner", "30", "2000000"], PLAINBITS_THREADS="1")
        run(log, ["taskset", "-c", cores(1), SPEED, "dot", "50", "1400000"], PLAINBITS_THREADS="1")
        run(log, ["taskset", "-c", cores(1), SPEED, "shim", "200", SHIM, "64"], PLAINBITS_THREADS="1")
        run(log, ["taskset", "-c", cores(1), SPEED, "shim", "7", SHIM, "1000"], PLAINBITS_THREADS="1")
    return sizes, fractions


def side_by_side(log, t):
    """The host's own rate on t cores: a single-thread gemm of 4000 alone, then t of them at once, each pinned
    to a core of its own, with nothing shared, three times in turn; returns t times the lone run's best over
    the best of the three means of the t bests (the speedup over one core that t independent products reach
    here). One core is the lone run itself: 1."""
    if t == 1:
        return 1.0
    # plainbits-ab with the library as both of its builds: one gemm on one thread, timed round by round
    lone_gemm = [os.path.join(BUILD, "plainbits-ab"), LIBRARY, LIBRARY, "2", "gemm", "4000", "1"]

    def least(text):
        return min(float(x) for x in re.findall(r"best ([0-9.]+) ms", text))
    env = own_kernels()
    lone, together = [], []
    for _ in range(3):
        lone.append(least(run(log, ["taskset", "-c", cores(1)] + lone_gemm)))
        commands = [["taskset", "-c", str(FIRST + c)] + lone_gemm for c in range(t)]
        running = [subprocess.Popen(c, env=env, stdout=subprocess.PIPE, text=True) for c in commands]
        outputs = [p.communicate()[0] for p in running]
        if any(p.returncode != 0 for p in running):
            raise SystemExit("plainbits_figures: a side-by-side run failed")
        bests = [least(text) for text in outputs]
        together.append(sum(bests) / len(bests))
        log.write(f"$ {t} at once: {' & '.join(' '.join(c) for c in commands)}\n" + "".join(outputs) + "\n")
        log.flush()
    return t * min(lone) / min(together)


def threads():
    counts = [t for t in (1, 2, 4, 8) if FIRST + t <= os.cpu_count()]
    times = {"plainbits gemm 4000": [], "OpenBLAS gemm 4000": [], "plainbits gemv 8000": [],
             "OpenBLAS gemv 8000": [], "plainbits horner 20M": [],
             "numpy 4000 shim": [], "numpy 4000 OpenBLAS": []}
    with open(os.path.join(OUT, "plainbits-threads.txt"), "w") as log:
        # gemm on every count in each round, in one process: speedups of one sitting, on a host whose speed
        # drifts from minute to minute.
        env = {"LD_LIBRARY_PATH": THREADED}
        text = run(log, ["taskset", "-c", cores(counts[-1]), SPEED, "threads", "8", "4000"] + [str(t) for t in counts],
                   **env)
        times["plainbits gemm 4000"] = best(text, "plainbits")
        times["OpenBLAS gemm 4000"] = best(text, "OpenBLAS")
        ceiling = [side_by_side(log, t) for t in counts]
        for t in counts:
            env = {"PLAINBITS_THREADS": str(t), "OPENBLAS_NUM_THREADS": str(t), "LD_LIBRARY_PATH": THREADED}
            text = run(log, ["taskset", "-c", cores(t), SPEED, "gemv", "20", "8000"], **env)
            times["plainbits gemv 8000"].append(best(text, "plainbits")[0])
            times["OpenBLAS gemv 8000"].append(best(text, "OpenBLAS")[0])
            text = run(log, ["taskset", "-c", cores(t), SPEED, "horner", "20", "20000000"], **env)
            times["plainbits horner 20M"].append(best(text, "plainbits")[0])
            shim_env = dict(env, LD_PRELOAD=SHIM, LD_LIBRARY_PATH=os.path.dirname(LIBRARY))
            text = run(log, ["taskset", "-c", cores(t), sys.executable, NUMPY_SPEED, LIBRARY, "3", "2000", "4000"],
                       **shim_env)
            times["numpy 4000 shim"].append(float(re.findall(r"numpy a @ b best ([0-9.]+) ms", text)[-1]))
            text = run(log, ["taskset", "-c", cores(t), sys.executable, NUMPY_SPEED, LIBRARY, "3", "2000", "4000"],
                       **env)
            times["numpy 4000 OpenBLAS"].append(float(re.findall(r"numpy a @ b best ([0-9.]+) ms", text)[-1]))
    return counts, times, ceiling


def charts(sizes, fractions, counts, times, ceiling):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    if sizes:
        sizes_chart(plt, sizes, fractions)
    threads_chart(plt, counts, times, ceiling)


def sizes_chart(plt, sizes, fractions):
    figure, axes = plt.subplots(figsize=(7, 4))
    for who, marker in (("plainbits", "o"), ("OpenBLAS", "s")):
        axes.plot(sizes, fractions[who], marker=marker, label=who + (" gemm" if who == "plainbits" else " dgemm"))
    axes.set_xscale("log")
    axes.set_xticks(sizes, [str(n) for n in sizes])
    axes.set_ylim(0, 1.1)
    axes.set_xlabel("n (n x n times n x n, row-major), one core")
    axes.set_ylabel("fraction of the unfused vector ceiling")
    axes.legend()
    axes.grid(alpha=0.3)
    figure.tight_layout()
    figure.savefig(os.path.join(OUT, "plainbits-sizes.png"), dpi=110)


def threads_chart(plt, counts, times, ceiling):
    figure, axes = plt.subplots(figsize=(7, 4))
    for name, values in times.items():
        axes.plot(counts, [values[0] / v for v in values], marker="o", label=name)
    axes.plot(counts, counts, color="grey", linestyle=":", label="linear")
    axes.plot(counts, [0.85 * c for c in counts], color="grey", linestyle="-.", label="0.85 T")
    axes.plot(counts, ceiling, color="black", linestyle="--", label="the host: independent single-thread gemms side by side")
    axes.set_xticks(counts)
    axes.set_xlabel("cores (threads)")
    axes.set_ylabel("speedup over one core")
    axes.legend(fontsize=8)
    axes.grid(alpha=0.3)
    figure.tight_layout()
    figure.savefig(os.path.join(OUT, "plainbits-threads.png"), dpi=110)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    sizes, fractions = ([], {}) if THREADS_ONLY else single_core()
    counts, times, ceiling = threads()
    charts(sizes, fractions, counts, times, ceiling)
    print("the host's own speedup (independent runs side by side):", " ".join(f"{c:.2f}" for c in ceiling),
          "on", counts, "cores")
    for name, values in times.items():
        print(name, " ".join(f"{v:.1f}" for v in values), "ms on", counts, "cores;",
              "speedup over T:", " ".join(f"{values[0] / v / t:.2f}" for v, t in zip(values, counts)))
