/*
 * Turns a results file and its analysis into the text a person reads. The analysis has already
 * judged each figure, so the code here formats values and flags and computes no fraction of its
 * own. summary() resolves the thresholds once into a Lines, then passes one output stream through
 * the table, the chain and bound lines, the ceilings, the sweep and the warnings. Marks come from
 * a single table, all_marks, which serves both the characters printed after figures and the
 * legend, so the two cannot disagree. Many keys of the analysis are read without a check, so it
 * must be a complete one.
 */
#include "report/summary.h"

#include <cmath>
#include <sstream>

#include "analyse/json_number.h"
#include "model/cache_levels.h"
#include "model/console_text.h"
#include "model/results_names.h"
#include "model/thresholds.h"

namespace {

// A flag counts as set only when it reads as exactly 1. A NaN, which lines_of below treats as a
// value not given, equals nothing and so leaves the figure unmarked.
bool marked(const Json& figure, const char* key) { return number(figure, key) == 1.0; }

// Where the analysis drew its lines, as it wrote them; this build's own for an
// analysis that does not say.
struct Lines {
  // lines_of fills these by position, and all are doubles, so a change of order here must be made
  // there too: the compiler would accept a mismatch.
  double disturbed_share, unstable_spread, above_ceiling_fraction, drift_share, settled_repetitions, settled_spread;
};

// Takes a share, not a percentage, and rounds to whole percents: 0.05 gives 5%, 0.004 gives 0%.
std::string percent(double share) { return printed("%.0f%%", 100 * share); }

// The marks, in the order they follow a figure: each set by its key, either
// the figure's own (of its repetitions) or its bound's (shown beside a
// fraction only), and what it means in the legend.
struct Mark {
  char mark;
  const char* key;
  bool own;
  // A plain function pointer, so the lambdas below may capture nothing; the thresholds they quote
  // arrive as the argument, which lets the legend state the limits the analysis really used.
  std::string (*meaning)(const Lines&);
};

// Each character must be unique, since used_marks and legend find a mark by its character alone.
// The lambdas that return a bare literal spell out std::string because their deduced type would be
// const char*, which does not convert to the type of `meaning`.
const Mark all_marks[] = {
    {'d', key::disturbed, true,
     [](const Lines&) -> std::string { return "its fastest repetition was disturbed (too slow)"; }},
    {'u', key::unstable, true,
     [](const Lines& lines) { return "its repetitions spread by more than " + percent(lines.unstable_spread); }},
    {'c', key::ceiling_disturbed, false,
     [](const Lines&) -> std::string { return "a ceiling it is divided by was disturbed (fraction too low)"; }},
    {'~', key::ceiling_drifted, false,
     [](const Lines& lines) {
       return "that ceiling drifted by more than " + percent(lines.drift_share) +
              " within the run (fraction as uncertain)";
     }},
    {'!', key::above_ceiling, false,
     [](const Lines& lines) {
       return "above " + printed("%.2f", lines.above_ceiling_fraction) + " of its bound (the model does not hold)";
     }},
    {'r', key::rough, false,
     [](const Lines& lines) {
       return "above " + printed("%.2f", lines.above_ceiling_fraction) +
              " of a rough ceiling, which noise can make: no model error claimed";
     }},
};

// The marks a figure carries, own and (with_bound) its bound's, in their order.
std::string marks_of(const Json& figure, bool own, bool with_bound) {
  std::string text;
  for (const Mark& mark : all_marks) {
    // The two switches are independent: own alone suits a time, both suit a kernel's fraction, and
    // with_bound alone picks out what concerns only the bound. A ceiling's figure has a rough flag
    // as well, which stays out of its own marks because `r` is not an own mark.
    if ((mark.own ? own : with_bound) && marked(figure, mark.key)) text += mark.mark;
  }
  return text;
}

// The marks after a figure.
std::string marks(const Json& figure, bool with_bound) {
  const std::string text = marks_of(figure, true, with_bound);
  // The separating space is added only when there is a mark, so an unmarked figure takes no extra
  // width in its column.
  return text.empty() ? text : " " + text;
}

Lines lines_of(const Json& analysis) {
  // Has to be a named object that lives as long as `given`, which refers to it when the analysis
  // has no thresholds. Both arms of the choice below are const lvalues, so no copy is made.
  const Json none = Json::object();
  const auto found = analysis.find(key::thresholds);
  const Json& given = found != analysis.end() && found->is_object() ? *found : none;
  // Falls back one value at a time, so an analysis that gives only some thresholds keeps those and
  // takes the rest from this build.
  const auto share = [&given](const char* name, double otherwise) {
    const double value = number(given, name);
    return std::isnan(value) ? otherwise : value;
  };
  // In each pair the key:: name is the entry in the analysis and the bare name is this build's
  // constant. The order is that of the fields of Lines.
  return {share(key::disturbed_share, disturbed_share), share(key::unstable_spread, unstable_spread),
          share(key::above_ceiling_fraction, above_ceiling_fraction), share(key::drift_share, drift_share),
          share(key::settled_repetitions, settled_repetitions), share(key::settled_spread, settled_spread)};
}

// A fraction of its bound: two digits, three within half a hundredth of the
// model-error edge, so that 1.048 and 1.052 (marked !) never both read 1.05.
std::string fraction_value(double fraction, const Lines& lines) {
  // With an edge of 1.05, a fraction of 1.04 is 0.01 away and prints as 1.04, while 1.052 is 0.002
  // away and keeps its third digit. The edge is the analysis's own, so the extra digit appears
  // where that analysis drew its line.
  return printed(std::fabs(fraction - lines.above_ceiling_fraction) < 0.005 ? "%.3f" : "%.2f", fraction);
}

std::string fraction_text(const Json& figure, const Lines& lines) {
  // A figure without a fraction also shows none of its bound's marks, as there is no fraction for
  // them to qualify.
  if (!figure.contains(key::fraction)) return "no bound";
  return fraction_value(number(figure, key::fraction), lines) + marks(figure, true);
}

std::string speedup_text(const Json& figure) {
  if (!figure.contains(key::speedup)) return "-";
  // Fewer decimals from 10 up keep the column narrow: 3.456 prints as 3.46x and 12.34 as 12.3x.
  return printed(number(figure, key::speedup) < 10 ? "%.2fx" : "%.1fx", number(figure, key::speedup));
}

// Text broken at spaces into lines of at most summary_columns, the later ones indented.
std::string wrapped(const std::string& text) {
  std::string out, line;
  // Reading word by word folds every run of whitespace into one space, so callers cannot align
  // text inside a wrapped line. Words are not split, which keeps names and options whole.
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    if (!line.empty() && line.size() + 1 + word.size() > summary_columns) {
      out += line + '\n';
      line = "  ";
    }
    // The indent of a continuation line already separates its first word from the margin, so no
    // further space is joined there.
    line += (line.empty() || line == "  " ? "" : " ") + word;
  }
  // The result ends in a newline even for empty text, which would print a blank line; a caller
  // with nothing to say must skip the call, as machine_line does.
  return out + line + '\n';
}

