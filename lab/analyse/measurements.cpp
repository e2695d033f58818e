/*
 * Groups the file's benchmark entries by name into repetitions and a median, all in seconds, and
 * derives the statistics that the figures use. measurements_of() drops what has no usable time, so
 * every benchmark left has a repetition or a median, which fastest() and median_s() rely on. A
 * Repetition keeps a pointer to its JSON entry and reads counters from it on demand, so the parsed
 * results must outlive the measurements.
 */
#include "measurements.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "model/results_names.h"
#include "model/run_names.h"
#include "model/thresholds.h"

namespace {

const std::map<std::string, double> unit_seconds = {{"ns", 1e-9}, {"us", 1e-6}, {"ms", 1e-3}, {"s", 1.0}};

// Only a JSON true counts; a number or a text does not.
bool is_true(const Json& entry, const char* key) {
  const auto found = entry.find(key);
  return found != entry.end() && found->is_boolean() && found->get<bool>();
}

// The caches the lab placed its probes by ("cache_sizes"), or, in files
// written before it said so, Google Benchmark's list of them.
CacheSizes caches_of(const Json& context) {
  CacheSizes sizes;
  if (cache_sizes_from_text(text_of(context, key::cache_sizes), sizes)) return sizes;
  const Json& caches = member(context, key::caches);
  if (!caches.is_array()) return sizes;
  for (const Json& cache : caches) {
    // An entry without a numeric size is skipped, as there is nothing to record.
    if (!cache.is_object() || !cache.value(key::size, Json()).is_number()) continue;
    record_cache(sizes, cache.value(key::level, 0), cache.value(key::type, std::string()),
                 cache[key::size].get<std::size_t>());
  }
  return sizes;
}

}  // namespace

double Repetition::counter(const char* name, double otherwise) const {
  const auto found = entry->find(name);
  return found != entry->end() && found->is_number() ? found->get<double>() : otherwise;
}

bool Repetition::disturbed() const { return counter(key::disturbed) > 0.0; }

const Repetition& Measured::fastest() const {
  // A file with aggregates alone still has a time: its median stands in. One of the two must
  // exist.
  if (repetitions.empty()) return *median;
  return *std::min_element(repetitions.begin(), repetitions.end(),
                           [](const Repetition& a, const Repetition& b) { return a.seconds < b.seconds; });
}

double Measured::median_s() const {
  if (repetitions.empty()) return median->seconds;
  // Sorted in a copy, so the repetitions keep their order. An even count takes the mean of the
  // middle two: 1, 2, 3, 4 gives 2.5.
  std::vector<double> seconds;
  for (const Repetition& r : repetitions) seconds.push_back(r.seconds);
  std::sort(seconds.begin(), seconds.end());
  const std::size_t n = seconds.size();
  return n % 2 == 1 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2.0;
}

// The sample standard deviation over the mean: 9, 10 and 11 s have squares of 2, over n - 1 = 2 is
// 1, so the spread is 1 / 10 = 0.1. The n - 1 is why fewer than two repetitions return 0.
double Measured::spread() const {
  if (repetitions.size() < 2) return 0.0;
  double mean = 0.0;
  for (const Repetition& r : repetitions) mean += r.seconds;
  mean /= static_cast<double>(repetitions.size());
  double squares = 0.0;
  for (const Repetition& r : repetitions) squares += (r.seconds - mean) * (r.seconds - mean);
  return std::sqrt(squares / static_cast<double>(repetitions.size() - 1)) / mean;
}

// Asks only whether the two fastest agree, so slow outliers do not matter: 1.00, 1.02 and 1.50 s
// compare as 0.02. settled_repetitions must be at least 2, as two elements are sorted and read.
bool Measured::settled() const {
  if (repetitions.size() < static_cast<std::size_t>(settled_repetitions)) return false;
  std::vector<double> seconds;
  for (const Repetition& r : repetitions) seconds.push_back(r.seconds);
  std::partial_sort(seconds.begin(), seconds.begin() + 2, seconds.end());
  return seconds[1] / seconds[0] - 1.0 <= settled_spread;
}

const Measured* Measurements::find(const std::string& name) const {
  const auto found = by_name.find(name);
  return found == by_name.end() ? nullptr : &found->second;
}

const Json& member(const Json& object, const char* key) {
  // A shared null stands for anything absent, so calls can be chained without checks. Otherwise
  // the reference points into `object`.
  static const Json none;
  if (!object.is_object()) return none;
  const auto found = object.find(key);
  return found == object.end() ? none : *found;
}

std::string text_of(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Goes straight to the vector under the ordered object, skipping its linear search for an equal
// key, so that filling a large object stays linear. The caller must pass a key not yet there, or
// it appears twice, and `object` must already be an object: a null one throws.
void append(Json& object, const std::string& key, Json value) {
  object.get_ref<Json::object_t&>().Container::emplace_back(key, std::move(value));
}

Measurements measurements_of(const Json& results) {
  Measurements all;
  all.caches = caches_of(member(results, key::context));
  std::map<std::string, Measured>& found = all.by_name;
  std::vector<std::string>& order = all.order;
  const Json& benchmarks = member(results, key::benchmarks);
  if (!benchmarks.is_array()) return all;
  for (const Json& entry : benchmarks) {
    if (!entry.is_object() || is_true(entry, key::error_occurred) || is_true(entry, key::skipped)) continue;
    const auto time = entry.find(key::real_time);
    const auto unit = unit_seconds.find(text_of(entry, key::time_unit));
    const std::string name = benchmark_name(text_of(entry, key::run_name));
    // An unknown unit drops the entry, since its time cannot be turned into seconds.
    if (name.empty() || time == entry.end() || !time->is_number() || unit == unit_seconds.end()) continue;
    const Repetition repetition{time->get<double>() * unit->second, &entry};
    // Has to precede the next line, where operator[] creates the entry and the name would no
    // longer look new.
    if (found.find(name) == found.end()) order.push_back(name);
    Measured& measured = found[name];
    const std::string type = text_of(entry, key::run_type);
    if (type == "iteration") {
      measured.repetitions.push_back(repetition);
    } else if (type == "aggregate" && text_of(entry, key::aggregate_name) == "median") {
      // Other aggregates, such as a mean, are not kept, but their name now has an empty entry,
      // which the loop below removes.
      measured.median = repetition;
    }
  }
  for (auto it = found.begin(); it != found.end();) {  // only other aggregates: nothing to take a time from
    it = it->second.repetitions.empty() && !it->second.median ? found.erase(it) : std::next(it);
  }
  // Keeps `order` to the names still in the map, so each can be looked up.
  order.erase(std::remove_if(order.begin(), order.end(), [&](const std::string& name) { return !found.count(name); }),
              order.end());
  return all;
}

// The figures every measured benchmark has: its fastest and median time and its marks.
Json timing(const Measured& measured) {
  Json figure;
  figure[key::best_s] = measured.fastest().seconds;
  figure[key::median_s] = measured.median_s();
  figure[key::repetitions] = measured.repetitions.size();
  // This mark concerns the fastest repetition alone, the one best_s comes from; slower disturbed
  // ones do not set it.
  figure[key::disturbed] = measured.fastest().disturbed() ? 1 : 0;
  figure[key::unstable] = measured.spread() > unstable_spread ? 1 : 0;
  return figure;
}
