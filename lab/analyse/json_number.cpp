/*
 * A missing key and a value of another type both give NaN.
 */
#include "analyse/json_number.h"

#include <cmath>

double number(const nlohmann::ordered_json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<double>() : NAN;
}
