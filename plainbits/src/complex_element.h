#pragma once
// A complex element as BLAS stores it, apart from its operations
// (elements.h), so that the paths' kernels take it with nothing else.

namespace plainbits {

// A complex element as BLAS stores it: the real part, then the imaginary.
template <class R>
struct Complex {
  R re, im;
};
using ComplexFloat = Complex<float>;
using ComplexDouble = Complex<double>;

}  // namespace plainbits
