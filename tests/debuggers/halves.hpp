// A second translation unit that includes the library, so that the
// program's .debug_gdb_scripts entry is seen merged from two objects.
#ifndef BOUNDED_ARRAY_TESTS_GDB_HALVES_HPP_
#define BOUNDED_ARRAY_TESTS_GDB_HALVES_HPP_

#include <bounded_array>

// Sets each element to half its index.
void fillWithHalves(bounded_array::BasicBoundedArray<double>& array);

#endif  // BOUNDED_ARRAY_TESTS_GDB_HALVES_HPP_
