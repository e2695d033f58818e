"""Reading bench-lab's results files: the one reader of the chart and
comparison scripts. A file that is not a lab results file raises
NotLabResults with a one-line message naming the file and what is wrong."""
import json
import math

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
GIBI = 1024.0**3


class NotLabResults(Exception):
    pass


def benchmark_name(run_name):
    """The benchmark's name without the parts that say how it ran:
    "ceiling/read/L2/min_time:0.050/real_time" is "ceiling/read/L2"."""
    return "/".join(part for part in run_name.split("/")
                    if part != "real_time" and not part.startswith("min_time:"))


def failed(entry):
    return bool(entry.get("error_occurred") or entry.get("skipped"))


def load(path):
    """The results file at path, strict JSON of the lab's layout."""
    def refuse(token):
        raise ValueError("not strict JSON: %s" % token)
    try:
        with open(path) as source:
            results = json.load(source, parse_constant=refuse)
    except (OSError, ValueError, UnicodeDecodeError) as error:
        raise NotLabResults("%s: cannot be read: %s" % (path, error)) from None
    check(results, path)
    return results


def check(results, path):
    def wrong(why):
        raise NotLabResults("%s: not a bench-lab results file: %s" % (path, why))
    if not isinstance(results, dict):
        wrong("it is not a JSON object")
    if not isinstance(results.get("context"), dict):
        wrong('it has no "context" object')
    if not isinstance(results.get("benchmarks"), list):
        wrong('it has no "benchmarks" list')
    if "kernel_flags" not in results["context"]:
        wrong('its context does not say how the kernels were built ("kernel_flags")')
    for index, entry in enumerate(results["benchmarks"]):
        if not isinstance(entry, dict) or not isinstance(entry.get("run_name"), str):
            wrong("benchmark %d has no run_name" % index)
        if entry.get("run_type", "iteration") != "iteration" or failed(entry):
            continue
        time, unit = entry.get("real_time"), entry.get("time_unit")
        if unit not in UNIT_SECONDS:
            wrong("%s has no valid time_unit" % entry["run_name"])
        if not isinstance(time, (int, float)) or not math.isfinite(time) or time <= 0:
            wrong("%s has no positive real_time" % entry["run_name"])
    if "analysis" in results and not isinstance(results["analysis"], dict):
        wrong('its "analysis" is not an object')


def seconds(entry):
    return entry["real_time"] * UNIT_SECONDS[entry["time_unit"]]


def repetitions(results):
    """{benchmark name: [its measured repetitions]}, in the file's order."""
    found = {}
    for entry in results["benchmarks"]:
        if entry.get("run_type", "iteration") == "iteration" and not failed(entry):
            found.setdefault(benchmark_name(entry["run_name"]), []).append(entry)
    return found


def analysis(results, path):
    """The file's analysis; files written before the lab analysed its runs have none."""
    if "analysis" not in results:
        raise NotLabResults("%s: has no analysis (written by an older bench-lab); "
                            "bench-lab --explain=%s --json=OUT writes it with one" % (path, path))
    return results["analysis"]


def machine(results):
    """A line naming the machine, the compiler and the date of the results:
    the processor as the context names it, or, in files written before it
    did, the host's name."""
    context = results["context"]
    known = lambda key: context.get(key) not in (None, "", "unavailable")  # noqa: E731
    if known("cpu_model_name"):
        where = str(context["cpu_model_name"])
        if known("cpu_family") and known("cpu_model"):
            where += " (family %s, model %s)" % (context["cpu_family"], context["cpu_model"])
        elif known("cpu_implementer") and known("cpu_part"):
            where += " (implementer %s, part %s)" % (context["cpu_implementer"], context["cpu_part"])
        if known("hypervisor") and context["hypervisor"] != "none":
            where += ", under %s" % context["hypervisor"]
    else:
        where = "host %s" % context.get("host_name", "?")
    return "%s; %s; %s" % (where, context.get("compiler", "compiler ?"), str(context.get("date", "?"))[:16].replace("T", " "))
