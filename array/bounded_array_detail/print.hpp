// Printing arrays and views of any rank, to a stream and through
// std::format, in one form, which is stable:
//
//   [<l0>, <u0>) x [<l1>, <u1>) x ...: {{<element>, ...}, {...}, ...}
//
// the ranges and then the elements nested by dimension, in index order
// whatever the storage order: "[-2, 1): {7, 0, 54}", "[0, 0): {}",
// "[-1, 1) x [0, 3): {{1, 2, 3}, {4, 5, 6}}". The bounds are always signed
// decimal. The elements are written as the stream or the format options
// say: a stream's flags, and its width for each element rather than for the
// whole; std::format("{:>3}", a) formats each element with ">3". Elements
// of signed char and unsigned char are numbers, as std::format writes them,
// so that an array of bytes is one readable line.
#ifndef BOUNDED_ARRAY_DETAIL_PRINT_HPP_
#define BOUNDED_ARRAY_DETAIL_PRINT_HPP_

#include <concepts>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <version>

#include "array_core.hpp"
#include "basic_bounded_array.hpp"
#include "basic_bounded_span.hpp"
#include "contracts.hpp"
#include "index.hpp"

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

// Writes the form above through `sink`: sink.text(std::string_view) for the
// punctuation and the bounds, sink.element(e) for each element.
template <class Sink, class View>
void writeNested(Sink& sink, const View& elements) {
  sink.text("{");
  std::string_view separator;
  for (const int i : elements.indexes(0)) {
    sink.text(separator);
    if constexpr (View::rank() == 1) {
      sink.element(elements(i));
    } else {
      writeNested(sink, elements.template slice<0>(i));
    }
    separator = ", ";
  }
  sink.text("}");
}
template <class Sink, class View>
void writeArray(Sink& sink, const View& elements) {
  const auto text = [&sink](std::string_view piece) { sink.text(piece); };
  for (std::size_t d = 0; d < View::rank(); ++d) {
    sink.text(d == 0 ? "[" : " x [");
    appendDecimal(IndexValue::of(elements.lower(d)), text);
    sink.text(", ");
    appendDecimal(IndexValue::of(elements.upper(d)), text);
    sink.text(")");
  }
  sink.text(": ");
  writeNested(sink, elements);
}

// An element as a stream writes it: bytes as numbers.
template <class T>
[[nodiscard]] constexpr const auto& printable(const T& element) noexcept {
  return element;
}
[[nodiscard]] constexpr int printable(const signed char& element) noexcept { return element; }
[[nodiscard]] constexpr int printable(const unsigned char& element) noexcept { return element; }

template <class Char, class Traits, class T>
concept Streamable = requires(std::basic_ostream<Char, Traits>& out, const T& element) { out << printable(element); };

}  // namespace detail

namespace detail {

// Writes to a stream, through the stream, so that its state and its tie
// are honoured as for any other output; its width applies to each element.
template <class Char, class Traits>
struct StreamSink {
  std::basic_ostream<Char, Traits>& out;
  std::streamsize width;
  void text(std::string_view piece) {
    for (const char c : piece) {
      out.put(out.widen(c));
    }
  }
  template <class T>
  void element(const T& value) {
    out.width(width);
    out << printable(value);
  }
};

}  // namespace detail

// Writes `elements` in the form above.
template <class Char, class Traits, detail::Bounded A>
  requires detail::Streamable<Char, Traits, typename std::remove_cvref_t<A>::value_type>
std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>& out, const A& elements) {
  detail::StreamSink<Char, Traits> sink{out, out.width(0)};
  detail::writeArray(sink, elements);
  return out;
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

}  // namespace bounded_array

#if defined(__cpp_lib_format)

// Arrays and views of any rank, in the form their operator<< writes; the
// format options, if any, are each element's.
template <class T, std::size_t Rank, class Layout, class S, class Char>
  requires std::semiregular<std::formatter<std::remove_cv_t<T>, Char>>
struct std::formatter<bounded_array::BasicBoundedSpan<T, Rank, Layout, S>, Char> {
  constexpr auto parse(std::basic_format_parse_context<Char>& context) { return element.parse(context); }

  template <class Context>
  auto format(const bounded_array::BasicBoundedSpan<T, Rank, Layout, S>& elements, Context& context) const {
    Sink<Context> sink{element, context, context.out()};
    bounded_array::detail::writeArray(sink, elements);
    return sink.out;
  }

 private:
  template <class Context>
  struct Sink {
    const std::formatter<std::remove_cv_t<T>, Char>& each;
    Context& context;
    typename Context::iterator out;
    void text(std::string_view piece) { out = bounded_array::detail::writeText<Char>(out, piece); }
    template <class V>
    void element(const V& value) {
      context.advance_to(out);
      out = each.format(value, context);
    }
  };

  std::formatter<std::remove_cv_t<T>, Char> element;
};

template <class T, std::size_t Rank, class Layout, class S, class Char>
  requires std::semiregular<std::formatter<T, Char>>
struct std::formatter<bounded_array::BasicBoundedArray<T, Rank, Layout, S>, Char>
    : std::formatter<bounded_array::detail::SpanFor<const T, Rank, Layout, S>, Char> {};

#endif

#endif  // BOUNDED_ARRAY_DETAIL_PRINT_HPP_
