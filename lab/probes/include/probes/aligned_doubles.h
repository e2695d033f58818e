#pragma once
// Doubles in a buffer that starts on a 64-byte boundary, so that no vector
// load crosses a cache line: the read probes' buffers. Left uninitialized.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

struct AlignedDoubles {
  std::unique_ptr<double, decltype(&std::free)> data;
  std::size_t count;
};

inline AlignedDoubles aligned_doubles(std::size_t count) {
  constexpr std::size_t alignment = 64;
  const std::size_t bytes = (count * sizeof(double) + alignment - 1) / alignment * alignment;
  auto* data = static_cast<double*>(std::aligned_alloc(alignment, bytes));
  if (data == nullptr) throw std::bad_alloc();
  return {{data, &std::free}, count};
}
