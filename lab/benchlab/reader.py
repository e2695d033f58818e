"""Reading bench-lab's results files: the one reader of the chart and
comparison scripts. A file that is not a lab results file raises
NotLabResults with a one-line message naming the file and what is wrong."""
import json
import math
import re

from . import schema
from .console_text import console_text

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
GIBI = 1024.0**3


class NotLabResults(Exception):
    pass


def benchmark_name(run_name):
    """The benchmark's name without the parts that say how it ran:
    "ceiling/read/L2/min_time:0.050/real_time" is "ceiling/read/L2"."""
    return "/".join(part for part in run_name.split("/")
                    if part != schema.REAL_TIME and not part.startswith("min_time:"))


def failed(entry):
    return bool(entry.get(schema.ERROR_OCCURRED) or entry.get(schema.SKIPPED))


# The rule a results file must meet to be read, the same as bench-lab's own
# reader (results_rule.h): a file one of them refuses, the other refuses too.
MAX_DEPTH = 64
SHOWN_LENGTH = 80  # of a context value in a line or a chart's title
MAX_BYTES = 256 << 20  # the largest run, 1000 repetitions of each benchmark, writes about 130 MB
SHOWN_CONTEXT = (schema.CACHE_SIZES, schema.COMPILER, schema.CPU_FAMILY, schema.CPU_IMPLEMENTER, schema.CPU_MODEL,
                 schema.CPU_MODEL_NAME, schema.CPU_PART, schema.CPU_STEPPING, schema.DATE, schema.HOST_NAME,
                 schema.HYPERVISOR, schema.KERNEL_FLAGS, schema.KERNEL_RELEASE, schema.OPENBLAS_CORENAME,
                 schema.OS_RELEASE, schema.RUN_ORDER, schema.SCHEDULE_PATH, schema.SHORT_RUN)
POSITIVE_COUNTERS = (schema.S_PER_STEP, schema.WORKING_SET_BYTES, schema.LANES, schema.CHAINS, schema.STREAMS)
COUNTERS = (schema.DISTURBED, schema.SAME_BITS, schema.REL_DIFF, schema.STEAL_UNAVAILABLE, schema.STARTED_S)
ANALYSIS_OBJECTS = (schema.CEILINGS, schema.BLOCKS, schema.SWEEP, schema.DRIFT, schema.CORE_CLOCK, schema.ROOFLINE,
                    schema.REPETITIONS, schema.THRESHOLDS)
THRESHOLDS = (schema.DISTURBED_SHARE, schema.UNSTABLE_SPREAD, schema.ABOVE_CEILING_FRACTION, schema.DRIFT_SHARE)
ANALYSIS_LISTS = (schema.ABOVE_CEILING, schema.MISSING_CEILINGS)
BLOCK_PARTS = (schema.FACTS, schema.KERNEL, schema.OPENBLAS, schema.SCHEDULE)
POSITIVE_FIGURES = (schema.BEST_S, schema.MEDIAN_S, schema.BOUND_S, schema.FRACTION, schema.SPEEDUP,
                    schema.GIBYTE_PER_S, schema.COMPUTE_BOUND_S, schema.BANDWIDTH_BOUND_S)
POSITIVE_CHAINS = (schema.ONE_AT_A_TIME_S, schema.IN_FLIGHT, schema.PAIRS_PER_CHAIN)
ROOFLINE_LISTS = (schema.BANDWIDTH_ROOFS, schema.COMPUTE_ROOFS, schema.SCHEDULE_ROOFS, schema.POINTS)
POSITIVE_ROOFLINE = (schema.GIBYTE_PER_S, schema.GFLOPS, schema.INTENSITY)
ANALYSIS_STRINGS = (schema.MODEL, schema.RUN_ORDER, schema.CACHE_SIZES)
FIGURE_STRINGS = (schema.NAME, schema.BINDS, schema.BOUND, schema.FAMILY, schema.PROBE)
ROOFLINE_STRINGS = (schema.NAME, schema.PROBE, schema.MEANING, schema.LEVEL, schema.BLOCK, schema.VARIANT, schema.LABEL)
BYTE_ORDER_MARK = "\ufeff"
# The analyses read: those the lab writes, each model keeping the one before's parts.
ANALYSIS_MODEL = re.compile("bench-lab analysis [1-9][0-9]{0,5}")
SMALLEST_NORMAL = 2.2250738585072014e-308
CONTROL = re.compile("[\x00-\x1f\x7f]")


