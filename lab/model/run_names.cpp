/*
 * Cuts a run name at its slashes and rejoins the parts that do not hold run settings.
 */
#include "model/run_names.h"

std::string benchmark_name(const std::string& run_name) {
  std::string name;
  std::string::size_type start = 0;
  // An empty last part still counts, so "a/" stays "a/".
  while (start <= run_name.size()) {
    std::string::size_type slash = run_name.find('/', start);
    if (slash == std::string::npos) slash = run_name.size();
    const std::string part = run_name.substr(start, slash - start);
    if (part != "real_time" && part.rfind("min_time:", 0) != 0) name += (name.empty() ? "" : "/") + part;
    start = slash + 1;
  }
  return name;
}
