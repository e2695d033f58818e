#pragma once
// gemm's packing: blocks of A and B copied into the order the tile reads.
#include "vectors.h"

namespace {

// gemm, packing: Width lines of an operand (rows of A, columns of B), their
// values k0 .. k0 + depth - 1 of k, k-major, so that the tile reads one
// sequential stream: packed[k * Width + w] = element (w, k), where element
// (w, k) lies at base[w * line_stride + k * k_stride], for the first `lines`
// lines; the lines past them are computed, never stored. Where a line's
// values of k are contiguous (A's rows, a transposed B's columns), each
// square of lanes lines by lanes values of k is loaded line by line and
// transposed in registers, so that a vector store writes one k of lanes
// lines; where the lines are contiguous at each k (B's rows, a transposed A's
// columns), each k is a copy.
template <class Vec, std::size_t Width>
void pack(const element_of<Vec>* base, std::ptrdiff_t line_stride, std::ptrdiff_t k_stride, std::size_t lines,
          std::size_t depth, element_of<Vec>* packed) {
  using T = element_of<Vec>;
  constexpr std::size_t Lanes = lanes<Vec>;
  const auto at = [&](std::size_t w, std::size_t k) {
    return base + static_cast<std::ptrdiff_t>(w) * line_stride + static_cast<std::ptrdiff_t>(k) * k_stride;
  };
  if (k_stride == 1) {
    constexpr std::size_t Squared = Width - Width % Lanes;  // lines transposed a square at a time; the rest one by one
    const T* line[Width];
    for (std::size_t w = 0; w < Width; ++w)
      line[w] = at(w < lines ? w : lines - 1, 0);  // past the last: the last again
    const std::size_t whole = depth - depth % Lanes;
    for (std::size_t k = 0; k < whole; ++k) {
      for (std::size_t w = Squared; w < Width; ++w) packed[k * Width + w] = line[w][k];
    }
    for (std::size_t w0 = 0; w0 < Squared; w0 += Lanes) {
      for (std::size_t k = 0; k < whole; k += Lanes) {
        Vec square[Lanes];
#pragma GCC unroll 8
        for (std::size_t w = 0; w < Lanes; ++w) square[w] = load<Vec>(line[w0 + w] + k);
        transpose(square);
#pragma GCC unroll 8
        for (std::size_t c = 0; c < Lanes; ++c) store(packed + (k + c) * Width + w0, square[c]);
      }
    }
    for (std::size_t k = whole; k < depth; ++k) {
      for (std::size_t w = 0; w < Width; ++w) packed[k * Width + w] = line[w][k];
    }
    return;
  }
  if (line_stride == 1 && lines == Width && Width % Lanes == 0) {
    for (std::size_t k = 0; k < depth; ++k) {
      const T* from = at(0, k);
#pragma GCC unroll 8
      for (std::size_t w = 0; w < Width; w += Lanes) store(packed + k * Width + w, load<Vec>(from + w));
    }
    return;
  }
  for (std::size_t k = 0; k < depth; ++k) {
    for (std::size_t w = 0; w < Width; ++w) packed[k * Width + w] = w < lines ? *at(w, k) : T{};
  }
}

// gemm, packing A: rows i0 .. i0 + Rows - 1, from k0.
template <class Vec, std::size_t Rows>
void pack_rows(const StridedOf<element_of<Vec>>& A, std::size_t M, std::size_t k0, std::size_t depth, std::size_t i0,
               element_of<Vec>* packed) {
  pack<Vec, Rows>(A.address(i0, k0), A.row_stride, A.column_stride, M - i0 < Rows ? M - i0 : Rows, depth, packed);
}

// gemm, packing a block of A's rows, i0 .. i0 + rows - 1, into its panels.
// Where A's rows are contiguous at each k (a transposed A), k by k across
// every panel, so that each of A's rows is read once, in order, instead of
// one short run of each of `depth` rows per panel (a page or two apart each).
template <class Vec, std::size_t Rows>
void pack_row_block(const StridedOf<element_of<Vec>>& A, std::size_t M, std::size_t k0, std::size_t depth,
                    std::size_t i0, std::size_t rows, element_of<Vec>* panels) {
  using T = element_of<Vec>;
  if (A.row_stride != 1 || A.column_stride == 1) {
    for (std::size_t r0 = 0; r0 < rows; r0 += Rows) pack_rows<Vec, Rows>(A, M, k0, depth, i0 + r0, panels + r0 * depth);
    return;
  }
  constexpr std::size_t Lanes = lanes<Vec>;
  const std::size_t whole = rows - rows % Rows;
  for (std::size_t k = 0; k < depth; ++k) {
    const T* from = A.address(i0, k0 + k);
    for (std::size_t r0 = 0; r0 < whole; r0 += Rows) {
      T* to = panels + r0 * depth + k * Rows;
      if constexpr (Rows % Lanes == 0) {
#pragma GCC unroll 8
        for (std::size_t r = 0; r < Rows; r += Lanes) store(to + r, load<Vec>(from + r0 + r));
      } else {
        for (std::size_t r = 0; r < Rows; ++r) to[r] = from[r0 + r];
      }
    }
  }
  if (whole < rows) pack_rows<Vec, Rows>(A, M, k0, depth, i0 + whole, panels + whole * depth);
}

// gemm, packing B: columns j0 .. j0 + Columns - 1, from k0.
template <class Vec, std::size_t Columns>
void pack_columns(const StridedOf<element_of<Vec>>& B, std::size_t N, std::size_t k0, std::size_t depth, std::size_t j0,
                  element_of<Vec>* packed) {
  pack<Vec, Columns>(B.address(k0, j0), B.column_stride, B.row_stride, N - j0 < Columns ? N - j0 : Columns, depth,
                     packed);
}

}  // namespace
