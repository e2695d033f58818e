"""Schedule C and dgemm quiet and beside competitors that stream through the
shared L3 from other cores, alternated in one sitting: per round, one quiet
run and one with the competitors, each a bench-lab run of schedule/C,
openblas/dgemm and the vector pair ceiling, pinned to CORE. Prints each
run's best times and C's fraction of the vector ceiling measured in the same
run, then the median of each over the rounds.

    python3 -m benchlab.contention BENCH_LAB L3_COMPETITOR CORE COMPETITOR_CORES ROUNDS [OUT_DIR]

The runs' results files are kept in OUT_DIR where given."""
import os
import statistics
import subprocess
import sys
import tempfile

from . import command_line, exit_status, reader, schema

FILTER = "|".join((schema.PREFIX_SCHEDULE + "C/", schema.PREFIX_OPENBLAS + "dgemm/",
                   schema.PROBE_VECTOR_MUL_ADD_THROUGHPUT, schema.PROBE_CORE_CLOCK))


def measure(bench_lab, core, path):
    subprocess.run(["taskset", "-c", str(core), bench_lab, "--benchmark_filter=" + FILTER,
                    "--benchmark_enable_random_interleaving=true", "--json=" + path],
                   stdout=subprocess.DEVNULL, check=True)
    analysis = reader.analysis(reader.load(path), path)
    schedule = analysis[schema.BLOCKS]["C"][schema.SCHEDULE]
    return {"C": schedule[schema.BEST_S], "fraction": schedule.get(schema.FRACTION),
            "dgemm": analysis[schema.BLOCKS]["C"][schema.OPENBLAS][schema.BEST_S]}


def arguments(argv):
    parser = command_line.parser(["benchlab.contention"], __doc__.split("\n\n")[0])
    parser.add_argument("bench_lab", metavar="BENCH_LAB", help="the bench-lab program")
    parser.add_argument("competitor", metavar="L3_COMPETITOR", help="the l3-competitor program")
    parser.add_argument("core", metavar="CORE", type=int, help="the core the runs are pinned to")
    parser.add_argument("cores", metavar="COMPETITOR_CORES", help="a comma-separated list, one competitor each, 24 MiB")
    parser.add_argument("rounds", metavar="ROUNDS", type=int, help="how many quiet and contended pairs")
    parser.add_argument("out", metavar="OUT_DIR", nargs="?", help="where the results files are kept")
    return parser.parse_args(argv)


def main(argv):
    given = arguments(argv)
    out = given.out or tempfile.mkdtemp(prefix="contention-")
    os.makedirs(out, exist_ok=True)
    figures = {"quiet": [], "beside": []}
    for index in range(given.rounds):
        for state in ("quiet", "beside"):
            neighbours = [subprocess.Popen(["taskset", "-c", c, given.competitor, "24", "600"])
                          for c in given.cores.split(",")] if state == "beside" else []
            try:
                found = measure(given.bench_lab, given.core, os.path.join(out, "%s-%d.json" % (state, index + 1)))
            finally:
                for neighbour in neighbours:
                    neighbour.kill()
                    neighbour.wait()
            figures[state].append(found)
            print("round %d %-6s  C %.2f ms  fraction of the vector ceiling %.3f  dgemm %.2f ms"
                  % (index + 1, state, found["C"] * 1e3, found["fraction"], found["dgemm"] * 1e3), flush=True)
    for state, runs in figures.items():
        print("median %-6s  C %.2f ms  fraction %.3f  dgemm %.2f ms"
              % (state, statistics.median(r["C"] for r in runs) * 1e3, statistics.median(r["fraction"] for r in runs),
                 statistics.median(r["dgemm"] for r in runs) * 1e3))
    print("results files: %s" % out)
    return exit_status.SUCCESS


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