std::string padded(std::string text, std::size_t width) {
  // Text as long as the column or longer comes back uncut and without a gap, pushing the rest of
  // its row to the right. The width is counted in bytes.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string short_probe(const std::string& probe) {
  const std::string ceiling = prefix::ceiling;
  // rfind from position 0 can match only at the start, so this is a prefix test; a name that
  // merely contains the prefix further on stays whole.
  return probe.rfind(ceiling, 0) == 0 ? probe.substr(ceiling.size()) : probe;
}

std::string context_text(const Json& context, const char* key) {
  const auto found = context.find(key);
  // A value that is not a string, a number for example, is shown as ? just like a missing one.
  // Strings pass through console_text, as they come from the file and go to a terminal.
  return found != context.end() && found->is_string() ? console_text(found->get<std::string>()) : std::string("?");
}

// OpenBLAS's kernels, and the variables of the environment that chose them
// or changed it (the context's env_OPENBLAS_..., where set).
std::string openblas_text(const Json& context) {
  std::string text = "OpenBLAS " + context_text(context, key::openblas_corename) + " kernels";
  std::string set;
  for (const auto& [name, value] : context.items()) {
    if (name.rfind(key::env_openblas_prefix, 0) != 0 || !value.is_string() || value == "(unset)") continue;
    // substr(4) drops the leading env_ that the context puts before a variable's name, leaving the
    // name as the environment has it.
    set += (set.empty() ? "" : ", ") + console_text(name.substr(4)) + "=" + console_text(value.get<std::string>());
  }
  return set.empty() ? text : text + " (as the environment sets " + set + ")";
}

