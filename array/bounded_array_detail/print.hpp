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
#include "basic_bounded_span.hpp"
#include "index.hpp"
#include "violation.hpp"

#if defined(__cpp_lib_format)
#include <format>
#endif

namespace bounded_array {

namespace detail {

// Writes "[lower, upper): {" to `out`, an output iterator of `Char`.
template <class Char, class Out>
constexpr Out writeOpening(Out out, int lower, int upper) {
  const auto put = [&out](std::string_view text) {
    for (const char c : text) {
      *out++ = static_cast<Char>(c);
    }
  };
  std::array<char, 16> digits{};
  put("[");
  put(std::string_view(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), lower).ptr));
  put(", ");
  put(std::string_view(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), upper).ptr));
  put("): {");
  return out;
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

}  // namespace detail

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

#endif

#endif  // BOUNDED_ARRAY_DETAIL_PRINT_HPP_
