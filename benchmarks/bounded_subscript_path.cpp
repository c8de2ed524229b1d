// This library's 1-D array reached through a[i], which must cost what
// element(i) costs.
#include "bounded_adapter.hpp"
#include "loops.hpp"

namespace bench {

// The views' gathers take no subscript, and are measured once, with element.
template <class T>
AccessPath<T> boundedArraySubscriptPath() {
  AccessPath<T> p = Loops<BoundedArrayAdapter<T, true>>::path("a[i]");
  p.gatherCopy = nullptr;
  return p;
}

template AccessPath<int> boundedArraySubscriptPath();
template AccessPath<double> boundedArraySubscriptPath();
template AccessPath<Pair> boundedArraySubscriptPath();

}  // namespace bench
