#pragma once
// The BLAS names' scalars: a real one passed on by value and a complex one
// by its address, as the C API takes them, and the tests of the reference's
// quick returns (alpha = 0, beta = 1).
#include <type_traits>

namespace plainbits_blas {

template <class T>
auto scalar(const T* s) {
  if constexpr (std::is_floating_point_v<T>) {
    return *s;
  } else {
    return static_cast<const void*>(s);
  }
}
template <class T>
bool is_zero(const T* s) {
  if constexpr (std::is_floating_point_v<T>) {
    return *s == 0;
  } else {
    return s->re == 0 && s->im == 0;
  }
}
template <class T>
bool is_one(const T* s) {
  if constexpr (std::is_floating_point_v<T>) {
    return *s == 1;
  } else {
    return s->re == 1 && s->im == 0;
  }
}

}  // namespace plainbits_blas