# A string, or a bracket: one pass over the text, an unterminated string
# taken to the end at once (possessive, so nothing is scanned twice).
NESTING_TOKEN = re.compile(r'"(?:[^"\\]++|\\.)*+(?:"|\\?\Z)|[\[\]{}]', re.DOTALL)


def nesting(text):
    """The deepest nesting of the text's lists and objects, strings skipped."""
    depth = deepest = 0
    for token in NESTING_TOKEN.finditer(text):
        mark = token.group()
        if mark in "[{":
            depth += 1
            deepest = max(deepest, depth)
        elif mark in "]}":
            depth -= 1
    return deepest


def load(path):
    """The results file at path, strict JSON of the lab's layout."""
    def refuse(token):
        raise ValueError("not strict JSON: %s" % token)

    def number(text):
        value = float(text)
        if not math.isfinite(value):
            raise ValueError("it is not valid JSON (or holds a number out of range)")
        return value

    def whole(text):
        value = int(text)
        return value if abs(value) < 2**64 else number(text)
    try:
        text = read_text(path)
        if text.startswith(BYTE_ORDER_MARK):
            raise NotLabResults("%s: not a bench-lab results file: it begins with a byte-order mark, which strict "
                                "JSON has not" % path)
        if "\0" in text:
            raise NotLabResults("%s: not a bench-lab results file: it holds a NUL character" % path)
        if nesting(text) > MAX_DEPTH:
            raise NotLabResults("%s: not a bench-lab results file: it nests deeper than %d levels" % (path, MAX_DEPTH))
        try:
            results = json.loads(text, parse_constant=refuse, parse_float=number, parse_int=whole)
        except ValueError as error:
            raise NotLabResults("%s: not a bench-lab results file: %s" % (path, error)) from None
    except MemoryError:
        raise NotLabResults("%s: cannot be read: out of memory (ulimit -v?)" % path) from None
    if not valid_strings(results):
        raise NotLabResults("%s: not a bench-lab results file: it is not valid JSON (a lone surrogate in a string)"
                            % path)
    check(results, path)
    return results


def read_text(path):
    """The file's text, read up to MAX_BYTES, however large the file or endless the device."""
    try:
        data = bytearray()
        with open(path, "rb") as source:
            while len(data) <= MAX_BYTES:  # a piece at a time: no buffer of the limit's size for a small file
                piece = source.read(1 << 20)
                if not piece:
                    break
                data += piece
        if len(data) > MAX_BYTES:
            raise NotLabResults("%s: not a bench-lab results file: it is larger than %d MiB, more than any run of "
                                "bench-lab writes" % (path, MAX_BYTES >> 20))
        return data.decode("utf-8")
    except (OSError, ValueError) as error:
        raise NotLabResults("%s: cannot be read: %s" % (path, error)) from None


def valid_strings(value):
    """Whether every string of the parsed file is Unicode text: JSON's lone surrogates are not."""
    pending = [value]
    while pending:
        item = pending.pop()
        if isinstance(item, dict):
            pending.extend(item.keys())
            pending.extend(item.values())
        elif isinstance(item, list):
            pending.extend(item)
        elif isinstance(item, str):
            try:
                item.encode("utf-8")
            except UnicodeEncodeError:
                return False
    return True


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def check(results, path):
    def wrong(why):
        raise NotLabResults("%s: not a bench-lab results file: %s" % (path, console_text(why)))
    if not isinstance(results, dict):
        wrong("it is not a JSON object")
    if not isinstance(results.get(schema.CONTEXT), dict):
        wrong('it has no "context" object')
    if not isinstance(results.get(schema.BENCHMARKS), list):
        wrong('it has no "benchmarks" list')
    check_context(results[schema.CONTEXT], wrong)
    for index, entry in enumerate(results[schema.BENCHMARKS]):
        check_benchmark(entry, index, wrong)
    if schema.ANALYSIS in results:
        check_analysis(results[schema.ANALYSIS], wrong)


