// Random sequences of operations on a few arrays, each checked against a
// plain model: bounds anywhere in the int range (with small extents), reads
// and writes through element, the subscript and at, copies, moves,
// assignments and swaps, sections, reindexed views and gathers. Indexes of any width, valid or not, go through at(),
// which must throw exactly for those outside the model's range, with the
// facts of the model; element() and the subscript end the process on those,
// which the death tests cover.
#include <bounded_array>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace {

using bounded_array::BoundedArray;
using bounded_array::BoundedSpan;
using bounded_array::IndexError;
using bounded_array::IndexValue;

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

// Whether the model's range holds `index`, computed without the library.
bool modelContains(const Model& model, IndexValue index) {
  const std::int64_t lower = model.lower;
  const std::int64_t upper = model.upper;
  if (index.negative) {
    return index.magnitude <= std::uint64_t{1} << 31U && -static_cast<std::int64_t>(index.magnitude) >= lower &&
           -static_cast<std::int64_t>(index.magnitude) < upper;
  }
  return index.magnitude < std::uint64_t{1} << 31U && static_cast<std::int64_t>(index.magnitude) >= lower &&
         static_cast<std::int64_t>(index.magnitude) < upper;
}

// Reads `index` through at() of an array or a view and checks it against
// the model.
template <class Array, class I>
void probe(const Array& array, const Model& model, I index) {
  const IndexValue value = IndexValue::of(index);
  const bool inside = modelContains(model, value);
  require(array.contains(index) == inside);
  try {
    const int& element = array.at(index);
    require(inside);
    require(&element == &array[index]);
    require(element == valueAt(model, static_cast<int>(index)));
  } catch (const IndexError& error) {
    require(!inside);
    require(error.index() == index && error.lower() == model.lower && error.upper() == model.upper);
  }
}

// An index near the model's range (or anywhere), of a type the input picks.
template <class Array>
void probeAny(FuzzedDataProvider& input, const Array& array, const Model& model) {
  const auto near = static_cast<std::int64_t>(model.lower) + input.ConsumeIntegralInRange<int>(-3, 70);
  switch (input.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      probe(array, model, static_cast<int>(std::clamp<std::int64_t>(near, INT_MIN, INT_MAX)));
      break;
    case 1:
      probe(array, model, near);
      break;
    case 2:  // wraps to the near index in 32 bits but is not it
      probe(array, model, near + (std::int64_t{input.ConsumeIntegralInRange<int>(1, 3)} << 32U));
      break;
    case 3:
      probe(array, model, static_cast<std::uint64_t>(near));
      break;
    default:
      probe(array, model, input.ConsumeIntegral<std::int64_t>());
      break;
  }
}

// The model of the section [first, last) of `whole`.
Model sectionModel(const Model& whole, int first, int last) {
  Model part{first, std::max(first, last), {}};
  for (const auto& [index, value] : whole.values) {
    if (index >= part.lower && index < part.upper) {
      part.values[index] = value;
    }
  }
  return part;
}

// A section that the model says is valid: inside the range, or empty
// anywhere. Checks it, probes it, and writes through it.
void sectionOf(FuzzedDataProvider& input, BoundedArray& array, Model& model) {
  int first = 0;
  int last = 0;
  if (input.ConsumeBool() || model.lower == model.upper) {
    first = input.ConsumeIntegral<int>();
    last = static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{first} - input.ConsumeIntegralInRange<int>(0, 3), INT_MIN, INT_MAX));
  } else {
    first = input.ConsumeIntegralInRange<int>(model.lower, model.upper);
    last = input.ConsumeIntegralInRange<int>(first, model.upper);
  }
  const BoundedSpan section =
      input.ConsumeBool() ? array.section(first, last) : BoundedSpan(array).section(std::int64_t{first}, last);
  const Model part = sectionModel(model, first, last);
  require(section.lower() == part.lower && section.upper() == part.upper);
  for (const int i : section.indexes()) {
    require(&section[i] == &array[i]);
  }
  probeAny(input, section, part);
  probeAny(input, std::as_const(array).section(first, last), part);
  if (!section.empty()) {
    const int index = pickIndex(input, part);
    section[index] = input.ConsumeIntegral<int>();
    model.values[index] = section[index];
  }
}

// A reindexed view of the array: the same elements, shifted.
void reindex(FuzzedDataProvider& input, const BoundedArray& array, const Model& model) {
  const std::int64_t room = std::int64_t{INT_MAX} - static_cast<std::int64_t>(array.size());
  const int lower = static_cast<int>(input.ConsumeIntegralInRange<std::int64_t>(INT_MIN, room));
  const auto view = array.reindexed(lower);
  Model shifted{lower, static_cast<int>(lower + static_cast<std::int64_t>(array.size())), {}};
  for (const auto& [index, value] : model.values) {
    shifted.values[static_cast<int>(lower + (std::int64_t{index} - model.lower))] = value;
  }
  require(view.lower() == shifted.lower && view.upper() == shifted.upper && view.data() == array.data());
  probeAny(input, view, shifted);
}

// The elements at valid indexes of the input's choosing, by gather.
void gatherSome(FuzzedDataProvider& input, const BoundedArray& array, const Model& model) {
  if (array.empty()) {
    return;
  }
  std::vector<std::int64_t> indexes(input.ConsumeIntegralInRange<std::size_t>(0, 40));
  for (std::int64_t& index : indexes) {
    index = pickIndex(input, model);
  }
  std::vector<int> gathered;
  array.gather(indexes, std::back_inserter(gathered));
  std::vector<int> plain(indexes.size(), -1);
  require(array.section(model.lower, model.upper).gather(indexes, plain.begin()) == plain.end());
  require(gathered == plain && gathered.size() == indexes.size());
  for (std::size_t k = 0; k < indexes.size(); ++k) {
    require(gathered[k] == valueAt(model, static_cast<int>(indexes[k])));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::array<BoundedArray, 3> arrays;
  std::array<Model, 3> models;

  while (input.remaining_bytes() > 0) {
    const auto a = input.ConsumeIntegralInRange<std::size_t>(0, arrays.size() - 1);
    const auto b = input.ConsumeIntegralInRange<std::size_t>(0, arrays.size() - 1);
    switch (input.ConsumeIntegralInRange<int>(0, 12)) {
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
          if (value % 2 == 0) {
            arrays[a][index] = value;
          } else {
            arrays[a].element(index) = value;
          }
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
      case 9:  // any index of any width through at()
        probeAny(input, arrays[a], models[a]);
        break;
      case 10:
        sectionOf(input, arrays[a], models[a]);
        break;
      case 11:
        reindex(input, arrays[a], models[a]);
        break;
      case 12:
        gatherSome(input, arrays[a], models[a]);
        break;
      default:
        break;
    }
    check(arrays[a], models[a]);
    check(arrays[b], models[b]);
  }
  return 0;
}
