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
# and for arrays and views of any rank, here a grid over [-1, 2) x [0, 3):
#
#   BasicBoundedMdArray    [-1, 2) x [0, 3) = {[-1] = {[0] = 1, [1] = 2,
#                          [2] = 3}, [0] = {[0] = 4, ...}, [1] = {...}}
#   BasicBoundedMdSpan     view [-1, 2) x [0, 3) = {[-1] = {[0] = 1, ...}, ...}
#
# nested by the first index, whatever the storage order: the elements are
# found through the strides, so a column of a row-major grid shows the
# column. Rank 1 prints as the 1-D types do.
#
# An empty array is `[0, 0) = {}` (its bounds as they are kept, which need
# not be 0), an empty view `view [3, 3) = {}`; an array or a view of any
# rank with no elements is `[4, 4) x [0, 3) = {}`. Each element, and each
# row of a higher rank, is a child named by its index, so `set print
# elements N` limits how many are shown at each level and `set print pretty
# on` puts one on a line. The element type may be any type GDB can print;
# typedefs, const and references are seen through.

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


# Arrays and views of any rank.
#
# A row of a higher rank, the elements with the first index fixed, is a
# child: to be printed by these printers, at any depth, it has to be a
# gdb.Value. It is made, outside the program's memory, as an object of the
# same type whose ranges are kept, whose pointer is moved to the row's first
# element, and whose fixed dimensions are marked by a range with its upper
# bound below its lower, which no array or view ever has.


def _find_member(type_, name):
    """(offset in bytes, type) of data member `name` of class `type_`,
    looked for in its base classes too; None when there is none."""
    for field in type_.fields():
        if getattr(field, "bitpos", None) is None or field.type is None:
            continue  # a static member
        if field.name == name:
            return field.bitpos // 8, field.type
        if field.is_base_class:
            found = _find_member(field.type.strip_typedefs(), name)
            if found is not None:
                return field.bitpos // 8 + found[0], found[1]
    return None


def _array_member(std_array):
    """(offset, element type, length) of the C array inside a std::array,
    whatever the standard library names it."""
    for field in std_array.fields():
        if getattr(field, "bitpos", None) is not None and field.type is not None:
            inner = field.type.strip_typedefs()
            if inner.code == gdb.TYPE_CODE_ARRAY:
                first, last = inner.range()
                return field.bitpos // 8, inner.target().strip_typedefs(), last - first + 1
    raise gdb.GdbError("bounded_array: %s holds no array" % std_array)


def _template_arguments(name):
    """The top-level template arguments spelled in a class's name."""
    arguments, depth, start = [], 0, name.find("<") + 1
    for at in range(start, len(name)):
        if name[at] in "<([":
            depth += 1
        elif name[at] in ">)]":
            if depth == 0:
                arguments.append(name[start:at].strip())
                break
            depth -= 1
        elif name[at] == "," and depth == 0:
            arguments.append(name[start:at].strip())
            start = at + 1
    return arguments


class _MdLayout:
    """Where a type of rank R keeps its shape and its pointer, and which
    dimension, if any, is adjacent in memory whatever its stored stride."""

    _known = {}

    @classmethod
    def of(cls, type_, pointer_member):
        key = (str(type_), pointer_member)
        if key not in cls._known:
            cls._known[key] = cls(type_, pointer_member)
        return cls._known[key]

    def __init__(self, type_, pointer_member):
        self.type = type_
        self.pointer_offset, pointer_type = _find_member(type_, pointer_member)
        self.pointer_size = pointer_type.sizeof
        self.element_type = pointer_type.target()
        shape_offset, shape_type = _find_member(type_, "shape")
        shape_type = shape_type.strip_typedefs()
        ranges_offset, ranges_type = _find_member(shape_type, "ranges")
        strides_offset, strides_type = _find_member(shape_type, "strides")
        inner, bounds_type, self.rank = _array_member(ranges_type.strip_typedefs())
        self.ranges_offset = shape_offset + ranges_offset + inner
        self.bounds_size = bounds_type.sizeof
        self.lower_offset, lower_type = _find_member(bounds_type, "lowerBound")
        self.upper_offset, _ = _find_member(bounds_type, "upperBound")
        self.bound_size = lower_type.sizeof
        inner, stride_type, _ = _array_member(strides_type.strip_typedefs())
        self.strides_offset = shape_offset + strides_offset + inner
        self.stride_size = stride_type.sizeof
        # MdShape::stride(d): the unit dimension's stride is 1, not what is kept.
        try:
            layout = type_.template_argument(2).name
        except (RuntimeError, gdb.error):
            arguments = _template_arguments(type_.name or "")
            layout = arguments[2] if len(arguments) > 2 else ""
        self.unit_dimension = {"RowMajor": self.rank - 1, "ColumnMajor": 0}.get(layout.rsplit("::", 1)[-1])
        # The target's byte order, which need not be GDB's own.
        int_type = gdb.lookup_type("int")
        probe = gdb.Value(b"\x01" + b"\x00" * (int_type.sizeof - 1), int_type)
        self.byteorder = "little" if int(probe) == 1 else "big"


