// Compiled to an object: a translation unit that uses the library must get
// no static initialisation code from it, so that including it costs nothing
// at start-up and cannot take part in any initialisation-order problem. With
// WITH_IOSTREAM it also includes <iostream>, which, on a standard library
// that gives each includer a static initialiser, shows that the check sees one.
#include <bounded_array>

#ifdef WITH_IOSTREAM
#include <iostream>
#endif

int readChecked(const bounded_array::BoundedArray& a, long index);
int readOrThrow(const bounded_array::BoundedArray& a, int index);

int readChecked(const bounded_array::BoundedArray& a, long index) { return a.element(index) + a[index]; }

int readOrThrow(const bounded_array::BoundedArray& a, int index) { return a.at(index); }
