#pragma once
// trmv and trsv, with their band (tbmv, tbsv) and packed (tpmv, tpsv) forms,
// over the element types. Every form is computed on the matrix as stored
// column-major, S (a row-major call's matrix is the column-major S = A^T,
// its other triangle, with N and T exchanged and C a conjugated S without
// a transpose), so that a row-major call has the column-major call's bits.
//
// The chains, with op(A) the matrix the call multiplies or solves with:
//   - trmv: x(i) starts from the diagonal's term fl(op(A)(i,i) * x(i)) (x(i)
//     for a unit diagonal) and adds fl(op(A)(i,k) * x(k)) moving outward
//     from the diagonal: k = i + 1, i + 2, ... where op(A) is upper, k = i -
//     1, i - 2, ... where it is lower.
//   - trsv: x(i) starts from x(i), subtracts fl(op(A)(i,k) * x(k)) in the
//     order of substitution (ascending k < i where op(A) is lower,
//     descending k > i where it is upper), then is divided once by
//     op(A)(i,i) (not for a unit diagonal).
// Without a transpose of S the loops sweep its columns, the inner loop
// down a column across independent elements of x, a block of columns at a
// time (each x(i) loaded and stored once for the block's terms, in their
// order); with one, each x(i) is one chain down S's column i, a block of
// chains side by side over the terms they share. Both are the reference
// BLAS's loops, each term in the chain's order.
#include <cstddef>
#include <cstdint>

#include "elements.h"