// The processor and the system the file names, and the measured clock.
std::string machine_line(const Json& context, const Json& clock) {
  if (!context.contains(key::cpu_model_name)) return "";
  std::string line = context_text(context, key::cpu_model_name);
  // The two ways of identifying a processor exclude each other here; the family is tried first,
  // and with neither key the model name stands alone.
  if (context.contains(key::cpu_family)) {
    line += " (family " + context_text(context, key::cpu_family) + ", model " + context_text(context, key::cpu_model) +
            ", stepping " + context_text(context, key::cpu_stepping) + ")";
  } else if (context.contains(key::cpu_implementer)) {
    line += " (implementer " + context_text(context, key::cpu_implementer) + ", part " +
            context_text(context, key::cpu_part) + ")";
  }
  const std::string hypervisor = context_text(context, key::hypervisor);
  if (hypervisor != "none" && hypervisor != "unavailable") line += ", a " + hypervisor + " guest";
  line += ", " + context_text(context, key::os_release) + ", Linux " + context_text(context, key::kernel_release);
  if (clock.contains(key::hz) && clock[key::hz].is_number()) {
    // The clock is stored in hertz: 3.2e9 prints as 3.2 GHz. The spread is a share, so 0.004
    // prints as 0.4%, and a missing one counts as 0.
    line += printed(", core clock %.3g GHz measured", clock[key::hz].get<double>() * 1e-9) +
            printed(" (repetitions within %.1f%%)", 100 * clock.value(key::spread, 0.0));
  }
  return wrapped(line);
}

// The bound that a figure's fraction is of, by its probe's short name.
std::string bound_text(const Json& kernel) {
  return kernel.contains(key::bound) ? short_probe(kernel[key::bound].get<std::string>()) : "-";
}

// The widths in the header and in the rows below must be changed together, including the two
// dashes that stand in for whole groups of columns.
void block_rows(std::ostringstream& out, const Json& blocks, const Lines& lines) {
  out << padded("block", 6) << padded("best", 11) << padded("median", 9) << padded("bound by", 19)
      << padded("fraction", 9) << padded("OpenBLAS", 14) << padded("fraction", 9) << padded("schedule", 9)
      << padded("fraction", 9) << "bits\n";
  for (const auto& [name, row] : blocks.items()) {
    out << padded(name, 6);
    if (row.contains(key::kernel)) {
      const Json& kernel = row[key::kernel];
      // Only the figure's own marks follow the time; those of its bound come with the fraction, so
      // that each mark stands beside the number it affects.
      out << padded(seconds_text(number(kernel, key::best_s)) + marks(kernel, false), 11)
          << padded(seconds_text(number(kernel, key::median_s)), 9) << padded(bound_text(kernel), 19)
          << padded(fraction_text(kernel, lines), 9);
    } else {
      // 48 is the sum of the four kernel columns, 11 + 9 + 19 + 9, so that the OpenBLAS columns
      // still line up.
      out << padded("-", 48);
    }
    if (row.contains(key::openblas)) {
      const Json& openblas = row[key::openblas];
      out << padded(openblas[key::name].get<std::string>() + " " + speedup_text(openblas) + marks(openblas, false), 14)
          << padded(fraction_text(openblas, lines), 9);
    } else {
      // 23 covers the two OpenBLAS columns, 14 + 9.
      out << padded("-", 23);
    }
    if (row.contains(key::schedule)) {
      const Json& schedule = row[key::schedule];
      out << padded(speedup_text(schedule) + marks(schedule, false), 9) << padded(fraction_text(schedule, lines), 9)
          << (marked(schedule, key::same_bits) ? "same" : "DIFFER");
    } else {
      out << "-";
    }
    out << '\n';
  }
}

