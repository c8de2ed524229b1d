// The paths that need no special flags: the raw pointer (the limit),
// BoundedArray::element, and std::vector with a hand-written offset.
#include <bounded_array>

#include <memory>
#include <stdexcept>
#include <vector>

#include "loops.hpp"

namespace bench {
namespace {

// The limit: a pointer and the bounds, copied into locals before each loop
// as hand-tuned code would, so nothing is reloaded or checked.
struct RawArray {
  std::unique_ptr<int[]> elements;
  int lower;
  int upper;
};

struct RawLoops {
  static void* make(int lower, int upper) {
    return new RawArray{std::make_unique<int[]>(static_cast<std::size_t>(upper - lower)), lower, upper};
  }
  static void destroy(void* array) { delete static_cast<RawArray*>(array); }

  [[gnu::noinline]] static std::int64_t sumOwnRange(const void* handle) {
    const auto& a = *static_cast<const RawArray*>(handle);
    const int* const p = a.elements.get();
    const int lower = a.lower;
    const int upper = a.upper;
    std::int64_t sum = 0;
    for (int i = lower; i < upper; ++i) {
      sum += p[i - lower];
    }
    return sum;
  }
  [[gnu::noinline]] static void writeOwnRange(void* handle, int value) {
    auto& a = *static_cast<RawArray*>(handle);
    int* const p = a.elements.get();
    const int lower = a.lower;
    const int upper = a.upper;
    for (int i = lower; i < upper; ++i) {
      p[i - lower] = i + value;
    }
  }
  [[gnu::noinline]] static std::int64_t sumRangeFor(const void* handle) {
    const auto& a = *static_cast<const RawArray*>(handle);
    std::int64_t sum = 0;
    for (const int* p = a.elements.get(); p != a.elements.get() + (a.upper - a.lower); ++p) {
      sum += *p;
    }
    return sum;
  }
  [[gnu::noinline]] static std::int64_t sumCallerRange(const void* handle, int first, int last) {
    const auto& a = *static_cast<const RawArray*>(handle);
    const int* const p = a.elements.get();
    const int lower = a.lower;
    std::int64_t sum = 0;
    for (int i = first; i < last; ++i) {
      sum += p[i - lower];
    }
    return sum;
  }
  [[gnu::noinline]] static void writeCallerRange(void* handle, int first, int last, int value) {
    auto& a = *static_cast<RawArray*>(handle);
    int* const p = a.elements.get();
    const int lower = a.lower;
    for (int i = first; i < last; ++i) {
      p[i - lower] = i + value;
    }
  }
  [[gnu::noinline]] static std::int64_t gather(const void* handle, const int* indexes, std::size_t count) {
    const auto& a = *static_cast<const RawArray*>(handle);
    const int* const p = a.elements.get();
    const int lower = a.lower;
    std::int64_t sum = 0;
    for (std::size_t k = 0; k < count; ++k) {
      sum += p[indexes[k] - lower];
    }
    return sum;
  }
  [[gnu::noinline]] static void construct(int lower, int upper) {
    const auto elements = std::make_unique<int[]>(static_cast<std::size_t>(upper - lower));
    escape(elements.get());
  }
};

// BoundedArray reached through element(i) or through a[i], which must cost
// the same.
template <bool subscript>
struct BoundedArrayAdapter {
  using Array = bounded_array::BoundedArray;
  static Array make(int lower, int upper) { return Array(lower, upper); }
  static int lower(const Array& a) { return a.lower(); }
  static int upper(const Array& a) { return a.upper(); }
  static int& at(Array& a, int index) { return reach(a, index); }
  static const int& at(const Array& a, int index) { return reach(a, index); }

 private:
  template <class A>
  static auto& reach(A& a, int index) {
    if constexpr (subscript) {
      return a[index];
    } else {
      return a.element(index);
    }
  }
};

struct CheckedAt {
  template <class Vector>
  static decltype(auto) at(Vector& v, int offset) {
    return v.at(static_cast<std::size_t>(offset));
  }
};

}  // namespace

AccessPath rawPointerPath() {
  return {"raw",
          &RawLoops::make,
          &RawLoops::destroy,
          &RawLoops::sumOwnRange,
          &RawLoops::writeOwnRange,
          &RawLoops::sumRangeFor,
          nullptr,
          &RawLoops::sumCallerRange,
          &RawLoops::writeCallerRange,
          &RawLoops::gather,
          &RawLoops::construct};
}

AccessPath boundedArrayPath() { return Loops<BoundedArrayAdapter<false>>::path("element"); }

AccessPath boundedArraySubscriptPath() { return Loops<BoundedArrayAdapter<true>>::path("a[i]"); }

AccessPath vectorOffsetPath() { return Loops<OffsetVectorAdapter<std::vector<int>, Subscript>>::path("vector[]"); }

AccessPath vectorAtPath() { return Loops<OffsetVectorAdapter<std::vector<int>, CheckedAt>>::path("vector.at"); }

}  // namespace bench
