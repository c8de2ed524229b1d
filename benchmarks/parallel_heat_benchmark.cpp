// The OpenMP heat step on 1, 2, 4 and 8 threads: the library's views
// (made in the parallel region, `library`, or ahead of it and shared,
// `library_shared`) against hand-written OpenMP over raw pointers (`raw`),
// and on one thread the library's step without OpenMP (`serial`), in one
// binary. Names are heat/<size>/<threads>/<path>; parallel_ratios.py
// divides each path's fastest repetition by the raw one's of the same size
// and thread count. Before measuring, every path takes the same steps from
// the same grid, and all must agree bit for bit.
#include "parallel_heat.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using parallel_heat::Grid;

constexpr double r = 0.2;

struct Size {
  const char* name;
  int rows;
  int columns;
};

// About 2 MiB per grid, within the last-level cache, and 128 MiB, past it.
constexpr Size sizes[] = {{"2MiB", 512, 510}, {"128MiB", 4096, 4094}};
constexpr int threadCounts[] = {1, 2, 4, 8};

Grid startGrid(int rows, int columns) {
  Grid u({-1, rows + 1}, {-1, columns + 1});
  for (const int i : u.indexes(0)) {
    for (const int j : u.indexes(1)) {
      u(i, j) = static_cast<double>((i * 31 + j * 17) % 23) / 22.0;
    }
  }
  return u;
}

struct Path {
  const char* name;
  void (*step)(const Grid& u, Grid& next, int rows, int columns, int threads);
};

// One benchmark: the path's step again and again, the grids swapped.
void measure(benchmark::State& state, Size size, Path path, int threads) {
  Grid u = startGrid(size.rows, size.columns);
  Grid next = u;
  while (state.KeepRunning()) {
    path.step(u, next, size.rows, size.columns, threads);
    swap(u, next);
    benchmark::ClobberMemory();
  }
}

constexpr Path paths[] = {
    {"raw", [](const Grid& u, Grid& next, int rows, int columns,
               int threads) { parallel_heat::rawStep(u.data(), next.data(), rows, columns, r, threads); }},
    {"library", [](const Grid& u, Grid& next, int rows, int columns,
                   int threads) { parallel_heat::libraryStep(u, next, rows, columns, r, threads); }},
    {"library_shared", [](const Grid& u, Grid& next, int rows, int columns,
                          int threads) { parallel_heat::librarySharedViewsStep(u, next, rows, columns, r, threads); }},
    {"serial", [](const Grid& u, Grid& next, int rows, int columns, int) {
       parallel_heat::serialStep(u, next, rows, columns, r);
     }}};

// A few steps each path on every thread count; false when a cell differs
// from the raw path's.
bool pathsAgree() {
  constexpr int rows = 97;
  constexpr int columns = 61;
  for (const int threads : threadCounts) {
    Grid expected;
    for (const Path& path : paths) {
      Grid u = startGrid(rows, columns);
      Grid next = u;
      for (int step = 0; step < 5; ++step) {
        path.step(u, next, rows, columns, threads);
        swap(u, next);
      }
      if (expected.empty()) {
        expected = u;
      } else if (u != expected) {
        std::fprintf(stderr, "the %s heat step differs from the raw one on %d threads\n", path.name, threads);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!pathsAgree()) {
    return EXIT_FAILURE;
  }
  for (const Size& size : sizes) {
    for (const int threads : threadCounts) {
      for (const Path& path : paths) {
        if (std::string_view(path.name) == "serial" && threads != 1) {
          continue;
        }
        const std::string name = std::string("heat/") + size.name + "/" + std::to_string(threads) + "/" + path.name;
        benchmark::RegisterBenchmark(name.c_str(), measure, size, path, threads)->UseRealTime();
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return EXIT_FAILURE;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return EXIT_SUCCESS;
}
