// What the compiler and build offer, named once for the other parts.
#ifndef BOUNDED_ARRAY_DETAIL_PLATFORM_HPP_
#define BOUNDED_ARRAY_DETAIL_PLATFORM_HPP_

// NOLINTBEGIN(cppcoreguidelines-macro-usage): attributes and #if tests

// Lets clang warn when a reference, pointer or span into an array outlives
// the array (a temporary's element kept past the statement), and when a view
// outlives what it views, as it does for the standard containers and spans.
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::lifetimebound)
#define BOUNDED_ARRAY_LIFETIMEBOUND [[clang::lifetimebound]]
#endif
#if __has_cpp_attribute(gsl::Owner)
#define BOUNDED_ARRAY_OWNER(T) [[gsl::Owner(T)]]
#endif
#if __has_cpp_attribute(gsl::Pointer)
#define BOUNDED_ARRAY_POINTER(T) [[gsl::Pointer(T)]]
#endif
#endif
#ifndef BOUNDED_ARRAY_LIFETIMEBOUND
#define BOUNDED_ARRAY_LIFETIMEBOUND
#endif
#ifndef BOUNDED_ARRAY_OWNER
#define BOUNDED_ARRAY_OWNER(T)
#endif
#ifndef BOUNDED_ARRAY_POINTER
#define BOUNDED_ARRAY_POINTER(T)
#endif

// A small function that every optimised caller must have inlined, because
// its arguments are objects that an out-of-line call passes through memory.
// An unoptimised build keeps the calls: forced inlining there costs the
// debugger the caller's locals under AddressSanitizer (GCC 12 drops their
// locations).
#if defined(__OPTIMIZE__) && defined(__has_cpp_attribute)
#if __has_cpp_attribute(gnu::always_inline)
#define BOUNDED_ARRAY_ALWAYS_INLINE [[gnu::always_inline]] inline
// The same for a lambda, written after its parameter list.
#define BOUNDED_ARRAY_ALWAYS_INLINE_LAMBDA __attribute__((always_inline))
#endif
#endif
#ifndef BOUNDED_ARRAY_ALWAYS_INLINE
#define BOUNDED_ARRAY_ALWAYS_INLINE inline
#define BOUNDED_ARRAY_ALWAYS_INLINE_LAMBDA
#endif

// A field accessor that an element access reads. GCC inlines the
// always_inline functions of a loop first and then stops inlining the rest
// once the function has grown past its limit, before it has proved the
// loop's indexes in range; and which of them it inlines early depends on
// the rest of the file, so that a kernel that vectorises alone can stay
// scalar beside other code over the same array type. Forced, these are
// inlined with the access wherever they are used.
// clang inlines them anyway, and forcing them changes its order of
// inlining to the worse (docs/design.md, "The plain neighbour loops").
#if defined(__GNUC__) && !defined(__clang__)
#define BOUNDED_ARRAY_ACCESSOR BOUNDED_ARRAY_ALWAYS_INLINE
#else
#define BOUNDED_ARRAY_ACCESSOR inline
#endif

// One object for the whole process, even across shared libraries built
// with hidden visibility: the handler setting and the report latch.
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(gnu::visibility)
#define BOUNDED_ARRAY_PROCESS_WIDE [[gnu::visibility("default")]]
#endif
#endif
#ifndef BOUNDED_ARRAY_PROCESS_WIDE
#define BOUNDED_ARRAY_PROCESS_WIDE
#endif

// Built with exceptions (not -fno-exceptions). Every translation unit of a
// program must agree: inline functions differ between the two.
#if defined(__cpp_exceptions)
#define BOUNDED_ARRAY_HAS_EXCEPTIONS 1
#else
#define BOUNDED_ARRAY_HAS_EXCEPTIONS 0
#endif

// NOLINTEND(cppcoreguidelines-macro-usage)

#endif  // BOUNDED_ARRAY_DETAIL_PLATFORM_HPP_
