// Printing arrays and views, to a stream and through std::format.
//
// The form, which is stable:
//
//   [<lower>, <upper>): {<element>, <element>, ...}
//
// for example "[-2, 1): {7, 0, 54}", and "[0, 0): {}" for an empty array.
// The bounds are always signed decimal. The elements are written as the
// stream or the format options say: a stream's flags, and its width
// for each element rather than for the whole; std::format("{:>3}", a)
// formats each element with ">3".
#ifndef BOUNDED_ARRAY_DETAIL_PRINT_HPP_
#define BOUNDED_ARRAY_DETAIL_PRINT_HPP_

#include <array>
#include <charconv>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <version>

#include "basic_bounded_array.hpp"
#include "basic_bounded_md_array.hpp"
#include "basic_bounded_md_span.hpp"
#include "basic_bounded_span.hpp"
#include "index.hpp"
#include "violation.hpp"

#if defined(__cpp_lib_format)
#include <format>
#endif

namespace bounded_array {

namespace detail {

// Writes `text` to `out`, an output iterator of `Char`.
template <class Char, class Out>
constexpr Out writeText(Out out, std::string_view text) {
  for (const char c : text) {
    *out++ = static_cast<Char>(c);
  }
  return out;
}

// Writes "[lower, upper)" to `out`.
template <class Char, class Out>
constexpr Out writeRange(Out out, int lower, int upper) {
  std::array<char, 16> digits{};
  out = writeText<Char>(out, "[");
  out = writeText<Char>(
      out, std::string_view(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), lower).ptr));
  out = writeText<Char>(out, ", ");
  out = writeText<Char>(
      out, std::string_view(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), upper).ptr));
  return writeText<Char>(out, ")");
}

// Writes "[lower, upper): {" to `out`.
template <class Char, class Out>
constexpr Out writeOpening(Out out, int lower, int upper) {
  return writeText<Char>(writeRange<Char>(out, lower, upper), ": {");
}

template <class Char, class Traits, class T>
std::basic_ostream<Char, Traits>& print(std::basic_ostream<Char, Traits>& out, BasicBoundedSpan<const T> elements) {
  const std::streamsize width = out.width(0);
  // Written through the stream, not its buffer, so that its state and its
  // tie are honoured as for any other output.
  std::array<Char, 32> opening{};
  const Char* const openingEnd = writeOpening<Char>(opening.data(), elements.lower(), elements.upper());
  if (!out.write(opening.data(), openingEnd - opening.data())) {
    return out;
  }
  const char* separator = "";
  for (const T& element : elements) {
    out << separator;
    out.width(width);
    out << element;
    separator = ", ";
  }
  return out << '}';
}

// Writes the ranges "[l0, u0) x [l1, u1) x ...: " of `elements`.
template <class Char, class Traits, class View>
bool printRanges(std::basic_ostream<Char, Traits>& out, const View& elements) {
  std::array<Char, 32> range{};
  for (std::size_t d = 0; d < View::rank(); ++d) {
    if (d > 0 && !out.write(range.data(), writeText<Char>(range.data(), " x ") - range.data())) {
      return false;
    }
    const Char* const rangeEnd = writeRange<Char>(range.data(), elements.lower(d), elements.upper(d));
    if (!out.write(range.data(), rangeEnd - range.data())) {
      return false;
    }
  }
  return static_cast<bool>(out.write(range.data(), writeText<Char>(range.data(), ": ") - range.data()));
}

// Writes the elements of `elements` nested by dimension, in index order:
// "{{a, b}, {c, d}}".
template <class Char, class Traits, class View>
void printNested(std::basic_ostream<Char, Traits>& out, const View& elements, std::streamsize width) {
  out << '{';
  const char* separator = "";
  for (const int i : elements.indexes(0)) {
    out << separator;
    if constexpr (View::rank() == 1) {
      out.width(width);
      out << elements(i);
    } else {
      printNested(out, elements.template slice<0>(i), width);
    }
    separator = ", ";
  }
  out << '}';
}

template <class Char, class Traits, class View>
std::basic_ostream<Char, Traits>& printMd(std::basic_ostream<Char, Traits>& out, const View& elements) {
  const std::streamsize width = out.width(0);
  if (printRanges(out, elements)) {
    printNested(out, elements, width);
  }
  return out;
}

}  // namespace detail

