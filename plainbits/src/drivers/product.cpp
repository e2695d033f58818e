// gemm's product: for each block of k, and each block of A's rows, the
// block's panels of A are packed once, by the threads together, into a
// block that they share in L3; each thread computes parts of the block's C,
// packing their columns of B into a block of its own in L2. Short or narrow
// products go instead in bands of whole rows, a thread's each. Only C is
// split, never a sum: an element's products are summed in the plain order,
// the blocks of k in turn, whatever the number of threads.
#include "drivers/product.h"

#include <atomic>
#include <memory>
#include <new>
#include <thread>
#include <type_traits>

#include "fp_rules.h"
#include "plainbits/plainbits.h"
#include "scratch.h"
#include "threads.h"
#include "tuning.h"

namespace plainbits {

using tuning::gemm_pairs_per_ns;
using tuning::packed_element_in_pairs;
using tuning::pieces_a_group;
using tuning::short_depth;
using tuning::spins_before_yielding;

ProductSplit product_split(std::size_t threads, std::size_t panels, std::size_t tiles, std::size_t tile_rows,
                           std::size_t tile_columns, std::size_t block_tiles, std::size_t K) {
  ProductSplit best{1, 1};
  if (threads < 2) return best;
  if (K < short_depth && panels >= threads) return {threads, 1};
  std::size_t least = SIZE_MAX;
  for (std::size_t columns = 1; columns <= threads && columns <= tiles; ++columns) {
    const std::size_t rows_limit = threads / columns < panels ? threads / columns : panels;
    for (std::size_t rows = 1; rows <= rows_limit; ++rows) {
      const std::size_t part_rows = (panels + rows - 1) / rows * tile_rows;
      const std::size_t part_columns = (tiles + columns - 1) / columns * tile_columns;
      const std::size_t cost = (part_rows + packed_element_in_pairs) * part_columns;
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

namespace {

// A product's blocks: A's rows in blocks as even as whole panels allow, none
// above blocking.rows, and the scratch of one block of A and one of B (the
// widest block of B that block_product packs).
struct Plan {
  std::size_t panels, row_blocks, block_panels, blocks, tiles, column_block, a_size, b_size;
  template <class T>
  Plan(const Kernels<T>& kernels, const Blocking& blocking, std::size_t M, std::size_t N, std::size_t K)
      : panels((M + kernels.tile_rows - 1) / kernels.tile_rows),
        row_blocks((panels + blocking.rows / kernels.tile_rows - 1) / (blocking.rows / kernels.tile_rows)),
        block_panels((panels + row_blocks - 1) / row_blocks),
        blocks((K + blocking.depth - 1) / blocking.depth * row_blocks),
        tiles((N + kernels.tile_columns - 1) / kernels.tile_columns),
        column_block(tiles * kernels.tile_columns < blocking.columns ? tiles * kernels.tile_columns : blocking.columns),
        a_size(whole_lines<T>(block_panels * kernels.tile_rows * (K < blocking.depth ? K : blocking.depth))),
        b_size(whole_lines<T>(widest_column_block(column_block, kernels.tile_columns) *
                              (K < blocking.depth ? K : blocking.depth))) {}
};

// Block q of a product (the blocks of k in order, the blocks of rows within
// each), packed into a_panels.
template <class T>
struct Block {
  std::size_t k0, depth, i0, panels, rows;
  T* a_panels;
};
template <class T>
Block<T> block_of(const Kernels<T>& kernels, const Blocking& blocking, const Plan& plan, std::size_t M, std::size_t K,
               std::size_t q, T* a_panels) {
  const std::size_t k0 = q / plan.row_blocks * blocking.depth, b = q % plan.row_blocks;
  const std::size_t first = part_start(b, plan.row_blocks, plan.panels, 1);
  const std::size_t panels = part_start(b + 1, plan.row_blocks, plan.panels, 1) - first;
  const std::size_t i0 = first * kernels.tile_rows;
  return {k0, K - k0 < blocking.depth ? K - k0 : blocking.depth, i0, panels,
          M - i0 < panels * kernels.tile_rows ? M - i0 : panels * kernels.tile_rows, a_panels};
}

// The product on the calling thread alone, in the scratch given (plan's sizes).
template <class T>
void alone(const Kernels<T>& kernels, const Blocking& blocking, const StridedOf<T>& A, const StridedOf<T>& B, T* C,
           std::size_t ldc, std::size_t M, std::size_t N, std::size_t K, const ChainOf<T>& chain, T* a_panels,
           T* b_panels) {
  const Plan plan(kernels, blocking, M, N, K);
  for (std::size_t q = 0; q < plan.blocks; ++q) {
    const Block<T> at = block_of(kernels, blocking, plan, M, K, q, a_panels);
    kernels.pack_row_block(A, M, at.k0, at.depth, at.i0, at.rows, a_panels);
    kernels.block_product(a_panels, at.rows, B, N, at.k0, at.depth, C + at.i0 * ldc, ldc, 0, N, plan.column_block,
                          b_panels, at.k0 == 0 && !chain.from_c, chain.terms, chain.alpha);
  }
}

// The product on the calling thread, with its scratch.
template <class T>
int on_one_thread(const Kernels<T>& kernels, const Blocking& blocking, const Plan& plan, const StridedOf<T>& A,
                  const StridedOf<T>& B, T* C, std::size_t ldc, std::size_t M, std::size_t N, std::size_t K,
                  const ChainOf<T>& chain) {
  ScratchOf<T> scratch(checked_count(1, plan.a_size, plan.b_size));
  if (scratch.get() == nullptr) return PLAINBITS_ERR_NO_MEMORY;
  alone(kernels, blocking, A, B, C, ldc, M, N, K, chain, scratch.get(), scratch.get() + plan.a_size);
  return PLAINBITS_OK;
}

// Groups of rows alone: each thread's product of its rows, from start to
// end, in blocks of its own, with nothing shared and no thread waiting for
// another.
template <class T>
int in_bands(const Kernels<T>& kernels, const Blocking& blocking, const Plan& plan, const ProductSplit& split,
             std::size_t threads, double work_ns, const StridedOf<T>& A, const StridedOf<T>& B, T* C, std::size_t ldc,
             std::size_t M, std::size_t N, std::size_t K, const ChainOf<T>& chain) {
  const Plan part_plan(kernels, blocking, (plan.panels + split.rows - 1) / split.rows * kernels.tile_rows, N, K);
  const std::size_t per_thread = checked_count(1, part_plan.a_size, part_plan.b_size);
  ScratchOf<T> scratch(checked_count(per_thread, threads));
  if (scratch.get() == nullptr) return PLAINBITS_ERR_NO_MEMORY;
  auto part = [&](std::size_t p, std::size_t worker) {
    const std::size_t first = part_start(p, split.rows, M, kernels.tile_rows);
    const std::size_t last = part_start(p + 1, split.rows, M, kernels.tile_rows);
    if (first >= last) return;
    T* const own = scratch.get() + worker * per_thread;
    StridedOf<T> rows = A;  // a complex operand's conjugation kept
    rows.data = A.address(first, 0);
    alone(kernels, blocking, rows, B, C + first * ldc, ldc, last - first, N, K, chain, own, own + part_plan.a_size);
  };
  run_parts(threads, split.rows, work_ns, part);
  return PLAINBITS_OK;
}

template <class T>
int with_shared_blocks(const Kernels<T>& kernels, const Blocking& blocking, const Plan& plan, const ProductSplit& split,
                       std::size_t threads, double work_ns, const StridedOf<T>& A, const StridedOf<T>& B, T* C,
                       std::size_t ldc, std::size_t M, std::size_t N, std::size_t K, const ChainOf<T>& chain);

}  // namespace

template <class T>
int product(const Kernels<T>& kernels, const Blocking& blocking, const StridedOf<T>& A, const StridedOf<T>& B, T* C,
            std::size_t ldc, std::size_t M, std::size_t N, std::size_t K, const ChainOf<T>& chain) {
  double work_ns = static_cast<double>(M) * static_cast<double>(N) * static_cast<double>(K) / gemm_pairs_per_ns;
  if constexpr (std::is_same_v<T, ComplexDouble> || std::is_same_v<T, ComplexFloat>) {
    work_ns *= tuning::complex_term_in_pairs;
  }
  const std::size_t threads = work_ns >= minimum_parallel_work_ns() ? thread_count() : 1;
  // Operands that fit in cache: read in place, on this thread.
  if (threads == 1 && K <= tuning::direct_product_depth && chain.terms != Terms::scaled &&
      (M + N) * K * sizeof(T) <= tuning::direct_product_bytes && kernels.direct_product != nullptr) {
    kernels.direct_product(A, B, C, ldc, M, N, K, !chain.from_c, chain.terms);
    return PLAINBITS_OK;
  }
  const Plan plan(kernels, blocking, M, N, K);
  if (threads > 1) {
    const ProductSplit split = product_split(threads, plan.block_panels, plan.tiles, kernels.tile_rows,
                                             kernels.tile_columns, plan.column_block / kernels.tile_columns, K);
    const int status =
        split.columns == 1
            ? in_bands(kernels, blocking, plan, split, threads, work_ns, A, B, C, ldc, M, N, K, chain)
            : with_shared_blocks(kernels, blocking, plan, split, threads, work_ns, A, B, C, ldc, M, N, K, chain);
    // Where the threads' scratch cannot be had, one thread's may.
    if (status == PLAINBITS_OK) return status;
  }
  return on_one_thread(kernels, blocking, plan, A, B, C, ldc, M, N, K, chain);
}

namespace {

template <class T>
int with_shared_blocks(const Kernels<T>& kernels, const Blocking& blocking, const Plan& plan, const ProductSplit& split,
                       std::size_t threads, double work_ns, const StridedOf<T>& A, const StridedOf<T>& B, T* C,
                       std::size_t ldc, std::size_t M, std::size_t N, std::size_t K, const ChainOf<T>& chain) {
  // Blocks of A shared, two of them in turn, and no thread waiting for the
  // others at the end of a block: the work is one list, taken in its order,
  // of the first block's packing, then each block's parts of C followed by
  // the next block's packing. A thread that finishes its part of a block
  // goes on to pack the next, or to a part of the next, which waits only for
  // what it reads: its block packed, and the same part of the block before it
  // over the same rows (the previous values of k of the same elements of C).
  // A packing waits until the block two before it, whose buffer it fills, is
  // computed. Each item waits only for items before it in the list, so the
  // list always advances, on as many threads as take it.
  const std::size_t a_buffers = plan.blocks > 1 ? 2 : 1;
  ScratchOf<T> scratch(checked_count(plan.b_size, threads, checked_count(plan.a_size, a_buffers)));
  const std::size_t computing = split.rows * split.columns;
  const std::size_t least_panels = plan.panels / plan.row_blocks;  // the smallest block's
  const std::size_t packers = threads < least_panels ? threads : least_panels;
  // Per block: its packings done, its parts done; per part, done.
  const std::size_t counters = checked_count(plan.blocks, 2 + computing);
  std::unique_ptr<std::atomic<std::size_t>[]> progress(
      counters < SIZE_MAX / sizeof(std::atomic<std::size_t>) ? new (std::nothrow) std::atomic<std::size_t>[counters]
                                                             : nullptr);
  if (scratch.get() == nullptr || progress == nullptr) return PLAINBITS_ERR_NO_MEMORY;
  for (std::size_t i = 0; i < counters; ++i) progress[i].store(0, std::memory_order_relaxed);
  std::atomic<std::size_t>* const packed = progress.get();
  std::atomic<std::size_t>* const computed = packed + plan.blocks;
  std::atomic<std::size_t>* const part_done = computed + plan.blocks;
  // A wait spins, then gives its processor away at each look: with more
  // threads than processors, the item waited for may need this one's.
  const auto wait_for = [](const std::atomic<std::size_t>& counter, std::size_t value) {
    for (unsigned spins = 0; counter.load(std::memory_order_acquire) < value; ++spins) {
      if (spins < spins_before_yielding) {
        spin_pause();
      } else {
        std::this_thread::yield();
      }
    }
  };
  const auto block = [&](std::size_t q) {
    return block_of(kernels, blocking, plan, M, K, q, scratch.get() + q % a_buffers * plan.a_size);
  };
  // Part p of block q's packing: its share of the panels.
  const auto pack = [&](std::size_t q, std::size_t p) {
    if (q >= 2) wait_for(computed[q - 2], computing);
    const Block<T> at = block(q);
    const std::size_t first = part_start(p, packers, at.rows, kernels.tile_rows);
    const std::size_t last = part_start(p + 1, packers, at.rows, kernels.tile_rows);
    kernels.pack_row_block(A, M, at.k0, at.depth, at.i0 + first, last - first, at.a_panels + first * at.depth);
    packed[q].fetch_add(1, std::memory_order_release);
  };
  // Part p of block q's product: a group of its panels by a group of C's tiles.
  const auto compute = [&](std::size_t q, std::size_t p, std::size_t worker) {
    wait_for(packed[q], packers);
    if (q >= plan.row_blocks) wait_for(part_done[(q - plan.row_blocks) * computing + p], 1);
    const Block<T> at = block(q);
    const std::size_t r = p / split.columns, c = p % split.columns;
    const std::size_t first_row = part_start(r, split.rows, at.rows, kernels.tile_rows);
    const std::size_t last_row = part_start(r + 1, split.rows, at.rows, kernels.tile_rows);
    const std::size_t first_column = part_start(c, split.columns, N, kernels.tile_columns);
    const std::size_t last_column = part_start(c + 1, split.columns, N, kernels.tile_columns);
    if (first_row < last_row && first_column < last_column) {
      kernels.block_product(at.a_panels + first_row * at.depth, last_row - first_row, B, N, at.k0, at.depth,
                         C + (at.i0 + first_row) * ldc, ldc, first_column, last_column, plan.column_block,
                         scratch.get() + plan.a_size * a_buffers + worker * plan.b_size,
                         at.k0 == 0 && !chain.from_c, chain.terms, chain.alpha);
    }
    part_done[q * computing + p].store(1, std::memory_order_release);
    computed[q].fetch_add(1, std::memory_order_release);
  };
  const std::size_t turn = computing + packers;  // a block's parts, then the next block's packing
  auto item = [&](std::size_t i, std::size_t worker) {
    if (i < packers) return pack(0, i);
    const std::size_t q = (i - packers) / turn, within = (i - packers) % turn;
    if (within < computing) return compute(q, within, worker);
    pack(q + 1, within - computing);
  };
  // The last block has no next to pack.
  run_parts(threads, packers + (plan.blocks - 1) * turn + computing, work_ns, item);
  return PLAINBITS_OK;
}

}  // namespace
template int product<double>(const Kernels<double>&, const Blocking&, const Strided&, const Strided&, double*,
                             std::size_t, std::size_t, std::size_t, std::size_t, const ChainOf<double>&);
template int product<float>(const Kernels<float>&, const Blocking&, const StridedOf<float>&, const StridedOf<float>&,
                            float*, std::size_t, std::size_t, std::size_t, std::size_t, const ChainOf<float>&);
template int product<ComplexDouble>(const Kernels<ComplexDouble>&, const Blocking&, const StridedOf<ComplexDouble>&,
                                    const StridedOf<ComplexDouble>&, ComplexDouble*, std::size_t, std::size_t,
                                    std::size_t, std::size_t, const ChainOf<ComplexDouble>&);
template int product<ComplexFloat>(const Kernels<ComplexFloat>&, const Blocking&, const StridedOf<ComplexFloat>&,
                                   const StridedOf<ComplexFloat>&, ComplexFloat*, std::size_t, std::size_t, std::size_t,
                                   std::size_t, const ChainOf<ComplexFloat>&);

}  // namespace plainbits
