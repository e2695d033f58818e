#pragma once
// What names the machine a run was taken on, for the results' context: the
// processor, the system, and the state of the core the run is held on. Each
// fact is as the machine gives it, or "unavailable" where it cannot be read;
// never a guess.
#include <string>
#include <utility>
#include <vector>

// (context key, value) pairs, for the core given.
std::vector<std::pair<std::string, std::string>> machine_facts(int core);
