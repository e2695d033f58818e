#pragma once
// A call's scratch: elements on a 64-byte boundary, freed at the end of the
// scope.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace plainbits {

// Null where the elements could not be had (a count whose bytes overflow
// too), and where none are asked for, so that a call that needs none
// allocates nothing.
template <class T>
class ScratchOf {
 public:
  explicit ScratchOf(std::size_t count) {
    constexpr std::size_t alignment = 64;
    if (count == 0 || count > (SIZE_MAX - alignment) / sizeof(T)) return;
    const std::size_t bytes = (count * sizeof(T) + alignment - 1) / alignment * alignment;
    data_ = static_cast<T*>(std::aligned_alloc(alignment, bytes));
  }
  ~ScratchOf() { std::free(data_); }
  ScratchOf(const ScratchOf&) = delete;
  ScratchOf& operator=(const ScratchOf&) = delete;
  T* get() const { return data_; }

 private:
  T* data_ = nullptr;
};
using Scratch = ScratchOf<double>;

// count * each + more elements, or SIZE_MAX, which no scratch can have,
// where that overflows: a count from outside (threads, blocks) is never
// multiplied unchecked.
inline std::size_t checked_count(std::size_t count, std::size_t each, std::size_t more = 0) {
  std::size_t product = 0, total = 0;
  if (__builtin_mul_overflow(count, each, &product) || __builtin_add_overflow(product, more, &total)) return SIZE_MAX;
  return total;
}

// `count` elements of T rounded up to whole 64-byte lines, so that what
// follows them in a scratch starts on a line too.
template <class T>
constexpr std::size_t whole_lines(std::size_t count) {
  constexpr std::size_t line = 64 / sizeof(T);
  return (count + line - 1) / line * line;
}

}  // namespace plainbits