def check_context(context, wrong):
    if schema.KERNEL_FLAGS not in context:
        wrong('its context does not say how the kernels were built ("kernel_flags")')
    for key in SHOWN_CONTEXT:
        if key in context and not isinstance(context[key], str):
            wrong('its context\'s "%s" is not a string' % key)
    if schema.CACHES in context:
        if not isinstance(context[schema.CACHES], list):
            wrong('its context\'s "caches" is not a list')
        for cache in context[schema.CACHES]:
            if not (isinstance(cache, dict) and isinstance(cache.get(schema.TYPE), str)
                    and all(isinstance(cache.get(key), int) and not isinstance(cache.get(key), bool)
                            and cache[key] >= 0 for key in (schema.LEVEL, schema.SIZE))):
                wrong('its context\'s "caches" holds an entry without a type, a level and a size')


def positive_members(item, keys, where, wrong):
    for key in keys:
        if key in item and not (is_number(item[key]) and item[key] > 0):
            wrong('its analysis\'s %s "%s" is not a positive number' % (where, key))


def string_members(item, keys, where, wrong):
    for key in keys:
        if key in item and not isinstance(item[key], str):
            wrong('its analysis\'s %s"%s" is not a string' % (where and where + " ", key))


def check_figure(item, where, modelled, wrong):
    """A figure's positive and string members, and those of its chains' model where it has one (a
    kernel's or a sweep point's; a ceiling's "chains" is its probe's count of chains, a counter)."""
    positive_members(item, POSITIVE_FIGURES, where, wrong)
    string_members(item, FIGURE_STRINGS, where, wrong)
    if modelled and schema.CHAINS in item:
        if not isinstance(item[schema.CHAINS], dict):
            wrong('its analysis\'s %s "chains" is not an object' % where)
        positive_members(item[schema.CHAINS], POSITIVE_CHAINS, where + "'s chains", wrong)
        string_members(item[schema.CHAINS], FIGURE_STRINGS, where + "'s chains", wrong)


def check_analysis(analysis, wrong):
    if not isinstance(analysis, dict):
        wrong('its "analysis" is not an object')
    for part in ANALYSIS_OBJECTS:
        if part in analysis and not isinstance(analysis[part], dict):
            wrong('its analysis\'s "%s" is not an object' % part)
    positive_members(analysis.get(schema.THRESHOLDS, {}), THRESHOLDS, schema.THRESHOLDS, wrong)
    string_members(analysis, ANALYSIS_STRINGS, "", wrong)
    for part in ANALYSIS_LISTS:
        if part in analysis and not isinstance(analysis[part], list):
            wrong('its analysis\'s "%s" is not a list' % part)
    for part in (schema.CEILINGS, schema.SWEEP):
        for name, item in analysis.get(part, {}).items():
            if not isinstance(item, dict):
                wrong("its analysis's %s is not an object" % name)
            check_figure(item, name, part == schema.SWEEP, wrong)
    for block, row in analysis.get(schema.BLOCKS, {}).items():
        if not isinstance(row, dict):
            wrong("its analysis's block %s is not an object" % block)
        for part in BLOCK_PARTS:
            if part in row:
                where = "block %s's %s" % (block, part)
                if not isinstance(row[part], dict):
                    wrong("its analysis's %s is not an object" % where)
                check_figure(row[part], where, True, wrong)
    check_roofline(analysis.get(schema.ROOFLINE, {}), wrong)
    if not (isinstance(analysis.get(schema.MODEL), str) and ANALYSIS_MODEL.fullmatch(analysis[schema.MODEL])):
        wrong('its analysis\'s "model" is not "bench-lab analysis N": not an analysis that bench-lab wrote')


def check_roofline(roofline, wrong):
    string_members(roofline, (schema.UNITS,), "roofline", wrong)
    for part in ROOFLINE_LISTS:
        if part in roofline:
            if not isinstance(roofline[part], list):
                wrong('its analysis\'s roofline "%s" is not a list' % part)
            for item in roofline[part]:
                if not isinstance(item, dict):
                    wrong("its analysis's roofline %s holds what is not an object" % part)
                positive_members(item, POSITIVE_ROOFLINE, "roofline " + part, wrong)
                string_members(item, ROOFLINE_STRINGS, "roofline " + part, wrong)


