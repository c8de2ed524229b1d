// This library's 1-D array reached through element(i).
#include "bounded_adapter.hpp"
#include "loops.hpp"

namespace bench {

template <class T>
AccessPath<T> boundedArrayPath() {
  return Loops<BoundedArrayAdapter<T, false>>::path("element");
}

template AccessPath<int> boundedArrayPath();
template AccessPath<double> boundedArrayPath();
template AccessPath<Pair> boundedArrayPath();

}  // namespace bench
