#pragma once
// The tests' own element types, apart from the library's: a complex element
// as BLAS stores it (the real part, then the imaginary), and the real type
// of each element type.
#include <type_traits>

namespace test_elements {

template <class R>
struct Cx {
  R re, im;
};
template <class T>
struct RealOf {
  using type = T;
};
template <class R>
struct RealOf<Cx<R>> {
  using type = R;
};
template <class T>
using real_t = typename RealOf<T>::type;
template <class T>
constexpr bool complex_v = !std::is_same_v<T, real_t<T>>;

}  // namespace test_elements
