#!/usr/bin/python3
"""Schedule C and dgemm quiet and beside competitors that stream through the
shared L3 from other cores, alternated in one sitting: per round, one quiet
run and one with the competitors, each a bench-lab run of schedule/C,
openblas/dgemm and the vector pair ceiling, pinned to CORE. Prints each
run's best times and C's fraction of the vector ceiling measured in the same
run, then the median of each over the rounds.

    contention.py BENCH_LAB L3_COMPETITOR CORE COMPETITOR_CORES ROUNDS [OUT_DIR]

COMPETITOR_CORES is a comma-separated list (one competitor each, 24 MiB).
The runs' results files are kept in OUT_DIR where given."""
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "lab"))
import lab_results  # noqa: E402

FILTER = "schedule/C/|openblas/dgemm/|ceiling/vector/mul_add_throughput|ceiling/core_clock"


def measure(bench_lab, core, path):
    subprocess.run(["taskset", "-c", str(core), bench_lab, "--benchmark_filter=" + FILTER,
                    "--benchmark_enable_random_interleaving=true", "--json=" + path],
                   stdout=subprocess.DEVNULL, check=True)
    analysis = lab_results.analysis(lab_results.load(path), path)
    schedule = analysis["blocks"]["C"]["schedule"]
    return {"C": schedule["best_s"], "fraction": schedule.get("fraction"),
            "dgemm": analysis["blocks"]["C"]["openblas"]["best_s"]}


def main(arguments):
    if len(arguments) not in (5, 6):
        print(__doc__.strip().splitlines()[-4].strip(), file=sys.stderr)
        return 2
    bench_lab, competitor, core, cores, rounds = arguments[:5]
    out = arguments[5] if len(arguments) == 6 else tempfile.mkdtemp(prefix="contention-")
    os.makedirs(out, exist_ok=True)
    figures = {"quiet": [], "beside": []}
    for index in range(int(rounds)):
        for state in ("quiet", "beside"):
            neighbours = [subprocess.Popen(["taskset", "-c", c, competitor, "24", "600"])
                          for c in cores.split(",")] if state == "beside" else []
            try:
                found = measure(bench_lab, core, os.path.join(out, "%s-%d.json" % (state, index + 1)))
            finally:
                for neighbour in neighbours:
                    neighbour.kill()
                    neighbour.wait()
            figures[state].append(found)
            print("round %d %-6s  C %.2f ms  fraction of the vector ceiling %.3f  dgemm %.2f ms"
                  % (index + 1, state, found["C"] * 1e3, found["fraction"], found["dgemm"] * 1e3), flush=True)
    for state, runs in figures.items():
        print("median %-6s  C %.2f ms  fraction %.3f  dgemm %.2f ms"
              % (state, statistics.median(r["C"] for r in runs) * 1e3,
                 statistics.median(r["fraction"] for r in runs), statistics.median(r["dgemm"] for r in runs) * 1e3))
    print("results files: %s" % out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
