#pragma once
// The Level 3 routines over the element type T (float, double and their
// complex pairs), each output element one chain of the contract:
//   - products (gemm, symm, hemm, syrk, herk, syr2k, her2k): c(i, j) from
//     its start value, then per l ascending each term alpha·(a(i, l)·b(l, j));
//   - triangular (trmm, trsm): in place, each column (left side) or row
//     (right side) of B a vector of its own, the operand scaled by alpha
//     first.
// A matrix is read through a view of element (i, j) at data[i·rs + j·cs],
// so that every layout, transpose, side and uplo is the same computation on
// another view. The product of two elements is the same bits either way
// round (IEEE multiplication and addition commute), so a row-major product
// runs as the column-major product of the transposes, its innermost loop
// down the contiguous columns of C.
#include <cstddef>
#include <cstdint>

#include "chain.h"
#include "elements.h"
#include "plainbits/plainbits.h"

namespace plainbits {
namespace level3 {

using Index = std::int64_t;

// A matrix read: element (i, j) at data[i·rs + j·cs], conjugated where
// `conj` says so.
template <class T>
struct View {
  const T* data;
  std::ptrdiff_t rs, cs;
  bool conj;
  T operator()(Index i, Index j) const { return conjugated_if(conj, data[i * rs + j * cs]); }
};

// The transpose, and the conjugate transpose, of a view.
template <class T>
View<T> transposed(const View<T>& v) {
  return {v.data, v.cs, v.rs, v.conj};
}
template <class T>
View<T> adjoint(const View<T>& v) {
  return {v.data, v.cs, v.rs, !v.conj};
}

// A matrix as its stored form holds it: row-major or column-major, `ld`
// apart.
template <class T>
View<T> stored(const T* data, Index ld, bool row_major) {
  const auto stride = static_cast<std::ptrdiff_t>(ld);
  return row_major ? View<T>{data, stride, 1, false} : View<T>{data, 1, stride, false};
}

// op(A) of a stored matrix: A, A^T or A^H (A^T for real elements).
template <class T>
View<T> op(const View<T>& a, int trans) {
  if (trans == PLAINBITS_NO_TRANS) return a;
  return trans == PLAINBITS_CONJ_TRANS && is_complex<T> ? adjoint(a) : transposed(a);
}

// A symmetric or hermitian matrix from its stored triangle (upper: i <= j):
// the other triangle its transpose (hermitian: conjugate transpose), a
// hermitian diagonal's imaginary part taken as zero, as the reference BLAS
// does. Only the stored triangle is read.
template <class T>
struct SymmetricView {
  const T* data;
  std::ptrdiff_t rs, cs;
  bool upper, hermitian;
  T operator()(Index i, Index j) const {
    if (i == j && hermitian) {
      T d = data[i * rs + i * cs];
      if constexpr (is_complex<T>) d.im = 0;
      return d;
    }
    const bool in_stored = upper ? i <= j : i >= j;
    if (in_stored) return data[i * rs + j * cs];
    return conjugated_if(hermitian, data[j * rs + i * cs]);
  }
};
template <class T>
SymmetricView<T> transposed(const SymmetricView<T>& v) {
  return {v.data, v.cs, v.rs, !v.upper, v.hermitian};
}

// C's elements, written.
template <class T>
struct Out {
  T* data;
  std::ptrdiff_t rs, cs;
  T& operator()(Index i, Index j) const { return data[i * rs + j * cs]; }
};
template <class T>
Out<T> transposed(const Out<T>& c) {
  return {c.data, c.cs, c.rs};
}

// One term of a chain: alpha·(a(i, l)·b(l, j)).
template <class S, class A, class B>
struct Term {
  Scalar<S> alpha;
  A a;
  B b;
};
template <class S, class A, class B>
Term<S, A, B> term(S alpha, const A& a, const B& b) {
  return {Scalar<S>(alpha), a, b};
}
// The same term of the transposed product: b^T(j, l)·a^T(l, i), the same
// bits as a(i, l)·b(l, j).
template <class S, class A, class B>
auto transposed(const Term<S, A, B>& t) {
  return Term<S, decltype(transposed(t.b)), decltype(transposed(t.a))>{t.alpha, transposed(t.b), transposed(t.a)};
}

// Which elements of C a product writes: all, or a triangle.
enum class Written { all, upper, lower };
inline Written transposed(Written w) {
  return w == Written::all ? w : w == Written::upper ? Written::lower : Written::upper;
}

// The chains of C (m x n, the elements asked for): c(i, j) from its start value
// (beta), then for l = 0 .. k - 1 each term in turn. Column by column, the
// terms of one l down the column together (the innermost loop across
// independent elements). A hermitian C's diagonal keeps imaginary part zero.
template <class T, class R, class... Terms>
void chains(const Out<T>& c, Index m, Index n, Index k, Written written, const Scalar<R>& beta, bool hermitian,
            const Terms&... terms) {
  for (Index j = 0; j < n; ++j) {
    const Index first = written == Written::lower ? j : 0, end = written == Written::upper ? j + 1 : m;
    for (Index i = first; i < end; ++i) c(i, j) = start_value(beta, c(i, j));
    for (Index l = 0; l < k; ++l) {
      const auto add = [&](const auto& t) {
        const T b = t.b(l, j);
        for (Index i = first; i < end; ++i) c(i, j) = with_term(c(i, j), t.alpha, times(t.a(i, l), b));
      };
      (add(terms), ...);
    }
    if constexpr (is_complex<T>) {
      if (hermitian && written != Written::all) c(j, j).im = 0;
    }
  }
}

// The same chains, run down C's contiguous columns: a C whose rows are
// contiguous is taken as the transposed product.
template <class T, class R, class... Terms>
void products(const Out<T>& c, Index m, Index n, Index k, Written written, const Scalar<R>& beta, bool hermitian,
              const Terms&... terms) {
  if (c.rs != 1 && c.cs == 1) {
    chains(transposed(c), n, m, k, transposed(written), beta, hermitian, transposed(terms)...);
  } else {
    chains(c, m, n, k, written, beta, hermitian, terms...);
  }
}

// Triangular routines: `count` vectors of B, each of m elements, element e
// of vector v at b[e·es + v·vs]; M (m x m, triangular: upper or lower as
// `upper` says, its unit diagonal not read where `unit`) the matrix applied
// to each vector.
template <class T>
struct Vectors {
  T* b;
  std::ptrdiff_t es, vs;
  Index m, count;
  T& operator()(Index e, Index v) const { return b[e * es + v * vs]; }
};

// x := fl(alpha·x) for every element; alpha = 0 writes zeros, reading nothing.
template <class T>
void scale_first(const Vectors<T>& x, T alpha) {
  if (is_one(alpha)) return;
  const bool zero = is_zero(alpha);
  const bool by_element = x.vs == 1 && x.es != 1;  // the contiguous index innermost
  const Index outer = by_element ? x.m : x.count, inner = by_element ? x.count : x.m;
  for (Index o = 0; o < outer; ++o) {
    for (Index i = 0; i < inner; ++i) {
      T& b = by_element ? x(o, i) : x(i, o);
      b = zero ? T{} : times(alpha, b);
    }
  }
}

// Applies `step(k, v)` to every vector, for k in the order given (first,
// then first + by, ... m steps), the vectors' contiguous index innermost.
template <class T, class Step>
void each_step(const Vectors<T>& x, Index first, Index by, const Step& step) {
  if (x.vs == 1 && x.es != 1) {
    for (Index s = 0, k = first; s < x.m; ++s, k += by) step(k, 0, x.count);
  } else {
    for (Index v = 0; v < x.count; ++v) {
      for (Index s = 0, k = first; s < x.m; ++s, k += by) step(k, v, v + 1);
    }
  }
}

// x := M·x in place (M upper or lower). Element e's chain: the diagonal's
// term fl(M(e, e)·x(e)) (x(e) itself for a unit diagonal), then
// fl(M(e, k)·x(k)) for k moving away from the diagonal (upper: ascending;
// lower: descending), every x(k) as it was before the call.
template <class T, class A>
void multiply(const Vectors<T>& x, const A& M, bool upper, bool unit) {
  const Index m = x.m;
  // Upper: k ascending; each x(k) adds its terms to the x(e), e < k, before
  // it is overwritten. Lower: k descending, into the x(e), e > k.
  each_step(x, upper ? 0 : m - 1, upper ? 1 : -1, [&](Index k, Index v0, Index v1) {
    const Index e0 = upper ? 0 : k + 1, e1 = upper ? k : m;
    for (Index e = e0; e < e1; ++e) {
      const T a = M(e, k);
      for (Index v = v0; v < v1; ++v) x(e, v) = plus(x(e, v), times(a, x(k, v)));
    }
    if (!unit) {
      const T d = M(k, k);
      for (Index v = v0; v < v1; ++v) x(k, v) = times(d, x(k, v));
    }
  });
}

// x := M^-1·x in place, by substitution (upper: backward, k descending;
// lower: forward, k ascending). Element e's chain: x(e), then −fl(M(e,
// k)·x(k)) for each solved k in the order of substitution, then divided by
// M(e, e) (not for a unit diagonal).
template <class T, class A>
void solve(const Vectors<T>& x, const A& M, bool upper, bool unit) {
  const Index m = x.m;
  each_step(x, upper ? m - 1 : 0, upper ? -1 : 1, [&](Index k, Index v0, Index v1) {
    if (!unit) {
      const T d = M(k, k);
      for (Index v = v0; v < v1; ++v) x(k, v) = quotient(x(k, v), d);
    }
    const Index e0 = upper ? 0 : k + 1, e1 = upper ? k : m;
    for (Index e = e0; e < e1; ++e) {
      const T a = M(e, k);
      for (Index v = v0; v < v1; ++v) x(e, v) = minus(x(e, v), times(a, x(k, v)));
    }
  });
}

// trmm and trsm: B := alpha·op(A)·B, B·op(A) (multiply) or alpha·op(A)^-1·B,
// alpha·B·op(A)^-1 (solve), B m x n as `b` views it, A the stored triangle.
// The right side is the left side's computation on the transposes: B's rows
// the vectors, op(A)^T the matrix.
template <class T>
void triangular(bool solving, bool left, bool upper_stored, int trans, bool unit, Index m, Index n, T alpha,
                const View<T>& a, T* b, std::ptrdiff_t b_rs, std::ptrdiff_t b_cs) {
  const Vectors<T> x = left ? Vectors<T>{b, b_rs, b_cs, m, n} : Vectors<T>{b, b_cs, b_rs, n, m};
  scale_first(x, alpha);
  if (is_zero(alpha)) return;
  const View<T> opa = op(a, trans);
  const bool op_upper = upper_stored == (trans == PLAINBITS_NO_TRANS);
  const View<T> M = left ? opa : transposed(opa);
  const bool upper = left ? op_upper : !op_upper;
  if (solving) {
    solve(x, M, upper, unit);
  } else {
    multiply(x, M, upper, unit);
  }
}

}  // namespace level3
}  // namespace plainbits
