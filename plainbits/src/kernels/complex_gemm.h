#pragma once
// gemm of complex elements (cgemm, zgemm): planar packing, the register
// tile and the macro-kernel, in vectors of the real parts.
//
// A packed panel holds, per k, its lines' real parts, then their imaginary
// parts (conjugated where the operand is: exact, the sign flipped), so that
// a tile keeps two sums a vector of C: the real parts of lanes columns and
// their imaginary parts. Each term is the contract's product, part by part:
// re = fl(fl(ar·br) − fl(ai·bi)), im = fl(fl(ar·bi) + fl(ai·br)), then
// added to (or subtracted from) the sum's parts, or first multiplied by
// alpha as a complex product; a lane holds one element of C, never part of
// a sum, so every element's chain is the plain loop's.
#include "tile.h"
#include "vectors.h"

namespace {

using plainbits::Complex;

// Complex gemm, packing: Width lines of an operand (rows of A, columns of
// B), k0 .. k0 + depth - 1, planar and k-major: packed[k * 2 * Width + w] =
// the real part of element (w, k), packed[k * 2 * Width + Width + w] its
// imaginary part (negated where `conj`), element (w, k) at base[w *
// line_stride + k * k_stride], for the first `lines` lines; the lines past
// them are zeros, computed, never stored.
template <class R, std::size_t Width, bool Conj>
void pack_planar(const Complex<R>* base, std::ptrdiff_t line_stride, std::ptrdiff_t k_stride, std::size_t lines,
                 std::size_t depth, R* packed) {
  const Complex<R>* line[Width];
  for (std::size_t w = 0; w < Width; ++w) line[w] = base + static_cast<std::ptrdiff_t>(w < lines ? w : 0) * line_stride;
  if (lines == Width) {
    for (std::size_t k = 0; k < depth; ++k) {
      R* to = packed + k * 2 * Width;
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(k) * k_stride;
#pragma GCC unroll 8
      for (std::size_t w = 0; w < Width; ++w) {
        const Complex<R> e = line[w][at];
        to[w] = e.re;
        to[Width + w] = Conj ? -e.im : e.im;
      }
    }
    return;
  }
  for (std::size_t k = 0; k < depth; ++k) {
    R* to = packed + k * 2 * Width;
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(k) * k_stride;
    for (std::size_t w = 0; w < Width; ++w) {
      const Complex<R> e = w < lines ? line[w][at] : Complex<R>{};
      to[w] = e.re;
      to[Width + w] = Conj ? -e.im : e.im;
    }
  }
}

template <class R, std::size_t Width>
void pack_planar(const Complex<R>* base, std::ptrdiff_t line_stride, std::ptrdiff_t k_stride, std::size_t lines,
                 std::size_t depth, bool conj, R* packed) {
  if (conj) {
    pack_planar<R, Width, true>(base, line_stride, k_stride, lines, depth, packed);
  } else {
    pack_planar<R, Width, false>(base, line_stride, k_stride, lines, depth, packed);
  }
}

// Complex gemm, packing a block of A's rows, i0 .. i0 + rows - 1, from k0,
// into panels of Rows rows (Rows * depth elements each).
template <class Vec, std::size_t Rows>
void complex_pack_row_block(const StridedOf<Complex<element_of<Vec>>>& A, std::size_t M, std::size_t k0,
                            std::size_t depth, std::size_t i0, std::size_t rows, Complex<element_of<Vec>>* panels) {
  using R = element_of<Vec>;
  (void)M;
  for (std::size_t r0 = 0; r0 < rows; r0 += Rows) {
    pack_planar<R, Rows>(A.address(i0 + r0, k0), A.row_stride, A.column_stride, rows - r0 < Rows ? rows - r0 : Rows,
                         depth, A.conj, reinterpret_cast<R*>(panels + r0 * depth));
  }
}

// Complex gemm, the register tile: Rows x (Vectors * lanes) elements of C,
// their real and imaginary parts in registers of their own, each started at
// +0.0 (`first`) or resumed from C, carried on over `depth` values of k from
// a planar panel of A (`a`) and one of B (`b`); the first `rows` x
// `columns` of them loaded and stored. The terms as Taken says; scaled ones
// take more registers, so they run a part of the rows at a time (First,
// Count), each part reading the packed B again from L1.
// placement of complex_tile: aligned
template <class Vec, std::size_t Rows, std::size_t Vectors, plainbits::Terms Taken, std::size_t First = 0,
          std::size_t Count = Rows>
__attribute__((noinline, flatten)) void complex_tile(const element_of<Vec>* a, const element_of<Vec>* b, std::size_t depth,
                                            Complex<element_of<Vec>>* C, std::size_t ldc, std::size_t tile_rows,
                                            std::size_t columns, bool first, Complex<element_of<Vec>> alpha) {
  using R = element_of<Vec>;
  constexpr std::size_t Lanes = lanes<Vec>, Columns = Vectors * Lanes;
  if (tile_rows <= First) return;
  const std::size_t rows = tile_rows - First < Count ? tile_rows - First : Count;
  C += First * ldc;
  a += First;
  Vec re[Count][Vectors], im[Count][Vectors];
  if (first) {
    unrolled<Count>([&](std::size_t r) {
      unrolled<Vectors>([&](std::size_t v) { re[r][v] = Vec{}, im[r][v] = Vec{}; });
    });
  } else {
    for (std::size_t r = 0; r < Count; ++r) {
      R in_re[Columns] = {}, in_im[Columns] = {};
      for (std::size_t c = 0; r < rows && c < columns; ++c) in_re[c] = C[r * ldc + c].re, in_im[c] = C[r * ldc + c].im;
      for (std::size_t v = 0; v < Vectors; ++v) {
        re[r][v] = load<Vec>(in_re + v * Lanes);
        im[r][v] = load<Vec>(in_im + v * Lanes);
      }
    }
  }
  const Vec scale_re = splat<Vec>(alpha.re), scale_im = splat<Vec>(alpha.im);
  (void)scale_re, (void)scale_im;
  // A step of k a turn: unrolled four (or two, or eight) a turn, zgemm NN
  // of 1000 took 0.196 s where this takes 0.187 on the Zen 3 guest; a
  // prefetch of the next panel of A, as the real tile's, made it 0.193.
#pragma GCC unroll 1
  for (std::size_t k = 0; k < depth; ++k) {
    const R* ak = a + k * 2 * Rows;
    const R* bk = b + k * 2 * Columns;
    Vec br[Vectors], bi[Vectors];
    unrolled<Vectors>([&](std::size_t v) {
      br[v] = load<Vec>(bk + v * Lanes);
      bi[v] = load<Vec>(bk + Columns + v * Lanes);
    });
    unrolled<Count>([&](std::size_t r) {
      const Vec ar = splat<Vec>(ak[r]), ai = splat<Vec>(ak[Rows + r]);
      unrolled<Vectors>([&](std::size_t v) {
        const Vec p_re = ar * br[v] - ai * bi[v];
        const Vec p_im = ar * bi[v] + ai * br[v];
        if constexpr (Taken == plainbits::Terms::added) {
          re[r][v] = re[r][v] + p_re;
          im[r][v] = im[r][v] + p_im;
        } else if constexpr (Taken == plainbits::Terms::subtracted) {
          re[r][v] = re[r][v] - p_re;
          im[r][v] = im[r][v] - p_im;
        } else {
          re[r][v] = re[r][v] + (scale_re * p_re - scale_im * p_im);
          im[r][v] = im[r][v] + (scale_re * p_im + scale_im * p_re);
        }
      });
    });
  }
  for (std::size_t r = 0; r < rows; ++r) {
    R out_re[Columns], out_im[Columns];
    for (std::size_t v = 0; v < Vectors; ++v) {
      store(out_re + v * Lanes, re[r][v]);
      store(out_im + v * Lanes, im[r][v]);
    }
    for (std::size_t c = 0; c < columns; ++c) C[r * ldc + c] = Complex<R>{out_re[c], out_im[c]};
  }
}

// The tile for the terms asked: the scaled one in two halves of its rows.
template <class Vec, std::size_t Rows, std::size_t Vectors>
void complex_tile_of(plainbits::Terms terms, const element_of<Vec>* a, const element_of<Vec>* b, std::size_t depth,
                     Complex<element_of<Vec>>* C, std::size_t ldc, std::size_t rows, std::size_t columns, bool first,
                     Complex<element_of<Vec>> alpha) {
  using plainbits::Terms;
  if (terms == Terms::added) {
    complex_tile<Vec, Rows, Vectors, Terms::added>(a, b, depth, C, ldc, rows, columns, first, alpha);
  } else if (terms == Terms::subtracted) {
    complex_tile<Vec, Rows, Vectors, Terms::subtracted>(a, b, depth, C, ldc, rows, columns, first, alpha);
  } else if constexpr (Rows > 1) {
    constexpr std::size_t Half = (Rows + 1) / 2;
    complex_tile<Vec, Rows, Vectors, Terms::scaled, 0, Half>(a, b, depth, C, ldc, rows, columns, first, alpha);
    complex_tile<Vec, Rows, Vectors, Terms::scaled, Half, Rows - Half>(a, b, depth, C, ldc, rows, columns, first,
                                                                      alpha);
  } else {
    complex_tile<Vec, Rows, Vectors, Terms::scaled>(a, b, depth, C, ldc, rows, columns, first, alpha);
  }
}

// Complex gemm, one block of k of one block of A's rows, as block_product
// (macro.h) does for real elements: the columns j_first .. j_last - 1 in
// blocks of about column_block, each packed planar into b_panels, then
// every tile of the block's rows carried on, panel of A after panel of A.
template <class Vec, std::size_t Rows, std::size_t Vectors>
void complex_block_product(const Complex<element_of<Vec>>* a_panels, std::size_t block_rows,
                           const StridedOf<Complex<element_of<Vec>>>& B, std::size_t N, std::size_t k0,
                           std::size_t depth, Complex<element_of<Vec>>* C, std::size_t ldc, std::size_t j_first,
                           std::size_t j_last, std::size_t column_block, Complex<element_of<Vec>>* b_panels,
                           bool first, plainbits::Terms terms, Complex<element_of<Vec>> alpha) {
  using R = element_of<Vec>;
  constexpr std::size_t Columns = Vectors * lanes<Vec>;
  const std::size_t tiles = (j_last - j_first + Columns - 1) / Columns;
  const std::size_t rounded = (tiles * Columns + column_block / 2) / column_block;
  const std::size_t blocks = rounded < 1 ? 1 : rounded;
  for (std::size_t block = 0; block < blocks; ++block) {
    const std::size_t j0 = j_first + tiles * block / blocks * Columns;
    const std::size_t j1 = block + 1 == blocks ? j_last : j_first + tiles * (block + 1) / blocks * Columns;
    const std::size_t block_columns = j1 - j0;
    for (std::size_t c0 = 0; c0 < block_columns; c0 += Columns) {
      const std::size_t j = j0 + c0;
      pack_planar<R, Columns>(B.address(k0, j), B.column_stride, B.row_stride, N - j < Columns ? N - j : Columns,
                              depth, B.conj, reinterpret_cast<R*>(b_panels + c0 * depth));
    }
    for (std::size_t r0 = 0; r0 < block_rows; r0 += Rows) {
      const std::size_t rows = block_rows - r0 < Rows ? block_rows - r0 : Rows;
      const R* panel = reinterpret_cast<const R*>(a_panels + r0 * depth);
      for (std::size_t c0 = 0; c0 < block_columns; c0 += Columns) {
        const std::size_t columns = block_columns - c0 < Columns ? block_columns - c0 : Columns;
        Complex<R>* tile = C + r0 * ldc + j0 + c0;
        if (c0 + Columns < block_columns) {
          prefetch_tile(tile + Columns, ldc, rows,
                        block_columns - c0 - Columns < Columns ? block_columns - c0 - Columns : Columns);
        } else if (r0 + Rows < block_rows) {  // the next panel's first tile
          const std::size_t next_rows = block_rows - r0 - Rows < Rows ? block_rows - r0 - Rows : Rows;
          prefetch_tile(C + (r0 + Rows) * ldc + j0, ldc, next_rows, block_columns < Columns ? block_columns : Columns);
        }
        complex_tile_of<Vec, Rows, Vectors>(terms, panel, reinterpret_cast<const R*>(b_panels + c0 * depth), depth,
                                            tile, ldc, rows, columns, first, alpha);
      }
    }
  }
}

// The complex kernels of a configuration: its tile of complex_tile_rows x
// complex_tile_vectors vectors of real parts, and its complex blocks.
template <class Vec, class Config>
constexpr plainbits::Kernels<Complex<element_of<Vec>>> make_complex_kernels() {
  plainbits::Kernels<Complex<element_of<Vec>>> kernels{};
  kernels.lanes = lanes<Vec>;
  kernels.pack_row_block = complex_pack_row_block<Vec, Config::complex_tile_rows>;
  kernels.block_product = complex_block_product<Vec, Config::complex_tile_rows, Config::complex_tile_vectors>;
  kernels.tile_rows = Config::complex_tile_rows;
  kernels.tile_columns = Config::complex_tile_vectors * lanes<Vec>;
  kernels.default_blocking = {Config::complex_depth_block, Config::complex_column_block, Config::complex_row_block};
  return kernels;
}

}  // namespace