// Arrays and views of any rank print as their ranges and then their
// elements nested by dimension, in index order whatever the storage order:
//   [-1, 1) x [0, 3): {{1, 2, 3}, {4, 5, 6}}
// A rank-1 one prints as a BasicBoundedArray does.
template <class Char, class Traits, detail::BoundedMd A>
std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>& out, const A& elements) {
  return detail::printMd(out, elements);
}

// An index as the report line writes it: its full value in signed decimal.
template <class Char, class Traits>
std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>& out, const IndexValue& index) {
  std::string text;
  auto append = [&text](std::string_view piece) { text += piece; };
  detail::appendDecimal(index, append);
  // cppcheck-suppress stlcstrStream ; a wide stream takes a const char*, not a std::string
  return out << text.c_str();
}

template <class Char, class Traits, class T>
std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>& out, BasicBoundedSpan<T> elements) {
  return detail::print(out, BasicBoundedSpan<const T>(elements));
}

template <class Char, class Traits, class T>
std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>& out,
                                             const BasicBoundedArray<T>& elements) {
  return detail::print(out, BasicBoundedSpan<const T>(elements));
}

}  // namespace bounded_array

#if defined(__cpp_lib_format)

// The format options, if any, are each element's.
template <class T, class Char>
  requires std::semiregular<std::formatter<std::remove_cv_t<T>, Char>>
struct std::formatter<bounded_array::BasicBoundedSpan<T>, Char> {
  constexpr auto parse(std::basic_format_parse_context<Char>& context) { return element.parse(context); }

  template <class Context>
  auto format(bounded_array::BasicBoundedSpan<T> elements, Context& context) const {
    auto out = bounded_array::detail::writeOpening<Char>(context.out(), elements.lower(), elements.upper());
    bool first = true;
    for (const auto& value : elements) {
      if (!first) {
        *out++ = Char(',');
        *out++ = Char(' ');
      }
      first = false;
      context.advance_to(out);
      out = element.format(value, context);
    }
    *out++ = Char('}');
    return out;
  }

 private:
  std::formatter<std::remove_cv_t<T>, Char> element;
};

template <class T, class Char>
  requires std::semiregular<std::formatter<T, Char>>
struct std::formatter<bounded_array::BasicBoundedArray<T>, Char>
    : std::formatter<bounded_array::BasicBoundedSpan<const T>, Char> {};

// Arrays and views of any rank, in the form their operator<< writes.
template <class T, std::size_t Rank, class Layout, class D, class Char>
  requires std::semiregular<std::formatter<std::remove_cv_t<T>, Char>>
struct std::formatter<bounded_array::BasicBoundedMdSpan<T, Rank, Layout, D>, Char> {
  constexpr auto parse(std::basic_format_parse_context<Char>& context) { return element.parse(context); }

  template <class Context>
  auto format(const bounded_array::BasicBoundedMdSpan<T, Rank, Layout, D>& elements, Context& context) const {
    auto out = context.out();
    for (std::size_t d = 0; d < Rank; ++d) {
      if (d > 0) {
        out = bounded_array::detail::writeText<Char>(out, " x ");
      }
      out = bounded_array::detail::writeRange<Char>(out, elements.lower(d), elements.upper(d));
    }
    out = bounded_array::detail::writeText<Char>(out, ": ");
    return nested(elements, out, context);
  }

 private:
  template <class View, class Out, class Context>
  Out nested(const View& elements, Out out, Context& context) const {
    *out++ = Char('{');
    bool first = true;
    for (const int i : elements.indexes(0)) {
      if (!first) {
        out = bounded_array::detail::writeText<Char>(out, ", ");
      }
      first = false;
      if constexpr (View::rank() == 1) {
        context.advance_to(out);
        out = element.format(elements(i), context);
      } else {
        out = nested(elements.template slice<0>(i), out, context);
      }
    }
    *out++ = Char('}');
    return out;
  }

  std::formatter<std::remove_cv_t<T>, Char> element;
};

template <class T, std::size_t Rank, class Layout, class D, class Char>
  requires std::semiregular<std::formatter<T, Char>>
struct std::formatter<bounded_array::BasicBoundedMdArray<T, Rank, Layout, D>, Char>
    : std::formatter<bounded_array::BasicBoundedMdSpan<const T, Rank, Layout>, Char> {};

#endif

#endif  // BOUNDED_ARRAY_DETAIL_PRINT_HPP_