// A line per kernel of overlapped chains: both models beside the measurement.
void chain_lines(std::ostringstream& out, const Json& blocks, const Lines& lines) {
  for (const auto& [name, row] : blocks.items()) {
    // A kernel that has chains is taken to have its bound, bound_s and fraction too: they are read
    // below without a check.
    if (!row.contains(key::kernel) || !row[key::kernel].contains(key::chains)) continue;
    const Json& kernel = row[key::kernel];
    const Json& chains = kernel[key::chains];
    const std::string length = chains.contains(key::pairs_per_chain)
                                   ? printed("chains of %.0f pairs", number(chains, key::pairs_per_chain))
                                   : std::string("independent chains");
    out << wrapped(name + "'s kernel: " + length + ", " + printed("%.2g", number(chains, key::in_flight)) +
                   " at once: one chain at a time (" + short_probe(chains[key::probe].get<std::string>()) +
                   ") would take " + seconds_text(number(chains, key::one_at_a_time_s)) +
                   ", a model the overlap beats; its bound, " + short_probe(kernel[key::bound].get<std::string>()) +
                   ", " + seconds_text(number(kernel, key::bound_s)) + ", which it reaches at " +
                   fraction_value(number(kernel, key::fraction), lines));
  }
}

void schedule_bounds(std::ostringstream& out, const Json& blocks) {
  std::string line;
  for (const auto& [name, row] : blocks.items()) {
    if (!row.contains(key::schedule) || !row[key::schedule].contains(key::bound)) continue;
    line += (line.empty() ? "" : ", ") + name + " by " + short_probe(row[key::schedule][key::bound].get<std::string>());
  }
  if (!line.empty()) out << wrapped("the schedules are bound: " + line);
  // The second list reuses the string, and its comma rule depends on starting from an empty one.
  line.clear();
  for (const auto& [name, row] : blocks.items()) {
    if (!row.contains(key::openblas) || !row[key::openblas].contains(key::bound)) continue;
    line += (line.empty() ? "" : ", ") + row[key::openblas][key::name].get<std::string>() + " by " +
            short_probe(row[key::openblas][key::bound].get<std::string>());
  }
  if (!line.empty()) out << wrapped("OpenBLAS is bound: " + line);
}

// ", 3.02 cycles" where the figure has cycles.
std::string cycles_text(const Json& figure, const char* key, const char* unit) {
  return figure.contains(key) ? printed(", %.3g ", number(figure, key)) + unit : std::string();
}

// A vector probe's rate: vectors and pairs per ns, and vectors a cycle.
std::string vectors_text(const Json& figure, double step) {
  // `step` is the seconds per vector. At 2.5e-10 s and 4 lanes this gives 1e-9 / 2.5e-10 = 4
  // vectors per ns, and 4 * 4 = 16 pairs per ns.
  return printed("%.3g", 1e-9 / step) + " vectors of " + printed("%.0f", number(figure, key::lanes)) + " per ns" +
         cycles_text(figure, key::steps_per_cycle, "a cycle") + " (" +
         printed("%.3g", number(figure, key::lanes) * 1e-9 / step) + " pairs per ns)";
}

