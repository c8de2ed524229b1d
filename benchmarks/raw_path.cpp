// The limit of every 1-D path: a raw pointer and the bounds.
#include <cstddef>
#include <memory>

#include "loops.hpp"

namespace bench {
namespace {

// The limit: a pointer and the bounds, copied into locals before each loop
// as hand-tuned code would, so nothing is reloaded or checked.
template <class T>
struct RawArray {
  // Owns the upper - lower elements. Index i sits at offset i - lower, so with lower = -2 the
  // index 0 is elements[2].
  std::unique_ptr<T[]> elements;
  int lower;
  // One past the last index: the range is half-open, and lower == upper is an empty array.
  int upper;
};

template <class T>
struct RawLoops {
  using Array = RawArray<T>;
  using Sum = typename Element<T>::Sum;

  // The handle owns the array until destroy() of the same T gets it back, since void* no longer
  // carries the type. Needs lower <= upper: a negative difference would convert to a huge size_t.
  // make_unique value-initialises, so ints and doubles start at 0.
  static void* make(int lower, int upper) {
    return new Array{std::make_unique<T[]>(static_cast<std::size_t>(upper - lower)), lower, upper};
  }
  static void destroy(void* array) { delete static_cast<Array*>(array); }

  [[gnu::noinline]] static Sum sumOwnRange(const void* handle) {
    const auto& a = *static_cast<const Array*>(handle);
    const T* const p = a.elements.get();
    const int lower = a.lower;
    const int upper = a.upper;
    Sum sum{};
    for (int i = lower; i < upper; ++i) {
      add(sum, p[i - lower]);
    }
    return sum;
  }
  [[gnu::noinline]] static void writeOwnRange(void* handle, int value) {
    auto& a = *static_cast<Array*>(handle);
    T* const p = a.elements.get();
    const int lower = a.lower;
    const int upper = a.upper;
    for (int i = lower; i < upper; ++i) {
      store(p[i - lower], i, value);
    }
  }
  [[gnu::noinline]] static Sum sumRangeFor(const void* handle) {
    const auto& a = *static_cast<const Array*>(handle);
    Sum sum{};
    // Steps a pointer instead of an index, so the bounds matter only through their difference; an
    // empty array starts at its end and the body never runs.
    for (const T* p = a.elements.get(); p != a.elements.get() + (a.upper - a.lower); ++p) {
      add(sum, *p);
    }
    return sum;
  }
  // first and last are indexes of the array, not offsets, and are not compared with its bounds:
  // the caller keeps them within [lower, upper]. With first >= last the result is Sum{}.
  [[gnu::noinline]] static Sum sumCallerRange(const void* handle, int first, int last) {
    const auto& a = *static_cast<const Array*>(handle);
    const T* const p = a.elements.get();
    const int lower = a.lower;
    Sum sum{};
    for (int i = first; i < last; ++i) {
      add(sum, p[i - lower]);
    }
    return sum;
  }
  [[gnu::noinline]] static void writeCallerRange(void* handle, int first, int last, int value) {
    auto& a = *static_cast<Array*>(handle);
    T* const p = a.elements.get();
    const int lower = a.lower;
    for (int i = first; i < last; ++i) {
      store(p[i - lower], i, value);
    }
  }
  [[gnu::noinline]] static Sum gather(const void* handle, const int* indexes, std::size_t count) {
    const auto& a = *static_cast<const Array*>(handle);
    const T* const p = a.elements.get();
    const int lower = a.lower;
    Sum sum{};
    for (std::size_t k = 0; k < count; ++k) {
      add(sum, p[indexes[k] - lower]);
    }
    return sum;
  }
  // out needs room for count elements; out[k] gets the element at indexes[k], so the order and any
  // duplicates of the index list carry over.
  [[gnu::noinline]] static void gatherCopy(const void* handle, const int* indexes, std::size_t count, T* out) {
    const auto& a = *static_cast<const Array*>(handle);
    const T* const p = a.elements.get();
    const int lower = a.lower;
    for (std::size_t k = 0; k < count; ++k) {
      out[k] = p[indexes[k] - lower];
    }
  }
  [[gnu::noinline]] static void construct(int lower, int upper) {
    const auto elements = std::make_unique<T[]>(static_cast<std::size_t>(upper - lower));
    escape(elements.get());
  }
};

}  // namespace

template <class T>
AccessPath<T> rawPointerPath() {
  AccessPath<T> p{};
  p.name = "raw";
  p.make = &RawLoops<T>::make;
  p.destroy = &RawLoops<T>::destroy;
  p.sumOwnRange = &RawLoops<T>::sumOwnRange;
  p.writeOwnRange = &RawLoops<T>::writeOwnRange;
  p.sumRangeFor = &RawLoops<T>::sumRangeFor;
  p.sumCallerRange = &RawLoops<T>::sumCallerRange;
  p.writeCallerRange = &RawLoops<T>::writeCallerRange;
  p.gather = &RawLoops<T>::gather;
  p.gatherCopy = &RawLoops<T>::gatherCopy;
  p.construct = &RawLoops<T>::construct;
  return p;
}

// The template's body is in this .cpp, so other translation units can link just the types
// instantiated here; a new element type needs its own line.
template AccessPath<int> rawPointerPath();
template AccessPath<double> rawPointerPath();
template AccessPath<Pair> rawPointerPath();

}  // namespace bench
