# GDB pretty-printers for bounded_array.
#
# GDB loads this file on its own: every program built with <bounded_array>
# names it, by absolute path, in its .debug_gdb_scripts section (see
# bounded_array_detail/gdb_scripts.hpp). It can also be loaded by hand with
# `source bounded_array_printers.py`.
#
# What `print` shows, for an array over [-2, 6) and views of it:
#
#   BasicBoundedArray<T>   [-2, 6) = {[-2] = 7, [-1] = 0, [0] = 54, ...}
#   BasicBoundedSpan<T>    view [-2, 6) = {[-2] = 7, [-1] = 0, ...}
#   IndexView              indexes [-2, 6)
#
# An empty array is `[0, 0) = {}` (its bounds as they are kept, which need
# not be 0), an empty view `view [3, 3) = {}`. Each element is a child named
# by its index, so `set print elements N` limits how many are shown and
# `set print pretty on` puts one on a line. The element type may be any
# type GDB can print; typedefs, const and references are seen through.

import gdb
import gdb.printing


def _int(value):
    """An int from a gdb.Value of an integer or enumeration type."""
    return int(value.cast(gdb.lookup_type("int")))


def _bounds(value):
    """(lower, upper) of an object with a `bounds` member."""
    bounds = value["bounds"]
    return _int(bounds["lowerBound"]), _int(bounds["upperBound"])


class _RangePrinter:
    """Elements lower() ... upper() - 1, from a pointer to the first."""

    def __init__(self, value, first_member, prefix):
        self._lower, self._upper = _bounds(value)
        self._first = value[first_member]
        self._prefix = prefix

    def to_string(self):
        text = "%s[%d, %d)" % (self._prefix, self._lower, self._upper)
        # GDB prints nothing after a value that has no children.
        return text + " = {}" if self._upper <= self._lower else text

    def children(self):
        # A generator: GDB stops asking after `print elements` children,
        # so a large array is never read in full.
        for offset in range(max(self._upper - self._lower, 0)):
            yield "[%d]" % (self._lower + offset), (self._first + offset).dereference()


class BoundedArrayPrinter(_RangePrinter):
    def __init__(self, value):
        super().__init__(value, "storage", "")


class BoundedSpanPrinter(_RangePrinter):
    def __init__(self, value):
        super().__init__(value, "elements", "view ")


class IndexViewPrinter:
    def __init__(self, value):
        self._first = _int(value["first_"])
        self._last = _int(value["last_"])

    def to_string(self):
        return "indexes [%d, %d)" % (self._first, self._last)


def build_printer():
    printer = gdb.printing.RegexpCollectionPrettyPrinter("bounded_array")
    printer.add_printer("BasicBoundedArray", r"^bounded_array::BasicBoundedArray<.*>$", BoundedArrayPrinter)
    printer.add_printer("BasicBoundedSpan", r"^bounded_array::BasicBoundedSpan<.*>$", BoundedSpanPrinter)
    printer.add_printer("IndexView", r"^bounded_array::IndexView$", IndexViewPrinter)
    return printer


# GDB loads a script named by several objfiles of one program once, so the
# printers belong to the program space rather than to the objfile that
# happened to be first; `replace` lets the file be loaded again.
gdb.printing.register_pretty_printer(gdb.current_progspace(), build_printer(), replace=True)
