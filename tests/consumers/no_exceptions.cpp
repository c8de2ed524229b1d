// A program built with -fno-exceptions. With no argument it checks that
// element(), operator[] and at() reach the right elements, and exits 2 on
// the first wrong value. With a mode it makes one bad access and never
// returns normally:
//   at, const-at, wide-at   at() with a bad index, which without exceptions
//                           reports as element() does (one line on standard
//                           error, exit status 1); standard output first gets
//                           the line of that call, for the report to name.
//   count                   a count that is not a value of int, which aborts
//                           after its message.
#include <bounded_array>

#if defined(__cpp_exceptions)
#error "this program must be built with -fno-exceptions"
#endif

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

using bounded_array::BasicBoundedArray;
using bounded_array::BoundedArray;

int failures = 0;

void expect(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "wrong value: %s\n", what);
    ++failures;
  }
}

int inRange() {
  BoundedArray a(-2, 6);
  for (const int i : a.indexes()) {
    a.element(i) = 10 * i;
  }
  const BoundedArray& c = a;
  expect(a.lower() == -2 && a.upper() == 6 && a.size() == 8, "bounds of [-2, 6)");
  expect(c.element(-2) == -20 && c.element(5) == 50, "element() at both ends");
  expect(a[-2] == -20 && c[5] == 50 && c[0] == 0, "operator[] at both ends and at 0");
  expect(a.at(-2) == -20 && c.at(5) == 50, "at() at both ends");
  expect(c.at(std::int64_t{3}) == 30 && c[4U] == 40 && c.element(static_cast<std::int8_t>(-1)) == -10,
         "other index types");
  a.at(1) = 7;
  a[2] += 1;
  expect(c.element(1) == 7 && c.at(2) == 21, "writes through at() and operator[]");

  BoundedArray counted(3);
  expect(counted.lower() == 0 && counted.upper() == 3 && counted.at(2) == 0, "count constructor, zeroed");

  BasicBoundedArray<std::string_view> words(1, 3);
  words[1] = "one";
  words.at(2) = "two";
  expect(words.element(1) == "one" && words[2] == "two", "class elements");
  return failures == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return inRange();
  }
  const std::string_view mode = argv[1];
  BoundedArray a(-2, 6);
  const BoundedArray& c = a;
  if (mode == "at") {
    std::printf("%d\n", __LINE__ + 1);
    return a.at(6);
  }
  if (mode == "const-at") {
    std::printf("%d\n", __LINE__ + 1);
    return c.at(-3);
  }
  if (mode == "wide-at") {
    // 2^32 + 5: an index narrowed to int first would be 5, a valid one.
    std::printf("%d\n", __LINE__ + 1);
    return c.at((std::int64_t{1} << 32) + 5);
  }
  if (mode == "count") {
    const BoundedArray tooBig(std::int64_t{1} << 31);
    return static_cast<int>(tooBig.size());
  }
  std::fprintf(stderr, "unknown mode\n");
  return 3;
}
