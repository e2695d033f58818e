#pragma once
// The Level 2 routines on general, symmetric and hermitian matrices, over
// the element type: every output element one chain (chain.h), its terms in
// the order the routine's comment in level2.h gives. A matrix is read
// through a view of its logical elements (i, j), so that a row-major call,
// a transpose or the other uplo is the same computation on another view and
// gets the same bits; the loops only choose which chains advance together.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "api/arguments.h"
#include "chain.h"
#include "elements.h"
#include "plainbits/plainbits.h"

namespace plainbits {
namespace level2 {

using std::ptrdiff_t;
using std::size_t;

// A scalar times a product, as the chain's term takes it for an alpha that
// is not 0, 1 or -1: a real scalar scales each part of a complex product.
template <class S, class T>
T scalar_times(S s, T p) {
  if constexpr (is_complex<S> || !is_complex<T>) {
    return times(s, p);
  } else {
    return scaled(s, p);
  }
}

// Calls f with the chain's step for alpha (not 0), one specialised loop per
// kind of alpha in place of a test in every term.
template <class S, class F>
void by_alpha(const Scalar<S>& alpha, F&& f) {
  switch (alpha.kind) {
    case Scalar<S>::one:
      f([](auto sum, auto p) { return plus(sum, p); });
      break;
    case Scalar<S>::minus_one:
      f([](auto sum, auto p) { return minus(sum, p); });
      break;
    default: {
      const S a = alpha.value;
      f([a](auto sum, auto p) { return plus(sum, scalar_times(a, p)); });
    }
  }
}

// A rank update's terms, as the reference forms them: f(factor, step),
// `factor` taking the column's factor v (y(j), or x(j)) to what x(i) (or
// y(i)) multiplies, `step` adding that product to the element. alpha = 1:
// v itself, the product added; -1: subtracted; otherwise fl(alpha·v)
// first, the product added. The column's factor scaled first keeps the
// range the reference keeps: LAPACK's unblocked factorizations pass alpha
// = -1/d with x near underflow or overflow, where fl(x(i)·x(j)) would
// underflow or overflow and fl(x(i)·fl(alpha·x(j))) does not.
template <class S, class F>
void by_alpha_on_factor(const Scalar<S>& alpha, F&& f) {
  const auto itself = [](auto v) { return v; };
  switch (alpha.kind) {
    case Scalar<S>::one:
      f(itself, [](auto sum, auto p) { return plus(sum, p); });
      break;
    case Scalar<S>::minus_one:
      f(itself, [](auto sum, auto p) { return minus(sum, p); });
      break;
    default: {
      const S a = alpha.value;
      f([a](auto v) { return scalar_times(a, v); }, [](auto sum, auto p) { return plus(sum, p); });
    }
  }
}

// Elements (i, j) of a dense or band matrix at data[i * rs + j * cs],
// conjugated where `conj` says.
template <class T>
struct Affine {
  const T* data;
  ptrdiff_t rs, cs;
  T operator()(size_t i, size_t j) const {
    return data[static_cast<ptrdiff_t>(i) * rs + static_cast<ptrdiff_t>(j) * cs];
  }
};

// Elements (i, j) of a writable dense matrix.
template <class T>
struct AffineOut {
  T* data;
  ptrdiff_t rs, cs;
  T& operator()(size_t i, size_t j) const {
    return data[static_cast<ptrdiff_t>(i) * rs + static_cast<ptrdiff_t>(j) * cs];
  }
};

// The stored elements (i, j) of a packed triangle of order n, as BLAS packs
// a column-major one (`upper`: column j holds rows 0..j), read with i and j
// exchanged where `swapped` says (a row-major triangle is the column-major
// packing of the other triangle of the transpose).
template <class T>
struct Packed {
  T* data;
  size_t n;
  bool upper, swapped;
  T& operator()(size_t i, size_t j) const {
    if (swapped) std::swap(i, j);
    return data[upper ? i + j * (j + 1) / 2 : i + j * (2 * n - j - 1) / 2];
  }
};

// y = beta·y + alpha·op(A)·x, op(A) m x n, banded: the elements (i, j)
// with j - ku <= i <= j + kl, at a(i, j) (a general matrix is kl = m - 1,
// ku = n - 1). y(i) starts from beta and adds A(i, j)·x(j) for j
// ascending over its row's band. Columns outer where op(A)'s columns are
// contiguous, each column an axpy across y; rows outer otherwise, each y(i)
// one chain along its row.
template <class T>
void band_product(size_t m, size_t n, size_t kl, size_t ku, Affine<T> a, bool conj, const Scalar<T>& alpha,
                  ElementsOf<const T> x, const Scalar<T>& beta, ElementsOf<T> y) {
  for (size_t i = 0; i < m; ++i) y[i] = start_value(beta, y[i]);
  if (alpha.kind == Scalar<T>::zero || m == 0 || n == 0) return;
  const bool columns_outer = (a.rs < 0 ? -a.rs : a.rs) <= (a.cs < 0 ? -a.cs : a.cs);
  // every row's band spans all of it: rows may run together
  const bool whole_rows = kl + 1 >= m && ku + 1 >= n;
  auto run = [&](auto conjugate, auto step) {
    auto element = [](T e) { return decltype(conjugate)::value ? conjugated(e) : e; };
    if (columns_outer) {
      const bool contiguous = y.inc == 1 && a.rs == 1;
      size_t j = 0;
      if (contiguous && whole_rows) {
        // four columns down together: each y(i) takes their terms j..j+3 in
        // order, and is loaded and stored once for the four
        T* const ys = &y[0];
        for (; j + 4 <= n; j += 4) {
          const T* const c0 = a.data + static_cast<ptrdiff_t>(j) * a.cs;
          const T *const c1 = c0 + a.cs, *const c2 = c1 + a.cs, *const c3 = c2 + a.cs;
          const T x0 = x[j], x1 = x[j + 1], x2 = x[j + 2], x3 = x[j + 3];
          for (size_t i = 0; i < m; ++i) {
            T sum = ys[i];
            sum = step(sum, times(element(c0[i]), x0));
            sum = step(sum, times(element(c1[i]), x1));
            sum = step(sum, times(element(c2[i]), x2));
            sum = step(sum, times(element(c3[i]), x3));
            ys[i] = sum;
          }
        }
      }
      for (; j < n; ++j) {
        const T xj = x[j];
        const size_t lo = j > ku ? j - ku : 0, hi = j + kl + 1 < m ? j + kl + 1 : m;
        if (contiguous) {  // an axpy down the column, across independent chains
          T* const ys = &y[0];
          const T* const column = a.data + static_cast<ptrdiff_t>(j) * a.cs;
          for (size_t i = lo; i < hi; ++i) ys[i] = step(ys[i], times(element(column[i]), xj));
        } else {
          for (size_t i = lo; i < hi; ++i) y[i] = step(y[i], times(element(a(i, j)), xj));
        }
      }
      return;
    }
    size_t i = 0;
    if (whole_rows && a.cs == 1) {
      // four rows' chains at once along contiguous rows, each still in order
      for (; i + 4 <= m; i += 4) {
        const T* const r0 = a.data + static_cast<ptrdiff_t>(i) * a.rs;
        const T *const r1 = r0 + a.rs, *const r2 = r1 + a.rs, *const r3 = r2 + a.rs;
        T s0 = y[i], s1 = y[i + 1], s2 = y[i + 2], s3 = y[i + 3];
        for (size_t j = 0; j < n; ++j) {
          const T xj = x[j];
          s0 = step(s0, times(element(r0[j]), xj));
          s1 = step(s1, times(element(r1[j]), xj));
          s2 = step(s2, times(element(r2[j]), xj));
          s3 = step(s3, times(element(r3[j]), xj));
        }
        y[i] = s0, y[i + 1] = s1, y[i + 2] = s2, y[i + 3] = s3;
      }
    }
    for (; i < m; ++i) {
      const size_t lo = i > kl ? i - kl : 0, hi = i + ku + 1 < n ? i + ku + 1 : n;
      T sum = y[i];
      for (size_t j = lo; j < hi; ++j) sum = step(sum, times(element(a(i, j)), x[j]));
      y[i] = sum;
    }
  };
  by_alpha(alpha, [&](auto step) {
    if (conj) {
      run(std::true_type{}, step);
    } else {
      run(std::false_type{}, step);
    }
  });
}

// y = beta·y + alpha·A·x, A symmetric (real) or hermitian (complex) of
// order n with k bands beside its diagonal (n - 1 for a full or packed
// triangle), its stored triangle at a(i, j). y(i) starts from beta and adds
// A(i, j)·x(j) for j ascending, A(i, j) the stored element, or for the
// other triangle the stored A(j, i) (conjugated where hermitian); a
// hermitian diagonal is its real part r, its product (fl(r·xr), fl(r·xi)).
// Column j in turn: y(j)'s terms from the column's stored part above the
// diagonal (upper), its diagonal term, those from the part below (lower),
// and the column's term j into the other y(i): every chain ascending, A
// read once.
template <class T, class At>
void symmetric_product(size_t n, size_t k, bool upper, At a, bool transposed, const Scalar<T>& alpha,
                       ElementsOf<const T> x, const Scalar<T>& beta, ElementsOf<T> y) {
  constexpr bool hermitian = is_complex<T>;
  for (size_t i = 0; i < n; ++i) y[i] = start_value(beta, y[i]);
  if (alpha.kind == Scalar<T>::zero || n == 0) return;
  // a diagonal's product
  auto diagonal = [](T d, T xj) {
    if constexpr (hermitian) {
      return scaled(d.re, xj);
    } else {
      return times(d, xj);
    }
  };
  auto run = [&](auto conjugate_stored, auto step) {
    // A stored element as its own place (i, j) reads it (direct) and as
    // (j, i) does (mirrored): where `a` holds the transpose's triangle (a
    // row-major A, read down its contiguous rows as columns), the stored
    // B(i, j) is A(j, i), and a hermitian A(i, j) its conjugate.
    constexpr bool conjugated_view = decltype(conjugate_stored)::value;
    auto direct = [](T e) { return conjugated_if(hermitian && conjugated_view, e); };
    auto mirrored = [](T e) { return conjugated_if(hermitian && !conjugated_view, e); };
    // Column j on its own: y(j)'s terms from the column above the diagonal
    // (upper), its diagonal, those below (lower); then the column's term j
    // into the other y(i), rows from..to.
    auto column = [&](size_t j, size_t from, size_t to) {
      const T xj = x[j];
      T yj = y[j];
      if (upper) {
        for (size_t i = from; i < j; ++i) yj = step(yj, times(mirrored(a(i, j)), x[i]));
        y[j] = step(yj, diagonal(a(j, j), xj));
        for (size_t i = from; i < j; ++i) y[i] = step(y[i], times(direct(a(i, j)), xj));
      } else {
        yj = step(yj, diagonal(a(j, j), xj));
        for (size_t i = j + 1; i < to; ++i) yj = step(yj, times(mirrored(a(i, j)), x[i]));
        y[j] = yj;
        for (size_t i = j + 1; i < to; ++i) y[i] = step(y[i], times(direct(a(i, j)), xj));
      }
    };
    size_t j = 0;
    if (k + 1 >= n) {
      // A whole triangle: four columns j..j+3 at once over the rows outside
      // the block (above it, upper; below it, lower), where each row i takes
      // the four columns' terms in order and the four y(j) chains advance
      // together; the block's own triangle column by column, before those
      // rows (lower) or after them (upper), so that every chain stays
      // ascending.
      for (; j + 4 <= n; j += 4) {
        const size_t from = upper ? 0 : j + 4, to = upper ? j : n;
        if (!upper) {
          for (size_t c = j; c < j + 4; ++c) column(c, 0, j + 4);
        }
        const T x0 = x[j], x1 = x[j + 1], x2 = x[j + 2], x3 = x[j + 3];
        T s0 = y[j], s1 = y[j + 1], s2 = y[j + 2], s3 = y[j + 3];
        for (size_t i = from; i < to; ++i) {
          const T a0 = a(i, j), a1 = a(i, j + 1), a2 = a(i, j + 2), a3 = a(i, j + 3), xi = x[i];
          s0 = step(s0, times(mirrored(a0), xi));
          s1 = step(s1, times(mirrored(a1), xi));
          s2 = step(s2, times(mirrored(a2), xi));
          s3 = step(s3, times(mirrored(a3), xi));
          y[i] = step(step(step(step(y[i], times(direct(a0), x0)), times(direct(a1), x1)), times(direct(a2), x2)),
                      times(direct(a3), x3));
        }
        y[j] = s0, y[j + 1] = s1, y[j + 2] = s2, y[j + 3] = s3;
        if (upper) {
          for (size_t c = j; c < j + 4; ++c) column(c, j, 0);
        }
      }
    }
    for (; j < n; ++j) column(j, upper ? (j > k ? j - k : 0) : 0, j + k + 1 < n ? j + k + 1 : n);
  };
  by_alpha(alpha, [&](auto step) {
    if (transposed) {
      run(std::true_type{}, step);
    } else {
      run(std::false_type{}, step);
    }
  });
}

// A = A + alpha·x·y^T (conjugated: x·y^H), A m x n at a(i, j): each element
// one term, x(i)·y(j) (y(j) conjugated) as by_alpha_on_factor takes it:
// fl(x(i)·fl(alpha·y(j))) for alpha other than +-1.
template <class T>
void rank_one(size_t m, size_t n, AffineOut<T> a, bool conj, const Scalar<T>& alpha, ElementsOf<const T> x,
              ElementsOf<const T> y) {
  if (alpha.kind == Scalar<T>::zero || m == 0 || n == 0) return;
  const bool columns_outer = (a.rs < 0 ? -a.rs : a.rs) <= (a.cs < 0 ? -a.cs : a.cs);
  by_alpha_on_factor(alpha, [&](auto factor, auto step) {
    if (columns_outer) {
      const bool contiguous = a.rs == 1 && x.inc == 1;
      for (size_t j = 0; j < n; ++j) {
        const T yj = factor(conjugated_if(conj, y[j]));
        if (contiguous) {
          T* const column = a.data + static_cast<ptrdiff_t>(j) * a.cs;
          const T* const xs = &x[0];
          for (size_t i = 0; i < m; ++i) column[i] = step(column[i], times(xs[i], yj));
        } else {
          for (size_t i = 0; i < m; ++i) a(i, j) = step(a(i, j), times(x[i], yj));
        }
      }
    } else {
      for (size_t i = 0; i < m; ++i) {
        const T xi = x[i];
        for (size_t j = 0; j < n; ++j) a(i, j) = step(a(i, j), times(xi, factor(conjugated_if(conj, y[j]))));
      }
    }
  });
}

// f(i, j) for every stored (i, j) of a triangle of order n, columns outer
// or rows outer, as the storage runs (each element is its own chain: the
// order is only the memory's).
template <class F>
void each_stored(size_t n, bool upper, bool rows_outer, F&& f) {
  for (size_t outer = 0; outer < n; ++outer) {
    // column `outer`'s rows, or row `outer`'s columns
    const bool from_start = upper != rows_outer;
    const size_t lo = from_start ? 0 : outer, hi = from_start ? outer + 1 : n;
    for (size_t inner = lo; inner < hi; ++inner) rows_outer ? f(outer, inner) : f(inner, outer);
  }
}

// The stored triangle of A = A + alpha·x·x^T (hermitian: x·x^H, alpha
// real) at a(i, j): each element one term, x(i)·x(j) (x(j) conjugated) as
// by_alpha_on_factor takes it, fl(x(i)·fl(alpha·x(j))) for alpha other than
// +-1; a hermitian diagonal keeps its real part, its imaginary part set to
// zero.
template <class T, class S, class At>
void symmetric_rank_one(size_t n, bool upper, At a, bool rows_outer, const Scalar<S>& alpha, ElementsOf<const T> x) {
  constexpr bool hermitian = is_complex<T>;
  if (alpha.kind == Scalar<S>::zero || n == 0) return;
  by_alpha_on_factor(alpha, [&](auto factor, auto step) {
    auto update = [&](size_t i, size_t j) {
      T& element = a(i, j);
      element = step(element, times(x[i], factor(conjugated_if(hermitian, x[j]))));
      if constexpr (hermitian) {
        if (i == j) element.im = 0;
      }
    };
    each_stored(n, upper, rows_outer, update);
  });
}

// The stored triangle of A = A + alpha·x·y^T + alpha·y·x^T (hermitian:
// alpha·x·y^H + conj(alpha)·y·x^H) at a(i, j): each element two terms,
// first x(i)·y(j) as by_alpha_on_factor takes it for alpha, then
// y(i)·x(j) for alpha (hermitian: conj(alpha)), y(j) and x(j) conjugated
// where hermitian, as the reference adds them (x(i)·fl(alpha·y(j)), then
// y(i)·fl(alpha·x(j)) for alpha other than +-1); a hermitian diagonal's
// imaginary part set to zero.
template <class T, class At>
void symmetric_rank_two(size_t n, bool upper, At a, bool rows_outer, const Scalar<T>& alpha, ElementsOf<const T> x,
                        ElementsOf<const T> y) {
  constexpr bool hermitian = is_complex<T>;
  if (alpha.kind == Scalar<T>::zero || n == 0) return;
  const Scalar<T> second(conjugated_if(hermitian, alpha.value));
  by_alpha_on_factor(alpha, [&](auto first_factor, auto first_step) {
    by_alpha_on_factor(second, [&](auto second_factor, auto second_step) {
      auto update = [&](size_t i, size_t j) {
        T& element = a(i, j);
        element = second_step(first_step(element, times(x[i], first_factor(conjugated_if(hermitian, y[j])))),
                              times(y[i], second_factor(conjugated_if(hermitian, x[j]))));
        if constexpr (hermitian) {
          if (i == j) element.im = 0;
        }
      };
      each_stored(n, upper, rows_outer, update);
    });
  });
}

}  // namespace level2
}  // namespace plainbits
