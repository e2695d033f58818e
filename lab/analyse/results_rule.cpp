/*
 * Checks the shape of a results file before its members are used. Text goes through
 * read_lab_results, which screens the raw characters, parses them and passes the value to
 * is_lab_results; a value already parsed can enter there directly. Both end in Rule, which walks
 * the context, then the benchmarks, then the analysis if the file has one, and stops at the first
 * fault, described in the caller's `why`. The key tables drive most of these checks: a key listed
 * in them is tested where it is present, and few keys are required. Keys that no check names are
 * accepted, though their numbers must still be finite.
 */
#include "analyse/results_rule.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "model/console_text.h"
#include "model/results_names.h"

namespace {

// Strings where present. Only "kernel_flags" must also exist, which context() tests on its own.
const char* const shown_context[] = {key::cache_sizes,    key::compiler,          key::cpu_family, key::cpu_implementer,
                                     key::cpu_model,      key::cpu_model_name,    key::cpu_part,   key::cpu_stepping,
                                     key::date,           key::host_name,         key::hypervisor, key::kernel_flags,
                                     key::kernel_release, key::openblas_corename, key::os_release, key::run_order,
                                     key::schedule_path,  key::short_run};
const char* const units[] = {"ns", "us", "ms", "s"};
// Counters for which 0 is refused as well as a negative value; those in `counters` below may be 0.
// Both tables apply to iteration entries only.
const char* const positive_counters[] = {key::s_per_step, key::working_set_bytes, key::lanes, key::chains,
                                         key::streams};
const char* const counters[] = {key::disturbed, key::same_bits, key::rel_diff, key::steal_unavailable, key::started_s};
// The parts whose members are figures by name. Both are in analysis_objects too, so they are known
// to be objects before analysis() walks their items.
const char* const figure_objects[] = {key::ceilings, key::sweep};
const char* const analysis_objects[] = {key::ceilings,   key::blocks,   key::sweep,       key::drift,
                                        key::core_clock, key::roofline, key::repetitions, key::thresholds};
const char* const thresholds[] = {key::disturbed_share, key::unstable_spread, key::above_ceiling_fraction,
                                  key::drift_share};
const char* const analysis_lists[] = {key::above_ceiling, key::missing_ceilings};
const char* const block_parts[] = {key::facts, key::kernel, key::openblas, key::schedule};
const char* const positive_figures[] = {key::best_s,  key::median_s,     key::bound_s,         key::fraction,
                                        key::speedup, key::gibyte_per_s, key::compute_bound_s, key::bandwidth_bound_s};
const char* const positive_chains[] = {key::one_at_a_time_s, key::in_flight, key::pairs_per_chain};
const char* const roofline_lists[] = {key::bandwidth_roofs, key::compute_roofs, key::schedule_roofs, key::points};
const char* const positive_roofline[] = {key::gibyte_per_s, key::gflops, key::intensity};
const char* const analysis_strings[] = {key::model, key::run_order, key::cache_sizes};
const char* const figure_strings[] = {key::name, key::binds, key::bound, key::family, key::probe};
const char* const roofline_strings[] = {key::name,  key::probe,   key::meaning, key::level,
                                        key::block, key::variant, key::label};
const char byte_order_mark[] = "\xef\xbb\xbf";

// The deepest nesting of the text's lists and objects, strings skipped.
int nesting(const std::string& text) {
  // For [{"a":[1]}] the depth runs 1, 2, 3 and the result is 3. A closer without its opener can
  // take the depth below 0, but the parser refuses the text at that same closer, so an undercount
  // after it does not matter.
  int depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets after it are still not counted.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// The analyses read: those the lab writes, "bench-lab analysis N", each
// model keeping the one before's parts.
bool analysis_model(const Json& model) {
  // "bench-lab analysis 12" passes; "bench-lab analysis 012", "bench-lab analysis 0" and a number
  // of seven digits do not. A text without the prefix leaves `number` empty and fails by that.
  const std::string prefix = "bench-lab analysis ";
  if (!model.is_string()) return false;
  const std::string text = model.get<std::string>();
  const std::string number = text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : "";
  return !number.empty() && number.size() <= 6 && number.front() != '0' &&
         number.find_first_not_of("0123456789") == std::string::npos;
}

bool has_control(const std::string& text) {
  // The bytes are read as unsigned: where char is signed, the bytes of a UTF-8 letter outside
  // ASCII would be negative and count as below 0x20.
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// Whether every number of `value` is finite; where not, `where` names the
// first that is not by its keys (a read file holds none: its parser refuses
// them; an analysis made from one may overflow).
bool finite_everywhere(const Json& value, std::string& where) {
  // Only floating-point numbers can be infinite or NaN; integers, strings, booleans and null fall
  // through to true.
  if (value.is_number_float()) return std::isfinite(value.get<double>());
  if (value.is_object()) {
    for (const auto& [name, inner] : value.items()) {
      // The path is built from the inside out, so `where` must be empty at the first call. A NaN
      // at "x" in "sweep" in "analysis" gives "x", then "sweep x", then "analysis sweep x". List
      // elements add nothing to it.
      if (!finite_everywhere(inner, where)) {
        where = name + (where.empty() ? "" : " " + where);
        return false;
      }
    }
  } else if (value.is_array()) {
    for (const Json& inner : value) {
      if (!finite_everywhere(inner, where)) return false;
    }
  }
  return true;
}

// Each check sets `why` and returns false at the first fault it finds.
class Rule {
 public:
  explicit Rule(std::string& why) : why_(why) {}

  // The one entry point. On success `why` keeps whatever the caller had in it.
  bool results(const Json& results) {
    if (!results.is_object()) return wrong("it is not a JSON object");
    // The const operator[] of Json requires the key to exist, so here and in the checks below
    // contains() has to come first.
    if (!results.contains(key::context) || !results[key::context].is_object())
      return wrong("it has no \"context\" object");
    if (!results.contains(key::benchmarks) || !results[key::benchmarks].is_array()) {
      return wrong("it has no \"benchmarks\" list");
    }
    std::string where;
    // This runs before the checks of single members because their "> 0.0" tests would let an
    // infinity through.
    if (!finite_everywhere(results, where)) {
      return wrong("it holds a number that is not finite (" + console_text(where) + ")");
    }
    if (!context(results[key::context])) return false;
    std::size_t index = 0;
    for (const Json& entry : results[key::benchmarks]) {
      if (!benchmark(entry, index++)) return false;
    }
    return !results.contains(key::analysis) || analysis(results[key::analysis]);
  }

 private:
  bool wrong(const std::string& why) {
    why_ = why;
    return false;
  }

  bool context(const Json& context) {
    // Only the presence is tested here; the loop below finds a value that is not a string, as
    // shown_context lists this key too.
    if (!context.contains(key::kernel_flags)) {
      return wrong("its context does not say how the kernels were built (\"kernel_flags\")");
    }
    for (const char* key : shown_context) {
      if (context.contains(key) && !context[key].is_string()) return wrong("its context's \"" + std::string(key) + "\" is not a string");
    }
    // A file without cache sizes is accepted; where the list exists, each of its entries must be
    // complete.
    if (!context.contains(key::caches)) return true;
    if (!context[key::caches].is_array()) return wrong("its context's \"caches\" is not a list");
    for (const Json& cache : context[key::caches]) {
      if (!cache.is_object() || !cache.contains(key::type) || !cache[key::type].is_string() ||
          !whole(cache, key::level) || !whole(cache, key::size)) {
        return wrong("its context's \"caches\" holds an entry without a type, a level and a size");
      }
    }
    return true;
  }

  // Requires the member to be present and stored as an integer: 0 and 32768 pass, while 32768.0 is
  // a floating-point number and fails.
  static bool whole(const Json& object, const char* key) {
    return object.contains(key) && object[key].is_number_integer() && object[key].get<double>() >= 0.0;
  }

  // Absence passes because benchmark() reads these members with false as the default. A value of
  // another type has to be refused first, since value() would throw on it.
  static bool boolean_or_absent(const Json& entry, const char* key) {
    return !entry.contains(key) || entry[key].is_boolean();
  }

  // Messages give the entry's place in the list, counted from 0, until its names have been
  // checked, and its run name from then on.
  bool benchmark(const Json& entry, std::size_t index) {
    const std::string number = "benchmark " + std::to_string(index);
    if (!entry.is_object()) return wrong(number + " is not an object");
    for (const char* key : {key::name, key::run_name}) {
      if (!entry.contains(key) || !entry[key].is_string()) return wrong(number + " has no \"" + key + "\"");
      // The run name goes into the later messages as it is, without console_text, so control
      // characters have to be refused before that.
      if (has_control(entry[key].get<std::string>())) {
        return wrong(number + "'s \"" + key + "\" holds a control character");
      }
    }
    const std::string name = entry[key::run_name].get<std::string>();
    // A missing "run_type" counts as an iteration. One that is not a string becomes "", which the
    // next test refuses; passing it to value() would throw.
    const bool typed = !entry.contains(key::run_type) || entry[key::run_type].is_string();
    const std::string type = typed ? entry.value(key::run_type, std::string("iteration")) : std::string();
    if (type != "iteration" && type != "aggregate") {
      return wrong(name + ": \"run_type\" is neither iteration nor aggregate");
    }
    if (!boolean_or_absent(entry, key::error_occurred) || !boolean_or_absent(entry, key::skipped)) {
      return wrong(name + ": \"error_occurred\" or \"skipped\" is not true or false");
    }
    // An entry that failed or was skipped is accepted here, before any of its times and counters
    // are looked at.
    if (entry.value(key::error_occurred, false) || entry.value(key::skipped, false)) return true;
    if (!entry.contains(key::time_unit) || !entry[key::time_unit].is_string() ||
        std::find(std::begin(units), std::end(units), entry[key::time_unit].get<std::string>()) == std::end(units)) {
      return wrong(name + ": \"time_unit\" is not one of ns, us, ms and s");
    }
    for (const char* key : {key::real_time, key::cpu_time}) {
      if (!entry.contains(key) || !entry[key].is_number()) return wrong(name + ": \"" + key + "\" is not a number");
    }
    const auto aggregate_name = entry.find(key::aggregate_name);
    const std::string aggregate =
        aggregate_name != entry.end() && aggregate_name->is_string() ? aggregate_name->get<std::string>() : "";
    // Only repetitions, means and medians must have a positive time. Other aggregates, such as a
    // standard deviation, can rightly be 0. An aggregate without a string name counts among those
    // others.
    const bool a_time = type == "iteration" || aggregate == "mean" || aggregate == "median";
    // DBL_MIN is the smallest normal double, so zero and subnormal times are refused and the
    // reciprocal of an accepted one stays finite. The negated comparison also refuses a NaN.
    if (a_time && !(entry[key::real_time].get<double>() >= DBL_MIN)) {
      return wrong(name + ": \"real_time\" is not a positive time");
    }
    if (a_time && !(entry[key::cpu_time].get<double>() >= 0.0)) return wrong(name + ": \"cpu_time\" is negative");
    // The counters of an aggregate are not checked: a spread of a counter may be 0 where the
    // counter itself must be positive.
    if (type != "iteration") return true;
    for (const char* key : positive_counters) {
      // is_number() comes first because get<double>() throws on a string.
      if (entry.contains(key) && !(entry[key].is_number() && entry[key].get<double>() > 0.0)) {
        return wrong(name + ": \"" + key + "\" is not a positive number");
      }
    }
    for (const char* key : counters) {
      if (entry.contains(key) && !(entry[key].is_number() && entry[key].get<double>() >= 0.0)) {
        return wrong(name + ": \"" + key + "\" is not a number of at least 0");
      }
    }
    return true;
  }

  // Taking the array by reference lets its length be deduced, also from a braced list such as the
  // one roofline() passes. An empty `where` stands for the analysis object itself.
  template <std::size_t count>
  bool string_members(const Json& object, const char* const (&keys)[count], const std::string& where) {
    for (const char* key : keys) {
      if (object.contains(key) && !object[key].is_string()) {
        return wrong("its analysis's " + (where.empty() ? "" : console_text(where) + " ") + "\"" + key +
                     "\" is not a string");
      }
    }
    return true;
  }

  // Absent members pass; 0.5 and 3 pass, while 0, -1 and "3" fail.
  bool positive_members(const Json& object, const char* const* keys, std::size_t count, const std::string& where) {
    for (std::size_t i = 0; i < count; ++i) {
      if (object.contains(keys[i]) && !(object[keys[i]].is_number() && object[keys[i]].get<double>() > 0.0)) {
        return wrong("its analysis's " + console_text(where) + " \"" + keys[i] + "\" is not a positive number");
      }
    }
    return true;
  }

  // A figure of the analysis: its positive and string members, and those of
  // its chains' model where it has one (a kernel's or a sweep point's; a
  // ceiling's "chains" is its probe's count of chains, a counter).
  bool figure(const Json& figure, const std::string& where, bool modelled) {
    if (!positive_members(figure, positive_figures, std::size(positive_figures), where) ||
        !string_members(figure, figure_strings, where)) {
      return false;
    }
    if (!modelled || !figure.contains(key::chains)) return true;
    if (!figure[key::chains].is_object())
      return wrong("its analysis's " + console_text(where) + " \"chains\" is not an object");
    return positive_members(figure[key::chains], positive_chains, std::size(positive_chains), where + "'s chains") &&
           string_members(figure[key::chains], figure_strings, where + "'s chains");
  }

  // The types of the parts are settled first, since the loops below look up members and walk items
  // in them. The model is tested last, so a fault in a part is reported before an unknown model.
  bool analysis(const Json& analysis) {
    if (!analysis.is_object()) return wrong("its \"analysis\" is not an object");
    for (const char* part : analysis_objects) {
      if (analysis.contains(part) && !analysis[part].is_object()) {
        return wrong("its analysis's \"" + std::string(part) + "\" is not an object");
      }
    }
    if (analysis.contains(key::thresholds) &&
        !positive_members(analysis[key::thresholds], thresholds, std::size(thresholds), key::thresholds)) {
      return false;
    }
    if (!string_members(analysis, analysis_strings, "")) return false;
    for (const char* part : analysis_lists) {
      if (analysis.contains(part) && !analysis[part].is_array()) {
        return wrong("its analysis's \"" + std::string(part) + "\" is not a list");
      }
    }
    for (const char* part : figure_objects) {
      if (!analysis.contains(part)) continue;
      for (const auto& [name, figure] : analysis[part].items()) {
        if (!figure.is_object()) return wrong("its analysis's " + console_text(name) + " is not an object");
        // The loop's variable hides the method of the same name, hence `this->`. Only sweep points
        // are checked for a chains model; ceilings are not.
        if (!this->figure(figure, name, std::string(part) == key::sweep)) return false;
      }
    }
    if (analysis.contains(key::blocks)) {
      for (const auto& [block, row] : analysis[key::blocks].items()) {
        if (!row.is_object()) return wrong("its analysis's block " + console_text(block) + " is not an object");
        // Each part of a block's row is optional. For block B the message names the place as
        // "block B's kernel".
        for (const char* part : block_parts) {
          if (!row.contains(part)) continue;
          const std::string where = "block " + block + "'s " + part;
          if (!row[part].is_object()) return wrong("its analysis's " + where + " is not an object");
          if (!figure(row[part], where, true)) return false;
        }
      }
    }
    if (analysis.contains(key::roofline) && !roofline(analysis[key::roofline])) return false;
    if (!analysis.contains(key::model) || !analysis_model(analysis[key::model])) {
      return wrong("its analysis's \"model\" is not \"bench-lab analysis N\": not an analysis that bench-lab wrote");
    }
    return true;
  }

  bool roofline(const Json& roofline) {
    if (!string_members(roofline, {key::units}, "roofline")) return false;
    for (const char* part : roofline_lists) {
      if (!roofline.contains(part)) continue;
      if (!roofline[part].is_array()) return wrong("its analysis's roofline \"" + std::string(part) + "\" is not a list");
      // All items of a list share one `where`, so a message names the list but not the item's
      // place in it.
      for (const Json& item : roofline[part]) {
        const std::string where = "roofline " + std::string(part);
        if (!item.is_object()) return wrong("its analysis's " + where + " holds what is not an object");
        if (!positive_members(item, positive_roofline, std::size(positive_roofline), where) ||
            !string_members(item, roofline_strings, where)) {
          return false;
        }
      }
    }
    return true;
  }

  // Refers to the caller's string, which must outlive the Rule.
  std::string& why_;
};

}  // namespace

// Applies the rule to the value alone; the tests for a byte-order mark, a NUL and the depth belong
// to read_lab_results.
bool is_lab_results(const Json& results, std::string& why) { return Rule(why).results(results); }

// If one of the three tests of the raw text fails, `results` is left as it was. After a failed
// parse it holds a discarded value, and after a failed rule the parsed file, so callers must go by
// the returned bool.
bool read_lab_results(const std::string& text, Json& results, std::string& why) {
  // This has to look at the raw text: the parser skips a leading mark without reporting it.
  if (text.rfind(byte_order_mark, 0) == 0) {
    why = "it begins with a byte-order mark, which strict JSON has not";
    return false;
  }
  if (text.find('\0') != std::string::npos) {  // where the parser would stop, as at the end
    why = "it holds a NUL character";
    return false;
  }
  // Text nested exactly results_max_depth deep still passes. The limit also bounds the recursion
  // of finite_everywhere on what is parsed below.
  if (nesting(text) > results_max_depth) {
    why = "it nests deeper than " + std::to_string(results_max_depth) + " levels";
    return false;
  }
  // With exceptions turned off, a syntax error yields a discarded value instead of a throw.
  results = Json::parse(text, nullptr, false);
  if (results.is_discarded()) {
    why = "it is not valid JSON (or holds a number out of range)";
    return false;
  }
  return is_lab_results(results, why);
}
