#pragma once
// A number of a results file or of its analysis, read where it may be absent.
#include <nlohmann/json.hpp>

// The number under `key`, NaN where the object has none there: a missing
// figure is never a zero, and every comparison with it is false.
double number(const nlohmann::ordered_json& object, const char* key);