class _MdPrinter:
    """An array or a view of any rank, or a row of one (see above)."""

    def __init__(self, value, pointer_member, prefix):
        if value.type.strip_typedefs().code in (gdb.TYPE_CODE_REF, gdb.TYPE_CODE_RVALUE_REF):
            value = value.referenced_value()
        type_ = value.type.strip_typedefs().unqualified()
        self._value = value.cast(type_)
        self._layout = _MdLayout.of(type_, pointer_member)
        self._pointer_member = pointer_member
        self._prefix = prefix
        shape = self._value["shape"]
        ranges = shape["ranges"][shape["ranges"].type.strip_typedefs().fields()[0].name]
        strides = shape["strides"][shape["strides"].type.strip_typedefs().fields()[0].name]
        self._ranges, self._strides, self._fixed = [], [], []
        for d in range(self._layout.rank):
            bounds = (_int(ranges[d]["lowerBound"]), _int(ranges[d]["upperBound"]))
            stride = 1 if d == self._layout.unit_dimension else int(strides[d])
            self._ranges.append(bounds)
            self._strides.append(stride)
            self._fixed.append(bounds[1] < bounds[0])
        self._free = [d for d in range(self._layout.rank) if not self._fixed[d]]

    def _empty(self):
        # No dimension left free is no array at all, as in a garbled object.
        return not self._free or any(self._ranges[d][1] <= self._ranges[d][0] for d in self._free)

    def to_string(self):
        if any(self._fixed):
            return None  # a row: its parent names it
        text = self._prefix + " x ".join("[%d, %d)" % bounds for bounds in self._ranges)
        # GDB prints nothing after a value that has no children.
        return text + " = {}" if self._empty() else text

    def children(self):
        if self._empty():
            return
        first = self._value[self._pointer_member]
        d = self._free[0]
        lower, upper = self._ranges[d]
        # A generator, as for rank 1: GDB stops asking after `print
        # elements` children at each level.
        for index in range(lower, upper):
            at = first + (index - lower) * self._strides[d]
            child = at.dereference() if len(self._free) == 1 else self._row(d, at)
            yield "[%d]" % index, child

    def _row(self, fixed, first):
        """The elements at `first` onwards with dimension `fixed` fixed too."""
        layout = self._layout
        data = bytearray(layout.type.sizeof)

        def put(offset, size, number):
            data[offset : offset + size] = number.to_bytes(size, layout.byteorder, signed=True)

        for d, (lower, upper) in enumerate(self._ranges):
            if self._fixed[d] or d == fixed:
                lower, upper = 1, 0
            at = layout.ranges_offset + d * layout.bounds_size
            put(at + layout.lower_offset, layout.bound_size, lower)
            put(at + layout.upper_offset, layout.bound_size, upper)
            put(layout.strides_offset + d * layout.stride_size, layout.stride_size, self._strides[d])
        data[layout.pointer_offset : layout.pointer_offset + layout.pointer_size] = int(first).to_bytes(
            layout.pointer_size, layout.byteorder
        )
        return gdb.Value(bytes(data), layout.type)


class BoundedMdArrayPrinter(_MdPrinter):
    def __init__(self, value):
        super().__init__(value, "storage", "")


class BoundedMdSpanPrinter(_MdPrinter):
    def __init__(self, value):
        super().__init__(value, "elements", "view ")


def build_printer():
    printer = gdb.printing.RegexpCollectionPrettyPrinter("bounded_array")
    printer.add_printer("BasicBoundedArray", r"^bounded_array::BasicBoundedArray<.*>$", BoundedArrayPrinter)
    printer.add_printer("BasicBoundedSpan", r"^bounded_array::BasicBoundedSpan<.*>$", BoundedSpanPrinter)
    printer.add_printer("BasicBoundedMdArray", r"^bounded_array::BasicBoundedMdArray<.*>$", BoundedMdArrayPrinter)
    printer.add_printer("BasicBoundedMdSpan", r"^bounded_array::BasicBoundedMdSpan<.*>$", BoundedMdSpanPrinter)
    printer.add_printer("IndexView", r"^bounded_array::IndexView$", IndexViewPrinter)
    return printer


# GDB loads a script named by several objfiles of one program once, so the
# printers belong to the program space rather than to the objfile that
# happened to be first; `replace` lets the file be loaded again.
gdb.printing.register_pretty_printer(gdb.current_progspace(), build_printer(), replace=True)
