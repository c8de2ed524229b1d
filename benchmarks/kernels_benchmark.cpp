// The kernels as users write them (kernel_path.hpp), over every path in one
// run, so that each can be read as a ratio to the raw pointer measured
// beside it (see suite_tables.py). Two sizes a kernel: one in L1, one past
// the last-level cache (the product: past L2, since its time grows as the
// cube). Before anything is measured, every path runs every kernel on small
// arrays and must give the raw loop's result.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kernel_path.hpp"

namespace bench::kernels {
namespace {

struct Size {
  const char* name;
  int n;
};

struct KernelInfo {
  Kernel kernel;
  const char* name;
  int rank;  // of the output, whose interior result() writes
  Size sizes[2];
  int checked[3];  // the extents the agreement check runs
};

// Stencils: two grids of (n + 2)^rank doubles; the product: three n x n.
constexpr KernelInfo kernels[] = {
    {Kernel::stencil5, "stencil5", 2, {{"16KiB", 30}, {"128MiB", 2894}}, {1, 7, 30}},
    {Kernel::heat7, "heat7", 3, {{"16KiB", 8}, {"128MiB", 201}}, {1, 5, 8}},
    {Kernel::matmul, "matmul", 2, {{"16KiB", 26}, {"1.5MiB", 256}}, {1, 5, 26}},
};

std::vector<KernelPath> pathsOf(Kernel kernel) {
  std::vector<KernelPath> all = {rawPath(kernel), plainPath(kernel), viewsPath(kernel), vectorAtPath(kernel)};
#ifdef BENCH_HAVE_MDSPAN_HARDENED
  all.push_back(mdspanHardenedPath(kernel));
#endif
#ifdef BENCH_HAVE_BOOST
  all.push_back(boostPath(kernel));
#endif
#ifdef BENCH_HAVE_FORTRAN
  all.push_back(fortranPath(kernel));
  all.push_back(fortranCheckedPath(kernel));
#endif
  return all;
}

class Handle {
 public:
  Handle(const KernelPath& path, int n) : arrays_(path.make(n), path.destroy) {}
  [[nodiscard]] void* get() const { return arrays_.get(); }

 private:
  std::unique_ptr<void, void (*)(void*)> arrays_;
};

std::size_t outputCount(const KernelInfo& k, int n) {
  std::size_t count = 1;
  for (int d = 0; d < k.rank; ++d) {
    count *= static_cast<std::size_t>(n);
  }
  return count;
}

// Whether every path gives the raw loop's result. Paths that add the
// neighbours in another order, or contract a * b + c into one rounding, may
// differ in the last bits, and no more.
bool pathsAgree() {
  bool agree = true;
  for (const KernelInfo& k : kernels) {
    const std::vector<KernelPath> paths = pathsOf(k.kernel);
    for (const int n : k.checked) {
      std::vector<double> expected(outputCount(k, n));
      std::vector<double> got(expected.size());
      for (std::size_t p = 0; p < paths.size(); ++p) {
        const Handle arrays(paths[p], n);
        paths[p].run(arrays.get());
        paths[p].result(arrays.get(), p == 0 ? expected.data() : got.data());
        if (p == 0) {
          continue;
        }
        for (std::size_t e = 0; e < expected.size(); ++e) {
          if (std::abs(got[e] - expected[e]) > 1e-12 * std::max(1.0, std::abs(expected[e]))) {
            std::fprintf(stderr, "%s through %s differs from %s's at n = %d, element %zu: %.17g, not %.17g\n", k.name,
                         paths[p].name, paths[0].name, n, e, got[e], expected[e]);
            agree = false;
            break;
          }
        }
      }
    }
  }
  return agree;
}

void registerAll() {
  for (const KernelInfo& k : kernels) {
    for (const Size& size : k.sizes) {
      for (const KernelPath& path : pathsOf(k.kernel)) {
        const std::string name = std::string("double/") + k.name + "/" + size.name + "/" + path.name;
        const int n = size.n;
        benchmark::RegisterBenchmark(name.c_str(), [path, n](benchmark::State& state) {
          const Handle arrays(path, n);
          for (auto _ : state) {
            path.run(arrays.get());
            benchmark::ClobberMemory();
          }
        });
      }
    }
  }
}

}  // namespace
}  // namespace bench::kernels

int main(int argc, char** argv) {
  if (!bench::kernels::pathsAgree()) {
    return 1;
  }
  bench::kernels::registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
