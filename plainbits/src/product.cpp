// gemm's product: for each block of k, and each block of A's rows, the
// block's panels of A are packed once, by the threads together, into one
// block that they share in L3; then each thread computes its part of the
// block's C, packing its own columns of B into a block of its own in L2.
// Only C is split, never a sum: an element's products are summed in the
// plain order, the blocks of k in turn, whatever the number of threads.
#include "product.h"

#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "scratch.h"
#include "threads.h"

namespace plainbits {
namespace {

// The first of `count` units that part p of `parts` takes.
std::size_t share(std::size_t p, std::size_t parts, std::size_t count) { return count * p / parts; }

// Single-thread rates that estimate a call's time, for the choice to split
// it, on the Zen 5 guest: a pair from the caches, 50 a nanosecond; and a
// double of B packed, read from memory at one core's 31 GB/s, about as long
// as 13 pairs.
constexpr double pairs_per_ns = 50.0;
constexpr std::size_t packed_double_in_pairs = 13;
constexpr std::size_t pieces_a_group = 4;

}  // namespace

ProductSplit product_split(std::size_t threads, std::size_t panels, std::size_t tiles, std::size_t tile_rows,
                           std::size_t tile_columns, std::size_t block_tiles) {
  ProductSplit best{1, 1};
  if (threads < 2) return best;
  std::size_t least = SIZE_MAX;
  for (std::size_t columns = 1; columns <= threads && columns <= tiles; ++columns) {
    const std::size_t rows_limit = threads / columns < panels ? threads / columns : panels;
    for (std::size_t rows = 1; rows <= rows_limit; ++rows) {
      const std::size_t part_rows = (panels + rows - 1) / rows * tile_rows;
      const std::size_t part_columns = (tiles + columns - 1) / columns * tile_columns;
      const std::size_t cost = (part_rows + packed_double_in_pairs) * part_columns;
      if (cost < least) least = cost, best = {rows, columns};
    }
  }
  // Each group of columns cut into pieces of a block of B or more, up to
  // pieces_a_group, that the threads take in turn: one slowed by its
  // neighbours on the host takes fewer. A column of C is packed once a
  // block of A's rows whichever piece it is in, so pieces cost no packing.
  const std::size_t group_tiles = (tiles + best.columns - 1) / best.columns;
  const std::size_t pieces = group_tiles / block_tiles;
  best.columns *= pieces < 1 ? 1 : pieces < pieces_a_group ? pieces : pieces_a_group;
  return best;
}

int product(const Path& path, const Blocking& blocking, const Strided& A, const Strided& B, double* C,
            std::size_t ldc, std::size_t M, std::size_t N, std::size_t K) {
  const double work_ns = static_cast<double>(M) * static_cast<double>(N) * static_cast<double>(K) / pairs_per_ns;
  const std::size_t threads = work_ns >= minimum_parallel_work_ns() ? thread_count() : 1;
  // A's rows in blocks as even as whole panels allow, none above blocking.rows;
  // the blocks of k, and the blocks of rows within each, in order.
  const std::size_t panels = (M + path.tile_rows - 1) / path.tile_rows;
  const std::size_t block_limit = blocking.rows / path.tile_rows;
  const std::size_t row_blocks = (panels + block_limit - 1) / block_limit;
  const std::size_t block_panels = (panels + row_blocks - 1) / row_blocks;
  const std::size_t blocks = (K + blocking.depth - 1) / blocking.depth * row_blocks;
  const std::size_t tiles = (N + path.tile_columns - 1) / path.tile_columns;
  const std::size_t depth_limit = K < blocking.depth ? K : blocking.depth;
  const std::size_t column_block = tiles * path.tile_columns < blocking.columns ? tiles * path.tile_columns : blocking.columns;
  // Two blocks of A where threads share the work, so that the next is
  // packed, by the threads that finish their parts first, while this one is
  // read.
  const std::size_t a_buffers = threads > 1 && blocks > 1 ? 2 : 1;
  const std::size_t a_size = whole_lines(block_panels * path.tile_rows * depth_limit);
  const std::size_t b_size = whole_lines((column_block * 3 / 2 + path.tile_columns) * depth_limit);
  Scratch scratch(a_size * a_buffers + b_size * threads);
  if (scratch.get() == nullptr) return PLAINBITS_ERR_NO_MEMORY;
  const ProductSplit split =
      product_split(threads, block_panels, tiles, path.tile_rows, path.tile_columns, column_block / path.tile_columns);
  const std::size_t computing = split.rows * split.columns;

  struct Block {
    std::size_t k0, depth, i0, panels, rows;
    double* a_panels;
  };
  const auto block = [&](std::size_t q) {
    const std::size_t k0 = q / row_blocks * blocking.depth, b = q % row_blocks;
    const std::size_t first_panel = share(b, row_blocks, panels), these = share(b + 1, row_blocks, panels) - first_panel;
    const std::size_t i0 = first_panel * path.tile_rows;
    return Block{k0, K - k0 < blocking.depth ? K - k0 : blocking.depth, i0, these,
                 M - i0 < these * path.tile_rows ? M - i0 : these * path.tile_rows, scratch.get() + q % a_buffers * a_size};
  };
  const auto packers = [&](const Block& at) { return threads < at.panels ? threads : at.panels; };
  // Part p of a block's packing: its share of the panels.
  const auto pack = [&](const Block& at, std::size_t p) {
    const std::size_t parts = packers(at);
    const std::size_t first = share(p, parts, at.panels) * path.tile_rows;
    const std::size_t last = p + 1 == parts ? at.rows : share(p + 1, parts, at.panels) * path.tile_rows;
    path.pack_row_block(A, M, at.k0, at.depth, at.i0 + first, last - first, at.a_panels + first * at.depth);
  };
  // Part p of a block's product: a group of its panels by a group of C's tiles.
  const auto compute = [&](const Block& at, std::size_t p, std::size_t worker) {
    const std::size_t r = p / split.columns, c = p % split.columns;
    const std::size_t first_row = share(r, split.rows, at.panels) * path.tile_rows;
    const std::size_t last_row = r + 1 == split.rows ? at.rows : share(r + 1, split.rows, at.panels) * path.tile_rows;
    const std::size_t first_column = share(c, split.columns, tiles) * path.tile_columns;
    const std::size_t last_column = c + 1 == split.columns ? N : share(c + 1, split.columns, tiles) * path.tile_columns;
    if (first_row >= last_row || first_column == last_column) return;
    path.block_product(at.a_panels + first_row * at.depth, last_row - first_row, B, N, at.k0, at.depth,
                       C + (at.i0 + first_row) * ldc, ldc, first_column, last_column, column_block,
                       scratch.get() + a_size * a_buffers + worker * b_size);
  };

  const Block first = block(0);
  auto pack_first = [&](std::size_t p, std::size_t) { pack(first, p); };
  run_parts(threads, packers(first), work_ns, pack_first);
  for (std::size_t q = 0; q < blocks; ++q) {
    const Block now = block(q), next = block(q + 1 < blocks ? q + 1 : q);
    const std::size_t packing = q + 1 < blocks ? packers(next) : 0;
    auto compute_now = [&](std::size_t p, std::size_t worker) { compute(now, p, worker); };
    auto pack_next = [&](std::size_t p, std::size_t) { pack(next, p); };
    if (a_buffers == 2) {  // the parts of C first, each thread's first part one of them
      auto both = [&](std::size_t p, std::size_t worker) {
        if (p < computing) return compute(now, p, worker);
        pack(next, p - computing);
      };
      run_parts(threads, computing + packing, work_ns, both);
    } else {
      run_parts(threads, computing, work_ns, compute_now);
      run_parts(threads, packing, work_ns, pack_next);
    }
  }
  return PLAINBITS_OK;
}

}  // namespace plainbits
