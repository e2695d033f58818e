#pragma once
// gemm's macro-kernel: one block of k of a block of A's rows, over blocks of B's columns.
#include "pack.h"
#include "tile.h"

namespace {

// gemm, one block of k (`depth` values from k0) of one block of A's rows,
// packed into panels of Rows rows (`a_panels`, the block in L3): C's rows of
// the block, columns j_first .. j_last - 1, carried on over the block of k.
// The columns go in blocks of about `column_block` (their count rounded to
// the nearest, so none wider than 1.5 times it and a tile; as even as whole
// panels allow), each packed into `b_panels` (the block in L2); every tile
// of the block's rows is then carried on, panel of A after panel of A (a
// panel in L1, read by the tiles of the block's columns in turn). `first`
// starts each element at +0.0; otherwise it resumes the chain that C holds,
// so that every element of C adds its terms in the plain order. j_first is
// a multiple of Columns, and so is j_last where it is not N. Tile::run is
// the register tile of added terms, of register_tile's form: the generic
// one (GenericTile), or one that a path brings of its own; Generic's
// `taken` the tile of the other terms.
// placement of block_product: prefetching
template <class Vec, std::size_t Rows, std::size_t Vectors, class Tile, class Generic>
void block_product(const element_of<Vec>* a_panels, std::size_t block_rows, const StridedOf<element_of<Vec>>& B,
                   std::size_t N, std::size_t k0, std::size_t depth, element_of<Vec>* C, std::size_t ldc,
                   std::size_t j_first, std::size_t j_last, std::size_t column_block, element_of<Vec>* b_panels,
                   bool first, plainbits::Terms terms, element_of<Vec> alpha) {
  using T = element_of<Vec>;
  constexpr std::size_t Columns = Vectors * lanes<Vec>;
  const std::size_t tiles = (j_last - j_first + Columns - 1) / Columns;
  const std::size_t rounded = (tiles * Columns + column_block / 2) / column_block;
  const std::size_t blocks = rounded < 1 ? 1 : rounded;
  for (std::size_t block = 0; block < blocks; ++block) {
    const std::size_t j0 = j_first + tiles * block / blocks * Columns;
    const std::size_t j1 = block + 1 == blocks ? j_last : j_first + tiles * (block + 1) / blocks * Columns;
    const std::size_t block_columns = j1 - j0;
    for (std::size_t c0 = 0; c0 < block_columns; c0 += Columns) {
      pack_columns<Vec, Columns>(B, N, k0, depth, j0 + c0, b_panels + c0 * depth);
    }
    const std::size_t panel_tiles = (block_columns + Columns - 1) / Columns;
    for (std::size_t r0 = 0; r0 < block_rows; r0 += Rows) {
      const std::size_t rows = block_rows - r0 < Rows ? block_rows - r0 : Rows;
      const T* panel = a_panels + r0 * depth;
      const T* next_panel = r0 + Rows < block_rows ? panel + Rows * depth : a_panels;
      for (std::size_t c0 = 0; c0 < block_columns; c0 += Columns) {
        const std::size_t columns = block_columns - c0 < Columns ? block_columns - c0 : Columns;
        T* tile = C + r0 * ldc + j0 + c0;
        if (c0 + Columns < block_columns) {
          prefetch_tile(tile + Columns, ldc, rows,
                        block_columns - c0 - Columns < Columns ? block_columns - c0 - Columns : Columns);
        } else if (r0 + Rows < block_rows) {  // the next panel's first tile
          const std::size_t next_rows = block_rows - r0 - Rows < Rows ? block_rows - r0 - Rows : Rows;
          prefetch_tile(C + (r0 + Rows) * ldc + j0, ldc, next_rows, block_columns < Columns ? block_columns : Columns);
        }
        // Each tile of the panel fetches its share of the next panel of A.
        const T* ahead = next_panel + c0 / Columns * (Rows * depth / panel_tiles);
        const T* const packed_b = b_panels + c0 * depth;
        if (terms == plainbits::Terms::added) {
          Tile::run(panel, packed_b, depth, tile, ldc, rows, columns, first, ahead);
        } else if (terms == plainbits::Terms::subtracted) {
          Generic::template taken<plainbits::Terms::subtracted>(panel, packed_b, depth, tile, ldc, rows, columns, first,
                                                               ahead, alpha);
        } else {
          Generic::template taken<plainbits::Terms::scaled>(panel, packed_b, depth, tile, ldc, rows, columns, first,
                                                           ahead, alpha);
        }
      }
    }
  }
}

}  // namespace
