// An element constructor that throws while an array is being made, at every
// element in turn: every element built so far is destroyed, and the storage
// is given back, in full and with the size it was obtained with. This
// program replaces the global operator new and delete to count what is
// outstanding, so that a leak shows in the normal run, not only under a
// sanitizer.
#include <bounded_array>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <new>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// What operator new has handed out and operator delete taken back.
struct Heap {
  std::size_t blocks = 0;      // outstanding
  std::size_t bytes = 0;       // outstanding
  std::size_t watched = 0;     // a size of block to look out for
  std::size_t seen = 0;        // blocks of that size obtained since it was last cleared
  std::size_t wrongSizes = 0;  // sized deletes that named another size than the block's
};
Heap heap;

// Each block carries its size in front of it, at an offset that keeps the
// block aligned for any type.
constexpr std::size_t header = alignof(std::max_align_t);

void* obtain(std::size_t size) noexcept {
  void* const block = std::malloc(size + header);  // NOLINT(cppcoreguidelines-no-malloc): the allocator itself
  if (block == nullptr) {
    return nullptr;
  }
  std::memcpy(block, &size, sizeof size);
  ++heap.blocks;
  heap.bytes += size;
  if (size == heap.watched) {
    ++heap.seen;
  }
  return static_cast<char*>(block) + header;
}

void release(void* pointer, std::size_t expected, bool sized) noexcept {
  if (pointer == nullptr) {
    return;
  }
  void* const block = static_cast<char*>(pointer) - header;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  if (sized && size != expected) {
    ++heap.wrongSizes;
  }
  --heap.blocks;
  heap.bytes -= size;
  std::free(block);  // NOLINT(cppcoreguidelines-no-malloc): the allocator itself
}

void* obtainOrThrow(std::size_t size) {
  void* const pointer = obtain(size);
  if (pointer == nullptr) {
    throw std::bad_alloc();
  }
  return pointer;
}

}  // namespace

void* operator new(std::size_t size) { return obtainOrThrow(size); }
void* operator new[](std::size_t size) { return obtainOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t& /*unused*/) noexcept { return obtain(size); }
void* operator new[](std::size_t size, const std::nothrow_t& /*unused*/) noexcept { return obtain(size); }
void operator delete(void* pointer) noexcept { release(pointer, 0, false); }
void operator delete[](void* pointer) noexcept { release(pointer, 0, false); }
void operator delete(void* pointer, std::size_t size) noexcept { release(pointer, size, true); }
void operator delete[](void* pointer, std::size_t size) noexcept { release(pointer, size, true); }
void operator delete(void* pointer, const std::nothrow_t& /*unused*/) noexcept { release(pointer, 0, false); }
void operator delete[](void* pointer, const std::nothrow_t& /*unused*/) noexcept { release(pointer, 0, false); }

namespace {

using bounded_array::BasicBoundedArray;
using bounded_array::BasicBoundedMdArray;
using bounded_array::BasicBoundedMdSpan;
using bounded_array::ColumnMajor;
using bounded_array::IndexRange;
using bounded_array::RowMajor;

// An element that counts the live ones and the constructions since it was
// armed, and throws from the construction that finds `buildsLeft` at 0.
// Every constructor, moves included, can throw.
struct Element {
  static inline int live = 0;
  static inline int built = 0;
  static inline int buildsLeft = -1;
  static inline const void* last = nullptr;  // the address of the last one built, so that none is optimised away

  int value = 0;

  Element() { build(this); }
  Element(int v) : value(v) { build(this); }  // NOLINT(google-explicit-constructor,hicpp-explicit-conversions)
  Element(const Element& other) : value(other.value) { build(this); }
  // Throws when told to, as the others do.
  // NOLINTNEXTLINE(performance-noexcept-move-constructor,cppcoreguidelines-noexcept-move-operations,bugprone-exception-escape)
  Element(Element&& other) : value(other.value) { build(this); }
  Element& operator=(const Element&) = default;
  Element& operator=(Element&&) = default;
  ~Element() { --live; }
  bool operator==(const Element&) const = default;

