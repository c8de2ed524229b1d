// gsl::at on a gsl::span over a vector's elements: always checked.
#include <gsl/span>
#include <gsl/span_ext>

#include <vector>

#include "loops.hpp"

namespace bench {
namespace {

// Reaches a vector's elements through a span, with indexes that start at a chosen lower bound. The
// span refers to the vector beside it, so copying the struct would leave it on the source's
// elements.
struct SpanArray {
  using value_type = int;
  std::vector<int> storage;
  gsl::span<int> elements;
  int lowerBound;
  [[nodiscard]] auto begin() const { return elements.begin(); }
  [[nodiscard]] auto end() const { return elements.end(); }
};

struct GslAtAdapter {
  using Array = SpanArray;
  static Array make(int lower, int upper) {
    Array a{std::vector<int>(static_cast<std::size_t>(upper - lower)), {}, lower};
    // Moving the vector keeps its buffer, so the span survives the return.
    a.elements = gsl::span<int>(a.storage);
    return a;
  }
  static int lower(const Array& a) { return a.lowerBound; }
  static int upper(const Array& a) { return a.lowerBound + static_cast<int>(a.elements.size()); }
  // With lower bound -1, index -1 becomes 0.
  static int& at(Array& a, int index) { return gsl::at(a.elements, index - a.lowerBound); }
  static const int& at(const Array& a, int index) { return gsl::at(a.elements, index - a.lowerBound); }
};

}  // namespace

AccessPath<int> gslAtPath() { return Loops<GslAtAdapter>::path("gsl::at"); }

}  // namespace bench
