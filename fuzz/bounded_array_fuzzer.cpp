// Random sequences of operations on a few arrays, each checked against a
// plain model: bounds anywhere in the int range (with small extents), reads
// and writes of valid indexes, copies, moves, assignments and swaps.
// Out-of-range access ends the process by design and is covered by the
// death tests instead.
#include <bounded_array>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

using bounded_array::BoundedArray;

struct Model {
  int lower = 0;
  int upper = 0;
  std::map<int, int> values;  // unwritten valid indexes read 0
};

// The model's value at a valid index: 0 until written.
int valueAt(const Model& model, int index) {
  const auto found = model.values.find(index);
  return found == model.values.end() ? 0 : found->second;
}

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void check(const BoundedArray& array, const Model& model) {
  require(array.lower() == model.lower && array.upper() == model.upper);
  require(array.size() == static_cast<std::size_t>(static_cast<std::int64_t>(model.upper) - model.lower));
  std::int64_t index = model.lower;
  for (const int& value : array) {
    require(value == valueAt(model, static_cast<int>(index)));
    require(&value == &array.element(static_cast<int>(index)));
    ++index;
  }
  require(index == model.upper);
}

// A valid index of a non-empty model, chosen by the input.
int pickIndex(FuzzedDataProvider& input, const Model& model) {
  return input.ConsumeIntegralInRange<int>(model.lower, model.upper - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::array<BoundedArray, 3> arrays;
  std::array<Model, 3> models;

  while (input.remaining_bytes() > 0) {
    const auto a = input.ConsumeIntegralInRange<std::size_t>(0, arrays.size() - 1);
    const auto b = input.ConsumeIntegralInRange<std::size_t>(0, arrays.size() - 1);
    switch (input.ConsumeIntegralInRange<int>(0, 8)) {
      case 0: {  // make: any lower bound, a small signed extent
        const int lower = input.ConsumeIntegral<int>();
        const std::int64_t wanted = static_cast<std::int64_t>(lower) + input.ConsumeIntegralInRange<int>(-8, 64);
        const int upper = static_cast<int>(std::clamp<std::int64_t>(wanted, INT_MIN, INT_MAX));
        arrays[a] = BoundedArray(lower, upper);
        models[a] = Model{lower, std::max(lower, upper), {}};
        break;
      }
      case 1:  // write
        if (!arrays[a].empty()) {
          const int index = pickIndex(input, models[a]);
          const int value = input.ConsumeIntegral<int>();
          arrays[a].element(index) = value;
          models[a].values[index] = value;
        }
        break;
      case 2:  // read
        if (!arrays[a].empty()) {
          const int index = pickIndex(input, models[a]);
          require(std::as_const(arrays[a]).element(index) == valueAt(models[a], index));
          require(arrays[a].contains(index));
        }
        break;
      case 3:  // copy assignment, self-assignment included
        arrays[a] = arrays[b];
        models[a] = models[b];
        break;
      case 4:  // move assignment: the source is left empty over [0, 0); self-move keeps all
        arrays[a] = std::move(arrays[b]);
        if (a != b) {
          models[a] = std::exchange(models[b], Model{});
        }
        break;
      case 5: {  // copy construction
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what is tested
        const BoundedArray copy(arrays[b]);
        check(copy, models[b]);
        break;
      }
      case 6: {  // move construction
        BoundedArray taken(std::move(arrays[b]));
        check(taken, models[b]);
        arrays[b] = std::move(taken);
        break;
      }
      case 7:  // swap
        std::swap(arrays[a], arrays[b]);
        std::swap(models[a], models[b]);
        break;
      case 8: {  // equality: the same bounds and the same values at every index
        bool same = models[a].lower == models[b].lower && models[a].upper == models[b].upper;
        for (std::int64_t i = models[a].lower; same && i < models[a].upper; ++i) {
          same = valueAt(models[a], static_cast<int>(i)) == valueAt(models[b], static_cast<int>(i));
        }
        require((arrays[a] == arrays[b]) == same);
        break;
      }
      default:
        break;
    }
    check(arrays[a], models[a]);
    check(arrays[b], models[b]);
  }
  return 0;
}