 private:
  static void build(const void* at) {
    if (buildsLeft == 0) {
      buildsLeft = -1;
      throw std::runtime_error("element construction failed");
    }
    if (buildsLeft > 0) {
      --buildsLeft;
    }
    ++built;
    last = at;
    ++live;
  }
};

// The construction after `failAt` more from here on throws; -1: none does.
// What is counted from here on is what the array being made does.
void arm(int failAt) {
  Element::built = 0;
  Element::buildsLeft = failAt;
  heap.seen = 0;
}

// One way of making an array: `make(failAt)` makes what it copies from, if
// anything, then arms the failure and makes the array of `elements`
// elements, and destroys both.
struct MakeCase {
  std::string name;
  std::size_t elements;
  std::function<void(int failAt)> make;
};

void PrintTo(const MakeCase& c, std::ostream* out) { *out << c.name; }

// A 2-D and a 3-D source of 12 elements, 10 * i + j (+ k).
template <class T, class Layout = RowMajor>
BasicBoundedMdArray<T, 2, Layout> grid() {
  BasicBoundedMdArray<T, 2, Layout> a({-1, 2}, {3, 7}, 0);
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {
      a(i, j) = (10 * i) + j;
    }
  }
  return a;
}
template <class T, class Layout = RowMajor>
BasicBoundedMdArray<T, 3, Layout> cube() {
  return BasicBoundedMdArray<T, 3, Layout>({0, 2}, {-3, 0}, {5, 7}, std::array{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

const std::vector<MakeCase>& makeCases() {
  using Array = BasicBoundedArray<Element>;
  using Grid = BasicBoundedMdArray<Element, 2>;
  using ColumnGrid = BasicBoundedMdArray<Element, 2, ColumnMajor>;
  static const std::vector<MakeCase> cases = {
      {"Count", 6,
       [](int failAt) {
         arm(failAt);
         (void)Array(6);
       }},
      {"LowerUpper", 7,
       [](int failAt) {
         arm(failAt);
         (void)Array(-3, 4);
       }},
      {"LowerUpperValue", 7,
       [](int failAt) {
         const Element value(5);
         arm(failAt);
         (void)Array(-3, 4, value);
       }},
      {"LowerBracedList", 4,
       [](int failAt) {
         arm(failAt);
         (void)Array(-2, {Element(1), 2, 3, 4});
       }},
      {"LowerVectorOfElements", 5,
       [](int failAt) {
         const std::vector<Element> values{1, 2, 3, 4, 5};
         arm(failAt);
         (void)Array(-1, values);
       }},
      {"LowerVectorOfInts", 5,
       [](int failAt) {
         arm(failAt);
         (void)Array(-1, std::vector<int>{1, 2, 3, 4, 5});
       }},
      {"LowerInputRange", 5,
       [](int failAt) {
         std::istringstream numbers("1 2 3 4 5");
         arm(failAt);
         (void)Array(-1, std::views::istream<int>(numbers));
       }},
      {"LowerInputRangeBeyondItsFirstMemory", 20,
       [](int failAt) {
         std::istringstream numbers("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20");
         arm(failAt);
         (void)Array(-1, std::views::istream<int>(numbers));
       }},
      {"Copy", 6,
       [](int failAt) {
         const Array source(-2, 4);
         arm(failAt);
         (void)Array(source);
       }},
      {"CopyAssignment", 6,
       [](int failAt) {
         const Array source(-2, 4);
         Array target(0, 3);
         arm(failAt);
         target = source;
       }},
      {"MdRanges", 12,
       [](int failAt) {
         arm(failAt);
         (void)Grid({-1, 2}, {3, 7});
       }},
      {"MdRangesColumnMajor", 12,
       [](int failAt) {
         arm(failAt);
         (void)ColumnGrid({-1, 2}, {3, 7});
       }},
      {"MdRangesValue", 12,
       [](int failAt) {
         const Element value(9);
         arm(failAt);
         (void)Grid({-1, 2}, {3, 7}, value);
       }},
      {"MdRangesVectorOfElements", 6,
       [](int failAt) {
         const std::vector<Element> values{1, 2, 3, 4, 5, 6};
         arm(failAt);
         (void)ColumnGrid({0, 2}, {-1, 2}, values);
       }},
      {"MdRangesArrayOfInts", 12,
       [](int failAt) {
         arm(failAt);
         (void)BasicBoundedMdArray<Element, 3>({0, 2}, {-3, 0}, {5, 7},
                                               std::array{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
       }},
      {"MdCopy", 12,
       [](int failAt) {
         const Grid source = grid<Element>();
         arm(failAt);
         (void)Grid(source);
       }},
      {"MdCopyAssignment", 12,
       [](int failAt) {
         const ColumnGrid source = grid<Element, ColumnMajor>();
         ColumnGrid target({0, 1}, {0, 2});
         arm(failAt);
         target = source;
       }},
      {"MdFromArrayInTheOtherOrder", 12,
       [](int failAt) {
         const ColumnGrid source = grid<Element, ColumnMajor>();
         arm(failAt);
         (void)Grid(source);
       }},
      {"MdFromArrayOfInts", 12,
       [](int failAt) {
         const auto source = cube<int>();
         arm(failAt);
         (void)BasicBoundedMdArray<Element, 3, ColumnMajor>(source);
       }},
      {"MdFromBlock", 6,
       [](int failAt) {
         const auto source = grid<int>();
         arm(failAt);
         (void)ColumnGrid(source.block({0, 2}, {4, 7}));
       }},
      {"MdFromStridedColumn", 3,
       [](int failAt) {
         const auto source = grid<Element>();
         arm(failAt);
         (void)BasicBoundedMdArray<Element, 1>(source.slice<1>(5));
       }},
      {"MdFromView3D", 12,
       [](int failAt) {
         const auto source = cube<Element, ColumnMajor>();
         arm(failAt);
         (void)BasicBoundedMdArray<Element, 3>(BasicBoundedMdSpan<const Element, 3, ColumnMajor>(source));
       }},
  };
  return cases;
}

class ThrowingElement : public testing::TestWithParam<MakeCase> {
 protected:
  void SetUp() override {
    Element::live = 0;
    heap.wrongSizes = 0;
  }
};

// Made once without a failure, to count its constructions; then once for
// each of them failing in turn.
TEST_P(ThrowingElement, LeavesNoElementAndNoStorageBehind) {
  const MakeCase& c = GetParam();
  const Heap before = heap;
  heap.watched = c.elements * sizeof(Element);
  c.make(-1);
  const int constructions = Element::built;
  ASSERT_GE(constructions, static_cast<int>(c.elements));
  EXPECT_GE(heap.seen, 1U) << "the storage was not seen obtained";
  EXPECT_EQ(Element::live, 0);
  EXPECT_EQ(heap.blocks, before.blocks);
  EXPECT_EQ(heap.bytes, before.bytes);

  bool storageMadeAndFailed = false;
  for (int failAt = 0; failAt < constructions; ++failAt) {
    bool thrown = false;
    try {
      c.make(failAt);
    } catch (const std::runtime_error&) {
      thrown = true;
    }
    // Compared before anything else allocates.
    const Heap after = heap;
    const int live = Element::live;
    EXPECT_TRUE(thrown) << "construction " << failAt;
    EXPECT_EQ(live, 0) << "construction " << failAt << ": elements left alive";
    EXPECT_EQ(after.blocks, before.blocks) << "construction " << failAt << ": blocks left outstanding";
    EXPECT_EQ(after.bytes, before.bytes) << "construction " << failAt << ": bytes left outstanding";
    storageMadeAndFailed = storageMadeAndFailed || after.seen > 0;
  }
  EXPECT_TRUE(storageMadeAndFailed) << "no failure came after the storage was obtained";
  EXPECT_EQ(heap.wrongSizes, 0U) << "storage given back with another size than it was obtained with";
}

INSTANTIATE_TEST_SUITE_P(Table, ThrowingElement, testing::ValuesIn(makeCases()),
                         [](const testing::TestParamInfo<MakeCase>& param) { return param.param.name; });

// The counting sees an array's storage, of exactly its elements' size, and
// its release.
TEST(Heap, CountsAnArraysStorageExactly) {
  const Heap before = heap;
  heap.wrongSizes = 0;
  {
    const BasicBoundedArray<Element> a(-3, 97);
    EXPECT_EQ(heap.blocks, before.blocks + 1);
    EXPECT_EQ(heap.bytes, before.bytes + (100 * sizeof(Element)));
    const BasicBoundedMdArray<Element, 3> b({0, 2}, {0, 3}, {0, 5});
    EXPECT_EQ(heap.bytes, before.bytes + (130 * sizeof(Element)));
  }
  EXPECT_EQ(heap.blocks, before.blocks);
  EXPECT_EQ(heap.bytes, before.bytes);
  EXPECT_EQ(heap.wrongSizes, 0U);
}

}  // namespace