// A ceiling's figure in the words of its row of the probes' table, or of its
// counters where it has no row.
std::string ceiling_text(const std::string& name, const Json& figure, const std::vector<CeilingProbe>& probes) {
  const double step = number(figure, key::s_per_step);
  // The probe's row decides the wording first; then come the read prefix, the presence of lanes
  // and, last, the plain best time. A new kind of probe without a row therefore still prints
  // something.
  if (const CeilingProbe* row = find_ceiling_probe(name, probes)) {
    switch (row->rate) {
      case CeilingProbe::clock:
        // One step is one cycle here, so its inverse is the clock: 3.125e-10 s gives 3.2 GHz.
        return printed("%.3g GHz", 1e-9 / step) + ", one " + row->unit + " a cycle";
      case CeilingProbe::latency:
        return printed("%.3g ns", step * 1e9) + cycles_text(figure, key::cycles_per_step, "cycles") + " per " +
               row->unit;
      case CeilingProbe::throughput:
        if (!row->lanes) {
          return printed("%.3g", 1e-9 / step) + " " + row->unit + " per ns" +
                 cycles_text(figure, key::steps_per_cycle, "a cycle");
        }
        // Leaves the switch, not the function: the tests below it go on to choose the wording.
        break;  // by its counters: vectors of its lanes, where it says how many
      case CeilingProbe::traffic:
        return seconds_text(number(figure, key::best_s)) + " for " + row->unit;
    }
  }
  if (name.rfind(prefix::read, 0) == 0) {
    const double bytes = number(figure, key::working_set_bytes);
    // The unit changes at exactly 1 MiB: 32768 bytes read as 32 KiB, 1048576 as 1 MiB.
    return printed("%.1f GiB/s", number(figure, key::gibyte_per_s)) +
           cycles_text(figure, key::bytes_per_cycle, "B/cycle") + " reading " +
           (bytes < 1024.0 * 1024.0 ? printed("%.4g KiB", bytes / 1024.0)
                                    : printed("%.4g MiB", bytes / (1024.0 * 1024.0)));
  }
  if (figure.contains(key::lanes)) return vectors_text(figure, step);
  return seconds_text(number(figure, key::best_s));
}

void ceiling_lines(std::ostringstream& out, const Json& ceilings, const std::vector<CeilingProbe>& probes) {
  if (ceilings.empty()) return;
  out << "ceilings, each from its fastest repetition:\n";
  for (const auto& [name, figure] : ceilings.items()) {
    // Rough is left out by the false: rough_line reports it once for all ceilings.
    out << "  " << padded(short_probe(name), 28) << ceiling_text(name, figure, probes) << marks(figure, false) << '\n';
  }
}

void sweep_line(std::ostringstream& out, const Json& sweep, const Lines& lines) {
  // Starting from the infinities lets the first bounded point set both ends. They cannot reach the
  // output, because the range is printed only when a point was bounded.
  double lowest = INFINITY, highest = -INFINITY;
  int points = 0, bounded = 0, disturbed = 0, above = 0, drifted = 0, rough = 0;
  for (const auto& [name, figure] : sweep.items()) {
    ++points;
    // Such a point counts in the total only. Of 10 points, 2 without a bound and 1 with a
    // disturbed ceiling, the range covers 7.
    if (!figure.contains(key::fraction)) continue;
    if (marked(figure, key::ceiling_disturbed)) {  // a slowed bound says nothing of the point
      ++disturbed;
      continue;
    }
    ++bounded;
    // The tallies overlap: a point above its bound whose ceiling also drifted is counted in both,
    // so they need not add up to the number of points.
    if (marked(figure, key::above_ceiling)) ++above;
    if (marked(figure, key::rough)) ++rough;
    if (marked(figure, key::ceiling_drifted)) ++drifted;
    lowest = std::fmin(lowest, number(figure, key::fraction));
    highest = std::fmax(highest, number(figure, key::fraction));
  }
  if (points == 0) return;
  std::string line = "sweep: " + std::to_string(points) + " points";
  if (bounded > 0) line += ", fractions of their bound " + fraction_value(lowest, lines) + " to " + fraction_value(highest, lines);
  if (above > 0) line += ", " + std::to_string(above) + " above it (marked !, listed below)";
  if (rough > 0) line += ", " + std::to_string(rough) + " above a rough one (marked r)";
  if (drifted > 0) line += ", " + std::to_string(drifted) + " whose ceiling drifted (marked ~)";
  if (disturbed > 0) line += " (" + std::to_string(disturbed) + " left out, marked c: their ceiling was disturbed)";
  out << wrapped(line);
}

// Why a ceiling is rough, in the thresholds' numbers.
std::string rough_rule(const Lines& lines) {
  return printed("fewer than %.0f repetitions", lines.settled_repetitions) + ", or its two fastest more than " +
         percent(lines.settled_spread) + " apart";
}

