"""Two builds of bench-lab compared in one sitting: round by round, each build
runs once, pinned to the same core, the builds' order alternating from round
to round (base first in odd rounds, new first in even ones), so that both
meet the same states of a shared machine. Per benchmark, the new build's
best time over the base's within each round; then the median of those
ratios, their range over the rounds, and the sign test's p over the rounds:
a change is called only where p < 0.05, which takes 6 rounds or more that
all agree.

    python3 -m benchlab.ab [--rounds N] [--repetitions N] [--filter REGEX] [--core N] [--out DIR] BASE NEW

(`make ab BASE=... NEW=...` in the source tree.) The runs' results files are
kept in DIR: base-1.json, new-1.json, ..."""
import math
import os
import statistics
import subprocess
import sys
import tempfile

from . import command_line, exit_status, reader

# Everything but the sweep, whose 64 points take most of a run's time.
FILTER = "^(kernel|schedule|openblas|ceiling)/"


def run_once(bench_lab, core, repetitions, pattern, path):
    """One run of a build into `path`; its repetitions interleaved, so that its ceilings span it too."""
    command = ["taskset", "-c", str(core), bench_lab, "--json=" + path, "--benchmark_filter=" + pattern,
               "--benchmark_repetitions=%d" % repetitions, "--benchmark_enable_random_interleaving=true"]
    finished = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if finished.returncode != exit_status.SUCCESS:
        raise RuntimeError("%s exited %d: %s" % (bench_lab, finished.returncode, finished.stderr.strip()))
    return {name: min(reader.seconds(entry) for entry in entries)
            for name, entries in reader.repetitions(reader.load(path)).items()}


def order_of_round(index):
    """The builds' order in round `index` (from 0): base first, then new first, and so on."""
    return ("base", "new") if index % 2 == 0 else ("new", "base")


def ratios(rounds):
    """{benchmark: [new best over base best, per round]} for the benchmarks every run measured, in the
    first run's order."""
    names = [name for name in rounds[0]["base"] if all(name in r["base"] and name in r["new"] for r in rounds)]
    return {name: [r["new"][name] / r["base"][name] for r in rounds] for name in names}


SIGNIFICANT = 0.05


def sign_test(values):
    """The two-sided sign test's p of the rounds' ratios against 1 (ties left out)."""
    faster = sum(value < 1 for value in values)
    slower = sum(value > 1 for value in values)
    rounds = faster + slower
    if rounds == 0:
        return 1.0
    tail = sum(math.comb(rounds, k) for k in range(min(faster, slower) + 1)) / 2 ** rounds
    return min(1.0, 2 * tail)


def verdict(values):
    """Faster or slower where the sign test says so; otherwise no change shown (the noise as large)."""
    if sign_test(values) >= SIGNIFICANT:
        return "no change shown"
    return "faster" if statistics.median(values) < 1 else "slower"


def report(per_benchmark, rounds_run, out):
    print("new over base, each round's best against best (below 1: faster); %d rounds, alternated" % rounds_run,
          file=out)
    width = max([len(name) for name in per_benchmark] + [len("benchmark")])
    if rounds_run < 6:
        print("with %d rounds the sign test cannot show a change (p < %g takes 6 that agree): run more"
              " (ROUNDS=6)" % (rounds_run, SIGNIFICANT), file=out)
    print("%-*s  %-6s  %-13s  %-6s  %s" % (width, "benchmark", "median", "rounds", "sign p", "verdict"), file=out)
    for name, values in per_benchmark.items():
        spread = "%.3f-%.3f" % (min(values), max(values))
        print("%-*s  %.3f   %-13s  %-6.3g  %s" % (width, name, statistics.median(values), spread, sign_test(values),
                                                 verdict(values)), file=out)


def arguments(argv):
    parser = command_line.parser(argv, __doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=6, help="rounds, each a run of both builds (6)")
    parser.add_argument("--repetitions", type=int, default=5, help="repetitions of each benchmark a run (5)")
    parser.add_argument("--filter", default=FILTER, help="the benchmarks run (all but the sweep: %s)" % FILTER)
    parser.add_argument("--core", type=int, default=min(os.sched_getaffinity(0)),
                        help="the core both builds run on (the lowest this process may use)")
    parser.add_argument("--out", help="where the runs' results files are kept (a new temporary folder)")
    parser.add_argument("base", metavar="BASE", help="the bench-lab program compared against")
    parser.add_argument("new", metavar="NEW", help="the bench-lab program compared")
    given = parser.parse_args(argv[1:])
    if given.rounds < 1 or given.repetitions < 1:
        parser.error("--rounds and --repetitions take 1 or more")
    return given


def main(argv):
    given = arguments(argv)
    out = given.out or tempfile.mkdtemp(prefix="bench-lab-ab-")
    os.makedirs(out, exist_ok=True)
    programs = {"base": given.base, "new": given.new}
    rounds = []
    try:
        for index in range(given.rounds):
            measured = {}
            for build in order_of_round(index):
                path = os.path.join(out, "%s-%d.json" % (build, index + 1))
                measured[build] = run_once(programs[build], given.core, given.repetitions, given.filter, path)
            rounds.append(measured)
            print("round %d of %d done (%s first)" % (index + 1, given.rounds, order_of_round(index)[0]),
                  file=sys.stderr, flush=True)
    except (RuntimeError, OSError, reader.NotLabResults) as error:
        print("%s: %s" % (os.path.basename(argv[0]), error), file=sys.stderr)
        return exit_status.FAILURE
    report(ratios(rounds), given.rounds, sys.stdout)
    print("results files: %s" % out)
    return exit_status.SUCCESS


if __name__ == "__main__":
    sys.exit(main(["benchlab.ab"] + sys.argv[1:]))
