// The C API's calls that say what the library is and does: its versions, the
// paths that run, the text of a status.
#include "fp_rules.h"

#include <cstring>

#include "built_paths.h"
#include "dispatch.h"
#include "plainbits/plainbits.h"

extern "C" {

const char* plainbits_path_name(void) { return plainbits::active_path().name; }

const char* plainbits_runnable_paths(void) {
  // Written once, into a buffer that holds every name built in: nothing here
  // may throw.
  static char names[sizeof BUILT_PATH_NAMES];
  static const bool written = [] {
    for (const plainbits::Path* path : plainbits::runnable_paths()) {
      if (names[0] != '\0') std::strcat(names, ",");
      std::strcat(names, path->name);
    }
    return true;
  }();
  (void)written;
  return names;
}

int plainbits_contract_version(void) { return PLAINBITS_CONTRACT_VERSION; }

const char* plainbits_version(void) { return PLAINBITS_VERSION_TEXT; }

const char* plainbits_status_text(int status) {
  switch (status) {
    case PLAINBITS_OK: return "success";
    case PLAINBITS_ERR_LAYOUT: return "a layout that is neither row-major (101) nor column-major (102)";
    case PLAINBITS_ERR_TRANSPOSE: return "a transpose that is not 111, 112 or 113";
    case PLAINBITS_ERR_DIMENSION: return "a negative size";
    case PLAINBITS_ERR_LEADING_DIMENSION: return "a leading dimension below its matrix's row width (or 1)";
    case PLAINBITS_ERR_INCREMENT: return "an increment of 0";
    case PLAINBITS_ERR_NULL_POINTER: return "a null pointer to elements that exist";
    case PLAINBITS_ERR_OVERFLOW: return "sizes whose extent overflows 64 bits";
    case PLAINBITS_ERR_NO_MEMORY: return "no memory for the scratch";
    case PLAINBITS_ERR_UPLO: return "a triangle that is neither upper (121) nor lower (122)";
    default: return "unknown status";
  }
}

}  // extern "C"
