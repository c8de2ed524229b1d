// Arrays of any rank over every access path, in one run, so that each can
// be read as a ratio to the raw pointer with hand-written offsets measured
// beside it (see ratios.py). Two sizes: 16 KiB of elements in all (in L1)
// and 256 MiB (far past the last-level cache). Before anything is measured,
// every stencil path takes one step on a small grid and must give exactly
// the raw loop's result, and the nested loops' sums must agree.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "md_path.hpp"

namespace bench::md {
namespace {

struct Size {
  const char* name;
  std::size_t bytes;
};
constexpr Size sizes[] = {{"16KiB", std::size_t{16} << 10U}, {"256MiB", std::size_t{256} << 20U}};

constexpr double r = 0.125;

// Every nested loop of every path, each loop's raw path first.
template <class T>
std::vector<NestedPath<T>> nestedPaths() {
  std::vector<NestedPath<T>> all;
  for (const NestedPath<T>* raw = rawNestedPaths<T>(); raw->name != nullptr; ++raw) {
    all.push_back(*raw);
    for (const NestedPath<T>* p = boundedNestedPaths<T>(); p->name != nullptr; ++p) {
      if (std::string(p->loop) == raw->loop) {
        all.push_back(*p);
      }
    }
  }
  return all;
}

// Every stencil path, the raw one first.
std::vector<StencilPath> stencilPaths() {
  std::vector<StencilPath> all{rawStencilPath(), shiftedStencilPath(), plainStencilPath(), vectorStencilPath(),
                               vectorAtStencilPath()};
#ifdef BENCH_HAVE_BOOST
  all.push_back(boostStencilPath());
#endif
#ifdef BENCH_HAVE_MDSPAN_HARDENED
  all.push_back(mdspanStencilPath());
#endif
  return all;
}

// The extents of `bytes` of elements of `size` in `rank` dimensions, powers
// of two as near equal as they can be, the later ones the larger.
Extents extentsOf(std::size_t bytes, std::size_t size, int rank) {
  int bits = 0;
  while ((std::size_t{2} << static_cast<unsigned>(bits)) <= bytes / size) {
    ++bits;
  }
  int extents[3] = {1, 1, 1};
  for (int d = 0; d < rank; ++d) {
    const int share = bits / (rank - d);
    extents[d] = 1 << share;
    bits -= share;
  }
  return {extents[0], extents[1], extents[2]};
}

template <class T>
class Handle {
 public:
  Handle(void* array, void (*destroy)(void*)) : array_(array, destroy) {}
  [[nodiscard]] void* get() const { return array_.get(); }

 private:
  std::unique_ptr<void, void (*)(void*)> array_;
};

template <class T>
void registerNested(const NestedPath<T>& path, const Size& size) {
  const Extents extents = extentsOf(size.bytes, sizeof(T), std::string(path.loop) == "rows3" ? 3 : 2);
  const auto name = [&](const char* what) {
    return std::string(Element<T>::name) + "/" + path.loop + "_" + what + "/" + size.name + "/" + path.name;
  };
  const std::size_t bytes = size.bytes;
  benchmark::RegisterBenchmark(name("read").c_str(), [=](benchmark::State& state) {
    const Handle<T> array(path.make(extents), path.destroy);
    for (auto _ : state) {
      benchmark::DoNotOptimize(path.sum(array.get()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
  });
  benchmark::RegisterBenchmark(name("write").c_str(), [=](benchmark::State& state) {
    const Handle<T> array(path.make(extents), path.destroy);
    int value = 0;
    for (auto _ : state) {
      path.write(array.get(), ++value);
      benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
  });
}

// Two grids of (n + 2) x (m + 2) doubles, together `bytes`.
void registerStencil(const StencilPath& path, const Size& size) {
  const Extents extents = extentsOf(size.bytes / 2, sizeof(double), 2);
  const int n = extents.n0 - 2;
  const int m = extents.n1 - 2;
  const std::size_t bytes = size.bytes;
  const std::string name = std::string("double/stencil/") + size.name + "/" + path.name;
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
    const Handle<double> grids(path.make(n, m), path.destroy);
    for (auto _ : state) {
      path.step(grids.get(), r);
      benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
  });
}

// Whether every stencil path gives the raw loop's result, bit for bit (the
// same operations in the same order), on a grid of every shape class: more
// rows than columns, one row, a few.
bool stencilsAgree() {
  const std::vector<StencilPath> paths = stencilPaths();
  bool agree = true;
  for (const auto& [n, m] : {std::pair{7, 13}, std::pair{1, 5}, std::pair{30, 62}}) {
    const auto count = static_cast<std::size_t>(n + 2) * static_cast<std::size_t>(m + 2);
    std::vector<double> expected(count);
    std::vector<double> got(count);
    for (std::size_t p = 0; p < paths.size(); ++p) {
      const Handle<double> grids(paths[p].make(n, m), paths[p].destroy);
      paths[p].step(grids.get(), r);
      paths[p].result(grids.get(), p == 0 ? expected.data() : got.data());
      if (p != 0 && got != expected) {
        std::fprintf(stderr, "the stencil through %s differs from %s's on %d x %d\n", paths[p].name, paths[0].name, n,
                     m);
        agree = false;
      }
    }
  }
  return agree;
}

// Whether the paths of each nested loop sum the same after the same write.
template <class T>
bool nestedAgree() {
  bool agree = true;
  const NestedPath<T>* first = nullptr;
  typename NestedPath<T>::Sum expected{};
  for (const NestedPath<T>& p : nestedPaths<T>()) {
    const Extents extents{5, 7, 3};
    const Handle<T> array(p.make(extents), p.destroy);
    p.write(array.get(), 3);
    const auto sum = p.sum(array.get());
    if (first == nullptr || std::string(first->loop) != p.loop) {
      first = &p;
      expected = sum;
    } else if (sum != expected) {
      std::fprintf(stderr, "the %s loops through %s differ from %s's\n", p.loop, p.name, first->name);
      agree = false;
    }
  }
  return agree;
}

}  // namespace
}  // namespace bench::md

int main(int argc, char** argv) {
  if (!bench::md::stencilsAgree() || !bench::md::nestedAgree<int>() || !bench::md::nestedAgree<double>()) {
    return 1;
  }
  for (const bench::md::Size& size : bench::md::sizes) {
    for (const auto& path : bench::md::nestedPaths<double>()) {
      bench::md::registerNested(path, size);
    }
    for (const auto& path : bench::md::nestedPaths<int>()) {
      bench::md::registerNested(path, size);
    }
    for (const auto& path : bench::md::stencilPaths()) {
      bench::md::registerStencil(path, size);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
