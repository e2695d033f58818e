#pragma once
// A call's scratch: doubles on a 64-byte boundary, freed at the end of the
// scope.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace plainbits {

// Null where the doubles could not be had (a count whose bytes overflow
// too), and where none are asked for, so that a call that needs none
// allocates nothing.
class Scratch {
 public:
  explicit Scratch(std::size_t count) {
    constexpr std::size_t alignment = 64;
    if (count == 0 || count > (SIZE_MAX - alignment) / sizeof(double)) return;
    const std::size_t bytes = (count * sizeof(double) + alignment - 1) / alignment * alignment;
    data_ = static_cast<double*>(std::aligned_alloc(alignment, bytes));
  }
  ~Scratch() { std::free(data_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  double* get() const { return data_; }

 private:
  double* data_ = nullptr;
};

// count * each + more doubles, or SIZE_MAX, which no Scratch can have, where
// that overflows: a count from outside (threads, blocks) is never
// multiplied unchecked.
inline std::size_t checked_count(std::size_t count, std::size_t each, std::size_t more = 0) {
  std::size_t product = 0, total = 0;
  if (__builtin_mul_overflow(count, each, &product) || __builtin_add_overflow(product, more, &total)) return SIZE_MAX;
  return total;
}

// `count` doubles rounded up to whole 64-byte lines, so that what follows
// them in a scratch starts on a line too.
constexpr std::size_t whole_lines(std::size_t count) { return (count + 7) / 8 * 8; }

}  // namespace plainbits