def check_benchmark(entry, index, wrong):
    number = "benchmark %d" % index
    if not isinstance(entry, dict):
        wrong(number + " is not an object")
    for key in (schema.NAME, schema.RUN_NAME):
        if not isinstance(entry.get(key), str):
            wrong('%s has no "%s"' % (number, key))
        if CONTROL.search(entry[key]):
            wrong('%s\'s "%s" holds a control character' % (number, key))
    name = entry[schema.RUN_NAME]
    kind = entry.get(schema.RUN_TYPE, "iteration")
    if not isinstance(kind, str) or kind not in ("iteration", "aggregate"):
        wrong('%s: "run_type" is neither iteration nor aggregate' % name)
    if any(key in entry and not isinstance(entry[key], bool) for key in (schema.ERROR_OCCURRED, schema.SKIPPED)):
        wrong('%s: "error_occurred" or "skipped" is not true or false' % name)
    if failed(entry):
        return
    if not isinstance(entry.get(schema.TIME_UNIT), str) or entry[schema.TIME_UNIT] not in UNIT_SECONDS:
        wrong('%s: "time_unit" is not one of ns, us, ms and s' % name)
    for key in (schema.REAL_TIME, schema.CPU_TIME):
        if not is_number(entry.get(key)):
            wrong('%s: "%s" is not a number' % (name, key))
    if kind == "iteration" or (isinstance(entry.get(schema.AGGREGATE_NAME), str)
                               and entry[schema.AGGREGATE_NAME] in ("mean", "median")):
        if not entry[schema.REAL_TIME] >= SMALLEST_NORMAL:
            wrong('%s: "real_time" is not a positive time' % name)
        if not entry[schema.CPU_TIME] >= 0:
            wrong('%s: "cpu_time" is negative' % name)
    if kind != "iteration":
        return
    for key in POSITIVE_COUNTERS:
        if key in entry and not (is_number(entry[key]) and entry[key] > 0):
            wrong('%s: "%s" is not a positive number' % (name, key))
    for key in COUNTERS:
        if key in entry and not (is_number(entry[key]) and entry[key] >= 0):
            wrong('%s: "%s" is not a number of at least 0' % (name, key))


def seconds(entry):
    return entry[schema.REAL_TIME] * UNIT_SECONDS[entry[schema.TIME_UNIT]]


def repetitions(results):
    """{benchmark name: [its measured repetitions]}, in the file's order."""
    found = {}
    for entry in results[schema.BENCHMARKS]:
        if entry.get(schema.RUN_TYPE, "iteration") == "iteration" and not failed(entry):
            found.setdefault(benchmark_name(entry[schema.RUN_NAME]), []).append(entry)
    return found


def analysis(results, path):
    """The file's analysis; files written before the lab analysed its runs have none."""
    if schema.ANALYSIS not in results:
        raise NotLabResults("%s: has no analysis (written by an older bench-lab); "
                            "bench-lab --explain=%s --json=OUT writes it with one" % (path, path))
    return results[schema.ANALYSIS]


def machine(results):
    """A line naming the machine, the compiler and the date of the results:
    the processor as the context names it, or, in files written before it
    did, the host's name; each part escaped and at most SHOWN_LENGTH long,
    for the console and the charts' titles alike."""
    context = results[schema.CONTEXT]
    known = lambda key: context.get(key) not in (None, "", "unavailable")  # noqa: E731

    def shown(key, default="?"):
        text = console_text(context.get(key, default))
        return text if len(text) <= SHOWN_LENGTH else text[:SHOWN_LENGTH - 3] + "..."
    if known(schema.CPU_MODEL_NAME):
        where = shown(schema.CPU_MODEL_NAME)
        if known(schema.CPU_FAMILY) and known(schema.CPU_MODEL):
            where += " (family %s, model %s)" % (shown(schema.CPU_FAMILY), shown(schema.CPU_MODEL))
        elif known(schema.CPU_IMPLEMENTER) and known(schema.CPU_PART):
            where += " (implementer %s, part %s)" % (shown(schema.CPU_IMPLEMENTER), shown(schema.CPU_PART))
        if known(schema.HYPERVISOR) and context[schema.HYPERVISOR] != "none":
            where += ", under %s" % shown(schema.HYPERVISOR)
    else:
        where = "host %s" % shown(schema.HOST_NAME)
    return "%s; %s; %s" % (where, shown(schema.COMPILER, "compiler ?"), shown(schema.DATE)[:16].replace("T", " "))