// One line where ceilings are rough: all of them (a quick run), or those named.
void rough_line(std::ostringstream& out, const Json& ceilings, const Lines& lines) {
  std::string names;
  int rough = 0;
  for (const auto& [name, figure] : ceilings.items()) {
    if (!marked(figure, key::rough)) continue;
    ++rough;
    names += " " + short_probe(name);
  }
  if (rough == 0) return;
  // When every ceiling is rough the names would only repeat the list above, so they are dropped.
  // Each collected name brings its own leading space, hence no space after the colon.
  const std::string which = rough == static_cast<int>(ceilings.size()) ? "the ceilings are rough"
                                                                       : "rough ceilings:" + names;
  out << wrapped(which + " (" + rough_rule(lines) + "): a fraction above " +
                 printed("%.2f", lines.above_ceiling_fraction) + " of them is marked r, not called a model error");
}

// Whether the ceilings moved within the run, and which.
void drift_lines(std::ostringstream& out, const Json& drift, const Lines& lines) {
  // The reason is read only on this path, so an unchecked drift must come with its `why`.
  if (!marked(drift, key::checked)) {
    out << wrapped("drift: not checked: " + drift[key::why].get<std::string>());
    return;
  }
  if (drift[key::drifted].empty()) {
    out << wrapped("drift: none beyond " + percent(lines.drift_share) + " in the " +
                   std::to_string(drift[key::ceilings_compared].get<int>()) +
                   " ceilings that ran in both halves of the run");
  }
  for (const auto& [name, change] : drift[key::drifted].items()) {
    const double share = change[key::change].get<double>();
    // The sign becomes a word and the percentage loses it: a change of 0.08 reads as 8% slower,
    // -0.08 as 8% faster.
    out << wrapped("drift (~): " + name + " was " + percent(std::abs(share)) + (share > 0 ? " slower" : " faster") +
                   " in the second half of the run than in the first");
  }
}

void warnings(std::ostringstream& out, const Json& analysis, const Lines& lines) {
  const Json& ceilings = analysis[key::ceilings];
  if (ceilings.empty()) out << "no ceilings were measured: times only, no fractions\n";
  rough_line(out, ceilings, lines);
  for (const Json& above : analysis[key::above_ceiling]) {
    out << wrapped("above its ceiling (!): " + above[key::figure].get<std::string>() + " at " +
                   fraction_value(above[key::fraction].get<double>(), lines) + " of " + above[key::bound].get<std::string>() +
                   ": that bound does not hold there");
  }
  // With no ceilings at all the first line has said everything; the drift and the missing names
  // would only repeat it.
  if (!ceilings.empty()) drift_lines(out, analysis[key::drift], lines);
  if (!analysis[key::missing_ceilings].empty() && !ceilings.empty()) {
    std::string names;
    for (const Json& name : analysis[key::missing_ceilings]) names += " " + name.get<std::string>();
    out << wrapped("missing ceilings, without which some figures have no bound:" + names);
  }
  // A missing count is taken as 0 and prints nothing.
  if (const int unknown = analysis[key::repetitions].value(key::steal_unavailable, 0); unknown > 0) {
    out << wrapped("steal time: unavailable for " + std::to_string(unknown) +
                   " runs (/proc/stat could not be read): their \"disturbed\" counts only the time off the processor");
  }
  if (analysis.value(key::cache_sizes, std::string()) == unknown_cache_sizes) {
    out << wrapped("cache sizes: unavailable: no probe of a cache level or of memory ran, and the sweep has no bounds");
  }
  if (marked(analysis, key::short_run)) {
    out << "short run: the minimum time was too short for the ceilings; fractions are distorted\n";
  }
}

// Which marks the figures shown carry, in the order first seen.
void collect_marks(const Json& figure, bool own, bool with_bound, std::string& used) {
  // `used` grows across calls and holds each character once, however many figures carry it.
  for (char mark : marks_of(figure, own, with_bound)) {
    if (used.find(mark) == std::string::npos) used += mark;
  }
}