namespace plainbits::triangular {

using Index = std::ptrdiff_t;

// The three storages of a triangle of an n x n S: element (i, j), for rows
// first(j) .. last(j) of column j, at data + offset(j) + i.
template <class T>
struct Full {  // lda >= n, the other triangle never read
  const T* data;
  Index lda, n;
  bool upper;
  Index offset(Index j) const { return j * lda; }
  Index first(Index j) const { return upper ? 0 : j; }
  Index last(Index j) const { return upper ? j : n - 1; }
};
template <class T>
struct Band {  // the diagonal and k bands beside it, a column's in one of lda >= k + 1 rows
  const T* data;
  Index lda, n, k;
  bool upper;
  // Upper: S(i, j) in row k + i - j of the column; lower: in row i - j.
  Index offset(Index j) const { return upper ? j * (lda - 1) + k : j * (lda - 1); }
  Index first(Index j) const { return upper ? (j > k ? j - k : 0) : j; }
  Index last(Index j) const { return upper ? j : (n - 1 - j > k ? j + k : n - 1); }
};
template <class T>
struct Packed {  // the triangle's columns one after the other
  const T* data;
  Index n;
  bool upper;
  // Upper: column j's j + 1 elements after j (j + 1) / 2; lower: column j's
  // n - j after those of the columns before it, from its diagonal.
  Index offset(Index j) const { return upper ? j * (j + 1) / 2 : j * n - j * (j + 1) / 2; }
  Index first(Index j) const { return upper ? 0 : j; }
  Index last(Index j) const { return upper ? j : n - 1; }
};

// A vector's element i: contiguous, or `inc` apart from element 0.
template <class T>
struct Contiguous {
  T* first;
  T& operator[](Index i) const { return first[i]; }
};
template <class T>
struct Stepped {
  T* first;
  Index inc;
  T& operator[](Index i) const { return first[i * inc]; }
};

// What a call asks of S.
struct Form {
  bool transposed;  // op(A) = S^T (or S^H): each x(i) a chain down column i
  bool conjugate;   // S's elements conjugated
  bool unit;        // the diagonal taken as ones, never read
};

template <bool Conjugate, class T>
T element(const T* at) {
  if constexpr (Conjugate) {
    return conjugated(*at);
  } else {
    return *at;
  }
}

// S, or S with its rows and columns reversed (element (i, j) of the view is
// S(n - 1 - i, n - 1 - j), the other triangle), so that each loop below is
// written for one triangle: the reversed view's chains in the reversed x
// are the other triangle's in their own order (k ascending from i becomes
// k descending from n - 1 - i).
template <class Storage>
struct View {
  const Storage& s;
  bool reversed;
  Index n() const { return s.n; }
  bool upper() const { return s.upper != reversed; }
  // Element (i, j) at data[origin(j) + direction() * i], for rows first(j) .. last(j).
  Index origin(Index j) const { return reversed ? s.offset(s.n - 1 - j) + (s.n - 1) : s.offset(j); }
  Index direction() const { return reversed ? -1 : 1; }
  Index first(Index j) const { return reversed ? s.n - 1 - s.last(s.n - 1 - j) : s.first(j); }
  Index last(Index j) const { return reversed ? s.n - 1 - s.first(s.n - 1 - j) : s.last(j); }
};
template <class X>
struct Reversed {
  X x;
  Index n;
  auto& operator[](Index i) const { return x[n - 1 - i]; }
};

// Columns a block in the sweeps, chains a block in the dot forms.
constexpr Index together = 4;

// trmv without a transpose on an upper view: column j adds fl(S(i,j) x(j))
// to the x(i) above it, after their own columns' terms, and x(j) then
// starts from its diagonal's term, columns left to right. A block of
// columns at a time: the rows above the block that only its first columns
// reach (a band's), those all of them reach (their four terms in column
// order), then the block's own triangle, column after column; every x(j)
// the block multiplies taken before it.
template <bool Conjugate, class T, class View, class X>
void sweep_products(const View& v, bool unit, X x) {
  const Index n = v.n(), d = v.direction();
  const auto a = [&](Index i, Index j) { return element<Conjugate>(v.s.data + v.origin(j) + d * i); };
  const auto column = [&](Index j, T t, Index from, Index to) {  // rows from .. to - 1
    const T* at = v.s.data + v.origin(j);
    for (Index i = from; i < to; ++i) x[i] = plus(x[i], times(element<Conjugate>(at + d * i), t));
  };
  Index j = 0;
  for (; j + together <= n; j += together) {
    T t[together];
    for (Index b = 0; b < together; ++b) t[b] = x[j + b];
    const Index shared = v.first(j + together - 1);  // rows shared .. j - 1 in every column of the block
    for (Index b = 0; b < together; ++b) column(j + b, t[b], v.first(j + b), shared < j ? shared : j);
    const T* columns[together];
    for (Index b = 0; b < together; ++b) columns[b] = v.s.data + v.origin(j + b);
    for (Index i = shared; i < j; ++i) {
      T sum = x[i];
      for (Index b = 0; b < together; ++b) sum = plus(sum, times(element<Conjugate>(columns[b] + d * i), t[b]));
      x[i] = sum;
    }
    for (Index b = 0; b < together; ++b) {
      const Index c = j + b;
      column(c, t[b], v.first(c) > j ? v.first(c) : j, c);
      if (!unit) x[c] = times(a(c, c), t[b]);
    }
  }
  for (; j < n; ++j) {
    const T t = x[j];
    column(j, t, v.first(j), j);
    if (!unit) x[j] = times(a(j, j), t);
  }
}

// trsv without a transpose on a lower view (forward substitution): x(j),
// every column before it having subtracted its term, is divided by S(j,j),
// and column j subtracts fl(S(i,j) x(j)) from the x(i) below it, columns
// left to right. A block of columns at a time: the block's own triangle,
// column after column, then the rows below it that all its columns reach
// (their four terms in column order), then those only its last columns
// reach (a band's).
template <bool Conjugate, class T, class View, class X>
void sweep_solve(const View& v, bool unit, X x) {
  const Index n = v.n(), d = v.direction();
  const auto a = [&](Index i, Index j) { return element<Conjugate>(v.s.data + v.origin(j) + d * i); };
  const auto column = [&](Index j, T t, Index from, Index to) {  // rows from .. to - 1
    const T* at = v.s.data + v.origin(j);
    for (Index i = from; i < to; ++i) x[i] = minus(x[i], times(element<Conjugate>(at + d * i), t));
  };
  const auto solved = [&](Index j) {
    if (!unit) x[j] = quotient(x[j], a(j, j));
    return x[j];
  };
  Index j = 0;
  for (; j + together <= n; j += together) {
    const Index end = j + together;  // the block's columns j .. end - 1
    T t[together];
    for (Index b = 0; b < together; ++b) {
      const Index c = j + b;
      t[b] = solved(c);
      column(c, t[b], c + 1, v.last(c) < end ? v.last(c) + 1 : end);
    }
    const Index shared = v.last(j);  // rows end .. shared in every column of the block
    const T* columns[together];
    for (Index b = 0; b < together; ++b) columns[b] = v.s.data + v.origin(j + b);
    for (Index i = end; i <= shared; ++i) {
      T sum = x[i];
      for (Index b = 0; b < together; ++b) sum = minus(sum, times(element<Conjugate>(columns[b] + d * i), t[b]));
      x[i] = sum;
    }
    for (Index b = 0; b < together; ++b) column(j + b, t[b], (shared < end ? end : shared + 1), v.last(j + b) + 1);
  }
  for (; j < n; ++j) {
    const T t = solved(j);
    column(j, t, j + 1, v.last(j) + 1);
  }
}

// trmv's transposed form on an upper view (op(A) lower): x(i) = S(i,i) x(i)
// + S(i-1,i) x(i-1) + ... down column i to its first row, every x(k) as it
// was, so the x(i) are computed from the last down, a block of chains at a
// time: each chain's terms within the block, then the terms all of them
// have (rows below the block, to the first row of the block's first
// column), then each one's own rows further down (a band's).
template <bool Conjugate, class T, class View, class X>
void dot_products(const View& v, bool unit, X x) {
  const Index n = v.n(), d = v.direction();
  const auto a = [&](Index k, Index j) { return element<Conjugate>(v.s.data + v.origin(j) + d * k); };
  const auto start = [&](Index i) { return unit ? x[i] : times(a(i, i), x[i]); };
  Index i = n - 1;
  for (; i + 1 >= together; i -= together) {
    const Index last = i - (together - 1);  // the block's x(i) .. x(last)
    T sums[together];
    for (Index b = 0; b < together; ++b) {
      const Index c = i - b, to = v.first(c) > last ? v.first(c) : last;
      sums[b] = start(c);
      for (Index k = c - 1; k >= to; --k) sums[b] = plus(sums[b], times(a(k, c), x[k]));
    }
    const Index shared = v.first(i);  // rows shared .. last - 1 in every column of the block
    const T* columns[together];
    for (Index b = 0; b < together; ++b) columns[b] = v.s.data + v.origin(i - b);
    for (Index k = last - 1; k >= shared; --k) {
      const T xk = x[k];
      for (Index b = 0; b < together; ++b) sums[b] = plus(sums[b], times(element<Conjugate>(columns[b] + d * k), xk));
    }
    for (Index b = 0; b < together; ++b) {
      const Index c = i - b;
      for (Index k = (shared < last ? shared : last) - 1; k >= v.first(c); --k) {
        sums[b] = plus(sums[b], times(a(k, c), x[k]));
      }
    }
    for (Index b = 0; b < together; ++b) x[i - b] = sums[b];
  }
  for (; i >= 0; --i) {
    T sum = start(i);
    for (Index k = i - 1; k >= v.first(i); --k) sum = plus(sum, times(a(k, i), x[k]));
    x[i] = sum;
  }
}

// trsv's transposed form on an upper view (op(A) lower, forward
// substitution): x(i) = (x(i) - S(first,i) x(first) - ... - S(i-1,i)
// x(i-1)) / S(i,i), the x(k) already solved, so the x(i) are solved from
// the first up, a block of chains at a time: each chain's own rows above
// those all of them have (a band's), the rows they share (to the block's
// first x), then each one's rows within the block, the block's x solved
// one after the other.
template <bool Conjugate, class T, class View, class X>
void dot_solve(const View& v, bool unit, X x) {
  const Index n = v.n(), d = v.direction();
  const auto a = [&](Index k, Index j) { return element<Conjugate>(v.s.data + v.origin(j) + d * k); };
  const auto finish = [&](Index i, T sum) { x[i] = unit ? sum : quotient(sum, a(i, i)); };
  Index i = 0;
  for (; i + together <= n; i += together) {
    const Index last = i + together - 1;  // the block's x(i) .. x(last)
    const Index shared = v.first(last);   // rows shared .. i - 1 in every column of the block
    T sums[together];
    for (Index b = 0; b < together; ++b) {
      const Index c = i + b, to = shared < i ? shared : i;
      sums[b] = x[c];
      for (Index k = v.first(c); k < to; ++k) sums[b] = minus(sums[b], times(a(k, c), x[k]));
    }
    const T* columns[together];
    for (Index b = 0; b < together; ++b) columns[b] = v.s.data + v.origin(i + b);
    for (Index k = shared; k < i; ++k) {
      const T xk = x[k];
      for (Index b = 0; b < together; ++b) sums[b] = minus(sums[b], times(element<Conjugate>(columns[b] + d * k), xk));
    }
    for (Index b = 0; b < together; ++b) {
      const Index c = i + b;
      for (Index k = v.first(c) > i ? v.first(c) : i; k < c; ++k) sums[b] = minus(sums[b], times(a(k, c), x[k]));
      finish(c, sums[b]);
    }
  }
  for (; i < n; ++i) {
    T sum = x[i];
    for (Index k = v.first(i); k < i; ++k) sum = minus(sum, times(a(k, i), x[k]));
    finish(i, sum);
  }
}

// A loop on the view of S that its triangle needs (`upper` or not), x
// reversed with it.
template <class Storage, class X, class Loop>
void on_view(const Storage& s, bool upper, X x, Loop loop) {
  if (s.upper == upper) return loop(View<Storage>{s, false}, x);
  loop(View<Storage>{s, true}, Reversed<X>{x, s.n});
}

// x := op(A) x: the sweep on an upper view without a transpose of S, the
// dot form on one with it.
template <bool Conjugate, class T, class Storage, class X>
void multiply(const Storage& s, bool transposed, bool unit, X x) {
  on_view(s, true, x, [&](const auto& v, auto xs) {
    transposed ? dot_products<Conjugate, T>(v, unit, xs) : sweep_products<Conjugate, T>(v, unit, xs);
  });
}

// x := op(A)^-1 x: the sweep on a lower view without a transpose of S, the
// dot form on an upper one with it.
template <bool Conjugate, class T, class Storage, class X>
void solve(const Storage& s, bool transposed, bool unit, X x) {
  on_view(s, transposed, x, [&](const auto& v, auto xs) {
    transposed ? dot_solve<Conjugate, T>(v, unit, xs) : sweep_solve<Conjugate, T>(v, unit, xs);
  });
}

// The routine (multiply or solve) on S for the form, x contiguous where its
// increment is 1 and in BLAS's order otherwise (element 0 at the far end
// for a negative increment).
template <bool Solve, class T, class Storage>
void run(const Storage& s, const Form& form, T* x, std::int64_t incx) {
  const auto go = [&](auto xs) {
    const bool conjugate = is_complex<T> && form.conjugate;
    if constexpr (Solve) {
      conjugate ? solve<true, T>(s, form.transposed, form.unit, xs)
                : solve<false, T>(s, form.transposed, form.unit, xs);
    } else {
      conjugate ? multiply<true, T>(s, form.transposed, form.unit, xs)
                : multiply<false, T>(s, form.transposed, form.unit, xs);
    }
  };
  if (incx == 1) return go(Contiguous<T>{x});
  const Index inc = static_cast<Index>(incx);
  go(Stepped<T>{inc < 0 ? x + (s.n - 1) * -inc : x, inc});
}

}  // namespace plainbits::triangular
