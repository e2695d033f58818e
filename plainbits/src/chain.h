#pragma once
// The contract's chain, for an output element: its start value from beta
// and what it held, then its terms added one at a time, each term a product
// taken as alpha says (fl(a·b) for 1, −fl(a·b) for −1, fl(alpha·fl(a·b))
// otherwise). S is the scalars' type: the element type, or its real type
// where a routine's alpha or beta is real (herk's, zdscal's).
#include "elements.h"

namespace plainbits {

// A scalar as the chain uses it: which of 0, 1, −1 or another value it is.
template <class S>
struct Scalar {
  enum Kind { zero, one, minus_one, other } kind;
  S value;
  explicit Scalar(S s) : kind(is_zero(s) ? zero : is_one(s) ? one : is_minus_one(s) ? minus_one : other), value(s) {}
};

// The start value of an element that held c: +0.0 where beta = 0 (c not
// read), c where beta = 1, fl(beta·c) otherwise.
template <class T, class S>
T start_value(const Scalar<S>& beta, T c) {
  switch (beta.kind) {
    case Scalar<S>::zero:
      return T{};
    case Scalar<S>::one:
      return c;
    default:
      if constexpr (is_complex<S> || !is_complex<T>) {
        return times(beta.value, c);
      } else {
        return scaled(beta.value, c);
      }
  }
}

// The chain carried on by one term whose product is p.
template <class T, class S>
T with_term(T sum, const Scalar<S>& alpha, T p) {
  switch (alpha.kind) {
    case Scalar<S>::one:
      return plus(sum, p);
    case Scalar<S>::minus_one:
      return minus(sum, p);
    default:
      if constexpr (is_complex<S> || !is_complex<T>) {
        return plus(sum, times(alpha.value, p));
      } else {
        return plus(sum, scaled(alpha.value, p));
      }
  }
}

}  // namespace plainbits
