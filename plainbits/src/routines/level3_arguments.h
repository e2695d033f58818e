#pragma once
// What the Level 3 calls check before they write anything: each stored
// matrix's leading dimension and extent, its pointer where it holds
// elements, and the complex scalars passed as pointers.
#include <cstdint>
#include <initializer_list>

#include "api/arguments.h"
#include "elements.h"
#include "plainbits/plainbits.h"

namespace plainbits {
namespace level3 {

// A matrix as stored: rows x columns, `ld` apart.
struct Stored {
  const void* data;
  std::int64_t rows, columns, ld;
  bool has_elements() const { return rows > 0 && columns > 0; }
};

// PLAINBITS_OK, or the first refusal among the matrices: a leading
// dimension below the width it spans (a row's for row-major, a column's for
// column-major, at least 1), then an extent that overflows, then a null
// matrix that holds elements.
inline int check_stored(bool row_major, std::initializer_list<Stored> matrices) {
  for (const Stored& s : matrices) {
    const std::int64_t width = row_major ? s.columns : s.rows;
    if (s.ld < (width > 1 ? width : 1)) return PLAINBITS_ERR_LEADING_DIMENSION;
  }
  for (const Stored& s : matrices) {
    std::int64_t end = 0;
    if (!(row_major ? extent(s.rows, s.columns, s.ld, end) : extent(s.columns, s.rows, s.ld, end))) {
      return PLAINBITS_ERR_OVERFLOW;
    }
  }
  for (const Stored& s : matrices) {
    if (s.data == nullptr && s.has_elements()) return PLAINBITS_ERR_NULL_POINTER;
  }
  return PLAINBITS_OK;
}

// A scalar the C API takes by value (real) or as a pointer to its parts
// (complex).
template <class T>
struct ScalarArgument {
  using type = T;
};
template <class R>
struct ScalarArgument<Complex<R>> {
  using type = const void*;
};
template <class T>
T scalar_value(T s) {
  return s;
}
template <class T>
T scalar_value(const void* s) {
  return *static_cast<const T*>(s);
}
template <class T>
bool scalar_missing(T) {
  return false;
}
inline bool scalar_missing(const void* s) { return s == nullptr; }

}  // namespace level3
}  // namespace plainbits
