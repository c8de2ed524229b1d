// The table of one path's kernel, made from a struct K with
//
//   struct Arrays;                          // every array the kernel reads or writes
//   static Arrays make(int n);              // inputs filled, r stored in Arrays::r
//   static void run(Arrays&);               // the measured call
//   static void result(const Arrays&, double* out);
//
// Include it only from a path's own translation unit.
#ifndef BOUNDED_ARRAY_BENCHMARKS_KERNEL_TABLE_HPP_
#define BOUNDED_ARRAY_BENCHMARKS_KERNEL_TABLE_HPP_

#include "kernel_path.hpp"

namespace bench::kernels {

template <class K>
KernelPath tableOf(const char* name) {
  using Arrays = typename K::Arrays;
  return {name, [](int n) -> void* { return new Arrays(K::make(n)); },
          [](void* arrays) { delete static_cast<Arrays*>(arrays); },
          [](void* arrays) { K::run(*static_cast<Arrays*>(arrays)); },
          [](const void* arrays, double* out) { K::result(*static_cast<const Arrays*>(arrays), out); }};
}

// The table for `kernel` from the path's three structs, by kernel.
template <class Stencil5, class Heat7, class Matmul>
KernelPath tableFor(Kernel kernel, const char* name) {
  switch (kernel) {
    case Kernel::stencil5:
      return tableOf<Stencil5>(name);
    case Kernel::heat7:
      return tableOf<Heat7>(name);
    case Kernel::matmul:
      return tableOf<Matmul>(name);
  }
  return {};
}

}  // namespace bench::kernels

#endif  // BOUNDED_ARRAY_BENCHMARKS_KERNEL_TABLE_HPP_