// Must follow what the sections print: a mark shown but not collected here would have no legend
// entry, and one collected but not shown would explain nothing.
std::string used_marks(const Json& analysis) {
  std::string used;
  for (const auto& [name, row] : analysis[key::blocks].items()) {
    for (const auto& [kind, figure] : row.items()) collect_marks(figure, true, true, used);
  }
  // a ceiling's own rough is said in a line of its own
  for (const auto& [name, figure] : analysis[key::ceilings].items()) collect_marks(figure, true, false, used);
  // the sweep's line names the marks of its bounds (c, ~, !), not its points' own
  for (const auto& [name, figure] : analysis[key::sweep].items()) collect_marks(figure, false, true, used);
  return used;
}

void legend(std::ostringstream& out, const std::string& used, const Lines& lines) {
  std::vector<std::string> meanings;
  // Walking the table, not `used`, puts the meanings in the same order as the marks after a
  // figure, whatever order they were first seen in.
  for (const Mark& mark : all_marks) {
    if (used.find(mark.mark) != std::string::npos) {
      meanings.push_back(std::string(1, mark.mark) + ": " + mark.meaning(lines));
    }
  }
  std::string line = "marks:";
  for (std::size_t i = 0; i < meanings.size(); ++i) {
    const std::string item = " " + meanings[i] + (i + 1 < meanings.size() ? ";" : "");
    // Lines break only between meanings, with the semicolon counted in the width. The six spaces
    // of a continuation match the length of "marks:", so the meanings line up beneath each other.
    if (line.size() + item.size() > summary_columns) {
      out << line << '\n';
      line = "      ";
    }
    line += item;
  }
  if (!meanings.empty()) out << line << '\n';
}

}  // namespace

std::string summary(const Json& results, const Json& analysis, const std::vector<CeilingProbe>& probes) {
  const Json& context = results[key::context];
  std::ostringstream out;
  // machine_line wraps its own text and may return nothing at all, so it is streamed as it is,
  // without a second wrap that would add a blank line.
  out << wrapped("bench-lab on " + context_text(context, key::host_name) + ", " + context_text(context, key::date))
      << machine_line(context, analysis[key::core_clock])
      << wrapped("schedule path " + context_text(context, key::schedule_path) + ", " + openblas_text(context) +
                 ", order " + console_text(analysis[key::run_order].get<std::string>()) +
                 ", best and median of each benchmark's repetitions")
      << '\n';
  // Resolved once, so the table, the warnings and the legend all quote the same limits.
  const Lines lines = lines_of(analysis);
  block_rows(out, analysis[key::blocks], lines);
  chain_lines(out, analysis[key::blocks], lines);
  schedule_bounds(out, analysis[key::blocks]);
  out << '\n';
  ceiling_lines(out, analysis[key::ceilings], probes);
  sweep_line(out, analysis[key::sweep], lines);
  warnings(out, analysis, lines);
  const Json& repetitions = analysis[key::repetitions];
  std::string disturbed = "bench-lab: " + std::to_string(repetitions[key::disturbed].get<int>()) + " of " +
                          std::to_string(repetitions[key::measured].get<int>()) + " runs were disturbed";
  // Collected before the closing sentence because the presence of `d` decides its advice; the
  // legend then uses the same string. The sweep's points add no `d`, as only their bounds' marks
  // are gathered.
  const std::string used = used_marks(analysis);
  if (repetitions[key::disturbed].get<int>() > 0) {
    disturbed += " (off the processor or stolen for more than " + percent(lines.disturbed_share) + " of their time)";
    // advice only where a figure shown is too slow for it: a disturbed repetition that was not the best is harmless
    if (used.find('d') != std::string::npos) {
      disturbed += ": the figures marked d are too slow; run on a quieter machine, or with more repetitions"
                   " (--benchmark_repetitions=N)";
    } else {
      disturbed += ", none of them a figure shown: each figure is its benchmark's best repetition";
    }
  }
  out << wrapped(disturbed + ".");
  legend(out, used, lines);
  return out.str();
}
