# GDB pretty-printers and xmethods for bounded_array.
#
# GDB loads this file on its own: every program built with <bounded_array>
# names it, by absolute path, in its .debug_gdb_scripts section (see
# bounded_array_detail/gdb_scripts.hpp), and GDB runs it if it lies in its
# auto-load safe-path. Under /usr it does; for a package installed under
# another prefix, allow that prefix's directory once, before GDB loads the
# program, in ~/.gdbinit (or ~/.config/gdb/gdbinit):
#
#   add-auto-load-safe-path ~/.local/share/gdb/auto-load
#
# It can also be loaded by hand with `source bounded_array_printers.py`.
#
# What `print` shows, for an array over [-2, 6), a view of it, and its
# indexes:
#
#   BasicBoundedArray<T>   [-2, 6) = {[-2] = 7, [-1] = 0, [0] = 54, ...}
#   BasicBoundedSpan<T>    view [-2, 6) = {[-2] = 7, [-1] = 0, ...}
#   IndexView              indexes [-2, 6)
#
# and for a higher rank, here a grid over [-1, 2) x [0, 3):
#
#   BasicBoundedArray<T, 2>  [-1, 2) x [0, 3) = {[-1] = {[0] = 1, [1] = 2,
#                            [2] = 3}, [0] = {[0] = 4, ...}, [1] = {...}}
#   BasicBoundedSpan<T, 2>   view [-1, 2) x [0, 3) = {[-1] = {...}, ...}
#
# nested by the first index, whatever the storage order: the elements are
# found through the strides, so a column of a row-major grid shows the
# column. Rank 1 is the case of a single level.
#
# An array whose every range is static, which holds its elements only, is
# printed alike, its ranges read from its type's template arguments.
#
# An empty array is `[0, 0) = {}` (its bounds as they are kept, which need
# not be 0), an empty view `view [3, 3) = {}`; one of a higher rank with no
# elements is `[4, 4) x [0, 3) = {}`. Each element, and each row of a
# higher rank, is a child named by its index, so `set print elements N`
# limits how many are shown at each level and `set print pretty on` puts
# one on a line. The element type may be any type GDB can print; typedefs,
# const and references are seen through.
#
# The xmethods compute from the object's own fields, so they work where the
# program has no out-of-line copy of the function (every access is inlined):
#
#   print a.element(2, 1)   print a[3] (rank 1)   print a.size()
#   print a.lower(0)        print a.upper(0)      print a.extent(1)
#   print a.stride(1)       print a.empty()       print a.contains(2, 1)
#   print a.lower()         print a.upper()       (rank 1)
#
# and a.operator()(2, 1), which GDB 13 does not call for a(2, 1), on any
# class. An element is the program's own object: `print a[3] = 5` assigns
# it. A bad index or dimension is a GDB error worded as the program's report
# (BoundedArray index 7 is outside its range [-2, 6)); nothing is read.

import re

import gdb
import gdb.printing
import gdb.xmethod

# The storage orders: for each layout type (by its name in bounded_array),
# which dimension is the unit one, whose stride is 1 and not kept, as an
# index into the dimensions (-1 is the last); None when every stride is kept.
_UNIT_DIMENSION = {
    "RowMajor": -1,
    "ColumnMajor": 0,
    "Strided": None,
}

_BOUNDED = re.compile(r"^bounded_array::BasicBounded(Array|Span)<.*>$")


def _int(value):
    """An int from a gdb.Value of an integer or enumeration type, read as
    signed: GDB reads an enumeration with no negative enumerator, as Bound
    and Stride are, as unsigned."""
    size = value.type.strip_typedefs().sizeof
    for name in ("int", "long", "long long", "short", "signed char"):
        type_ = gdb.lookup_type(name)
        if type_.sizeof == size:
            return int(value.cast(type_))
    return int(value)


def _referenced(value):
    """The object itself, through references, typedefs and, for an xmethod's
    object, the pointer `this`."""
    if value.type.strip_typedefs().code in (gdb.TYPE_CODE_REF, gdb.TYPE_CODE_RVALUE_REF, gdb.TYPE_CODE_PTR):
        value = value.referenced_value()
    return value.cast(value.type.strip_typedefs().unqualified())


def _member(type_, name):
    """(offset in bytes, type) of data member `name` of class `type_`,
    looked for in its base classes too; None when there is none."""
    for field in type_.fields():
        if getattr(field, "bitpos", None) is None or field.type is None:
            continue  # a static member
        if field.name == name:
            return field.bitpos // 8, field.type.strip_typedefs()
        if field.is_base_class:
            found = _member(field.type.strip_typedefs(), name)
            if found is not None:
                return field.bitpos // 8 + found[0], found[1]
    return None


def _array_member(std_array):
    """(name, offset, element type, length) of the C array inside a
    std::array, whatever the standard library names it."""
    for field in std_array.fields():
        if getattr(field, "bitpos", None) is not None and field.type is not None:
            inner = field.type.strip_typedefs()
            if inner.code == gdb.TYPE_CODE_ARRAY:
                first, last = inner.range()
                return field.name, field.bitpos // 8, inner.target().strip_typedefs(), last - first + 1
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


def _layout_name(type_):
    """The storage order's name, the class's third template argument."""
    try:
        argument = type_.template_argument(2)
        name = argument.name or argument.tag or str(argument)
    except (RuntimeError, gdb.error, TypeError):
        arguments = _template_arguments(type_.tag or type_.name or "")
        name = arguments[2] if len(arguments) > 2 else ""
    return name.rsplit("::", 1)[-1]


class _Layout:
    """How a BasicBoundedArray or BasicBoundedSpan type keeps its mapping
    (a range per dimension, the kept strides) and its first element's
    address: where each lies in the object, and which dimension's stride
    each kept stride is."""

    # By type, until GDB loads or drops an objfile: a program built again
    # may lay out a type of the same name otherwise.
    _known = {}

    @classmethod
    def of(cls, type_):
        key = str(type_)
        if key not in cls._known:
            cls._known[key] = cls(type_)
        return cls._known[key]

    @classmethod
    def forget(cls, event=None):
        cls._known.clear()

    def __init__(self, type_):
        self.type = self.row_type = type_
        self.view = (type_.tag or "").startswith("bounded_array::BasicBoundedSpan<")
        held_offset, held_type = _member(type_, "held_")
        self.inline = _member(held_type, "mapping_") is None
        if self.inline:
            self._inline(type_, held_offset, held_type)
        else:
            self._kept_mapping(type_, held_offset, held_type)
        # The target's byte order, which need not be GDB's own.
        int_type = gdb.lookup_type("int")
        probe = gdb.Value(b"\x01" + b"\x00" * (int_type.sizeof - 1), int_type)
        self.byteorder = "little" if int(probe) == 1 else "big"

    def _storage_order(self, type_):
        """The unit dimension and the kept ones, for the class's layout."""
        layout = _layout_name(type_)
        if layout not in _UNIT_DIMENSION:
            raise gdb.GdbError("bounded_array: no storage order named %r" % layout)
        unit = _UNIT_DIMENSION[layout]
        self.unit = None if unit is None else range(self.rank)[unit]
        # The dimensions whose strides are kept, in the order they are kept.
        self.kept = [d for d in range(self.rank) if d != self.unit]
        return layout

    def _kept_mapping(self, type_, held_offset, held_type):
        mapping_offset, mapping_type = _member(held_type, "mapping_")
        first_offset, first_type = _member(held_type, "first_")
        self.first_offset = held_offset + first_offset
        self.pointer_size = first_type.sizeof
        self.element_type = first_type.target()

        ranges_offset, ranges_type = _member(mapping_type, "ranges")
        self.ranges_name, inner, range_type, self.rank = _array_member(ranges_type)
        range_size = range_type.sizeof
        lower_offset, bound_type = _member(range_type, "lower_")
        upper_offset, _ = _member(range_type, "upper_")
        self.bound_size = bound_type.sizeof
        at = held_offset + mapping_offset + ranges_offset + inner
        self.bound_offsets = [
            (at + d * range_size + lower_offset, at + d * range_size + upper_offset) for d in range(self.rank)
        ]

        layout = self._storage_order(type_)
        strides_offset, strides_type = _member(mapping_type, "strides")
        values = _member(strides_type, "values")
        self.stride_offsets, self.stride_size, self.strides_name = [], 0, None
        if values is not None:
            values_offset, values_type = values
            self.strides_name, inner, stride_type, count = _array_member(values_type)
            self.stride_size = stride_type.sizeof
            at = held_offset + mapping_offset + strides_offset + values_offset + inner
            self.stride_offsets = [at + k * self.stride_size for k in range(count)]
        if len(self.stride_offsets) != len(self.kept):
            raise gdb.GdbError(
                "bounded_array: %s keeps %d strides, not the %d of %s"
                % (type_, len(self.stride_offsets), len(self.kept), layout)
            )

    def _inline(self, type_, held_offset, held_type):
        """An array whose every range is static holds its elements only: its
        ranges are the type's template arguments, its strides the packed
        ones of its order. Its rows are carried by a vector of the type,
        which no program can declare, laid out as the offsets here say."""
        self.rank = int(type_.template_argument(1))
        bounds = type_.template_argument(3)
        self.static_ranges = []
        for d in range(self.rank):
            static_range = bounds.template_argument(d)
            lower, upper = int(static_range.template_argument(0)), int(static_range.template_argument(1))
            self.static_ranges.append((lower, max(lower, upper)))  # a reversed range is kept empty at its lower
        extents = [upper - lower for lower, upper in self.static_ranges]
        elements_offset, elements_type = _member(held_type, "elements_")
        self.element_type = type_.template_argument(0)
        self.elements_offset = held_offset + elements_offset
        if all(extents):  # a std::array of no elements holds no C array
            self.elements_offset += _array_member(elements_type)[1]
        self._storage_order(type_)

        self.packed_strides = [1] * self.rank
        if all(extents):  # an empty mapping keeps every stride 1
            stride = 1
            for d in range(self.rank) if self.unit == 0 else reversed(range(self.rank)):
                self.packed_strides[d] = stride
                stride *= extents[d]

        self.pointer_size = self.stride_size = gdb.lookup_type("void").pointer().sizeof
        self.bound_size = gdb.lookup_type("int").sizeof
        self.bound_offsets = [(2 * d * self.bound_size, (2 * d + 1) * self.bound_size) for d in range(self.rank)]
        at = 2 * self.rank * self.bound_size
        self.stride_offsets = [at + k * self.stride_size for k in range(len(self.kept))]
        self.first_offset = at + len(self.kept) * self.stride_size
        needed = self.first_offset + self.pointer_size
        self.row_type = type_.vector(max(1, -(-needed // type_.sizeof)) - 1)


class _Shape:
    """The ranges, the strides and the first element of an array or a view
    of any rank, or of a row of one (see _Shape.row)."""

    def __init__(self, value):
        self.value = _referenced(value)
        carried = _carried(self.value.type)
        self.layout = layout = _Layout.of(carried or self.value.type)
        if carried is not None:
            self._read_row()
        elif layout.inline:
            self.ranges = list(layout.static_ranges)
            self.strides = list(layout.packed_strides)
            address = int(self.value.address) + layout.elements_offset
            self.first = gdb.Value(address).cast(layout.element_type.pointer())
        else:
            held = self.value["held_"]
            mapping = held["mapping_"]
            ranges = mapping["ranges"][layout.ranges_name]
            self.ranges = [(_int(ranges[d]["lower_"]), _int(ranges[d]["upper_"])) for d in range(layout.rank)]
            self.strides = [1] * layout.rank
            if layout.kept:
                kept = mapping["strides"]["values"][layout.strides_name]
                for k, d in enumerate(layout.kept):
                    self.strides[d] = _int(kept[k])
            self.first = held["first_"]
        # A row marks each dimension it fixes by a range whose upper bound is
        # below its lower, which no array or view ever has.
        self.fixed = [upper < lower for lower, upper in self.ranges]
        self.free = [d for d in range(layout.rank) if not self.fixed[d]]

    def _read_row(self):
        """The shape that row() wrote into a vector of an inline array."""
        layout = self.layout
        raw = self.value.cast(gdb.lookup_type("unsigned char").array(layout.row_type.sizeof - 1))
        data = bytes(int(raw[at]) for at in range(layout.first_offset + layout.pointer_size))

        def get(offset, size, signed=True):
            return int.from_bytes(data[offset : offset + size], layout.byteorder, signed=signed)

        self.ranges = [
            (get(lower, layout.bound_size), get(upper, layout.bound_size)) for lower, upper in layout.bound_offsets
        ]
        self.strides = [1] * layout.rank
        for k, d in enumerate(layout.kept):
            self.strides[d] = get(layout.stride_offsets[k], layout.stride_size)
        address = get(layout.first_offset, layout.pointer_size, signed=False)
        self.first = gdb.Value(address).cast(layout.element_type.pointer())

    def is_row(self):
        return any(self.fixed)

    def empty(self):
        # No dimension left free is no array at all, as in a garbled object.
        return not self.free or any(self.ranges[d][1] <= self.ranges[d][0] for d in self.free)

    def size(self):
        count = 1
        for lower, upper in self.ranges:
            count *= max(upper - lower, 0)
        return count

    def text(self):
        return " x ".join("[%d, %d)" % bounds for bounds in self.ranges)

    def element(self, indexes):
        """The element at `indexes`, one per dimension, checked as the
        program checks them."""
        rank = self.layout.rank
        if len(indexes) != rank:
            raise gdb.GdbError("BoundedArray of rank %d: %d indexes given" % (rank, len(indexes)))
        offset = 0
        for d, index in enumerate(indexes):
            lower, upper = self.ranges[d]
            if not lower <= index < upper:
                if rank == 1:
                    raise gdb.GdbError("BoundedArray index %d is outside its range [%d, %d)" % (index, lower, upper))
                raise gdb.GdbError(
                    "BoundedArray index (%s) is outside its range %s in dimension %d"
                    % (", ".join(str(i) for i in indexes), self.text(), d + 1)
                )
            offset += (index - lower) * self.strides[d]
        return (self.first + offset).dereference()

    def dimension(self, d):
        """`d` as a dimension, checked as the program checks it."""
        if not 0 <= d < self.layout.rank:
            raise gdb.GdbError("BoundedArray dimension %d is outside its range [0, %d)" % (d, self.layout.rank))
        return d

    def row(self, fixed, first):
        """A value of this type outside the program's memory: the elements
        from `first` on with dimension `fixed` fixed too."""
        layout = self.layout
        data = bytearray(layout.row_type.sizeof)

        def put(offset, size, number, signed=True):
            data[offset : offset + size] = number.to_bytes(size, layout.byteorder, signed=signed)

        for d, (lower, upper) in enumerate(self.ranges):
            if self.fixed[d] or d == fixed:
                lower, upper = 1, 0
            put(layout.bound_offsets[d][0], layout.bound_size, lower)
            put(layout.bound_offsets[d][1], layout.bound_size, upper)
        for k, d in enumerate(layout.kept):
            put(layout.stride_offsets[k], layout.stride_size, self.strides[d])
        put(layout.first_offset, layout.pointer_size, int(first), signed=False)
        return gdb.Value(bytes(data), layout.row_type)


class BoundedPrinter:
    """An array or a view of any rank, or a row of one. A row is a child
    that these printers print too, at any depth, so it is a gdb.Value: one
    of the same type (see _Shape.row)."""

    def __init__(self, value):
        self._shape = _Shape(value)

    def to_string(self):
        shape = self._shape
        if shape.is_row():
            return None  # its parent names it
        text = ("view " if shape.layout.view else "") + shape.text()
        # GDB prints nothing after a value that has no children.
        return text + " = {}" if shape.empty() else text

    def children(self):
        shape = self._shape
        if shape.empty():
            return
        d = shape.free[0]
        lower, upper = shape.ranges[d]
        # A generator: GDB stops asking after `print elements` children at
        # each level, so a large array is never read in full.
        for index in range(lower, upper):
            at = shape.first + (index - lower) * shape.strides[d]
            yield "[%d]" % index, at.dereference() if len(shape.free) == 1 else shape.row(d, at)


def _laid_out(type_):
    """Whether an array or view type has the members these printers read:
    its mapping and first element's address, or, when every range is
    static, its elements only."""
    held = _member(type_.strip_typedefs(), "held_")
    return held is not None and any(_member(held[1], name) is not None for name in ("mapping_", "elements_"))


def _carried(type_):
    """The inline array type whose row a value of `type_` is (see
    _Layout._inline); None for any other type."""
    type_ = type_.strip_typedefs()
    if type_.code != gdb.TYPE_CODE_ARRAY:
        return None
    target = type_.target().strip_typedefs().unqualified()
    if not _BOUNDED.match(target.tag or "") or not _laid_out(target):
        return None
    layout = _Layout.of(target)
    return target if layout.inline and str(type_) == str(layout.row_type) else None


def _bounded_printer(value):
    value = _referenced(value)
    if not _laid_out(value.type):
        return None
    if _Layout.of(value.type).inline and value.address is None:
        return None  # not in the program's memory (a function's result): no element has an address
    return BoundedPrinter(value)


class IndexViewPrinter:
    def __init__(self, value):
        self._first = _int(value["first_"])
        self._last = _int(value["last_"])

    def to_string(self):
        return "indexes [%d, %d)" % (self._first, self._last)


class _Printers(gdb.printing.RegexpCollectionPrettyPrinter):
    """The printers by class name, and that of a row of an inline array,
    whose vector type has no name to match."""

    def __call__(self, value):
        if self.enabled and _carried(value.type) is not None:
            return BoundedPrinter(value)
        return super().__call__(value)


def build_printer():
    printer = _Printers("bounded_array")
    printer.add_printer("BasicBoundedArray", r"^bounded_array::BasicBoundedArray<.*>$", _bounded_printer)
    printer.add_printer("BasicBoundedSpan", r"^bounded_array::BasicBoundedSpan<.*>$", _bounded_printer)
    printer.add_printer("IndexView", r"^bounded_array::IndexView$", IndexViewPrinter)
    return printer


# Xmethods.


def _pointer_sized(names):
    """The first of the integer types `names` as wide as the target's
    pointers (std::size_t or std::ptrdiff_t); the first one otherwise."""
    size = gdb.lookup_type("void").pointer().sizeof
    for name in names:
        type_ = gdb.lookup_type(name)
        if type_.sizeof == size:
            return type_
    return gdb.lookup_type(names[0])


def _unsigned_like_pointer():
    """The target's std::size_t."""
    return _pointer_sized(("unsigned long", "unsigned long long", "unsigned int"))


def _signed_like_pointer():
    """The target's std::ptrdiff_t."""
    return _pointer_sized(("long", "long long", "int"))


class _Worker(gdb.xmethod.XMethodWorker):
    """One overload: `arity` int arguments, a result of type result(layout),
    computed by compute(shape, *arguments)."""

    def __init__(self, arity, result, compute):
        self._arity = arity
        self._result = result
        self._compute = compute

    def get_arg_types(self):
        return [gdb.lookup_type("int")] * self._arity if self._arity else None

    def get_result_type(self, obj, *args):
        type_ = obj.type.strip_typedefs()
        if type_.code in (gdb.TYPE_CODE_PTR, gdb.TYPE_CODE_REF, gdb.TYPE_CODE_RVALUE_REF):
            type_ = type_.target().strip_typedefs()
        return self._result(_Layout.of(type_.unqualified()))

    def __call__(self, obj, *args):
        return self._compute(_Shape(obj), *[int(a) for a in args])


def _typed(number, type_):
    return gdb.Value(number).cast(type_)


# The result types, from the layout alone: GDB asks for one (by `whatis`,
# `ptype`) with an object that need not be readable.


def _int_result(layout):
    return gdb.lookup_type("int")


def _size_result(layout):
    return _unsigned_like_pointer()


def _difference_result(layout):
    return _signed_like_pointer()


def _bool_result(layout):
    return gdb.lookup_type("bool")


def _element_result(layout):
    return layout.element_type


def _lower(shape, d=0):
    return _typed(shape.ranges[shape.dimension(d)][0], gdb.lookup_type("int"))


def _upper(shape, d=0):
    return _typed(shape.ranges[shape.dimension(d)][1], gdb.lookup_type("int"))


def _extent(shape, d):
    lower, upper = shape.ranges[shape.dimension(d)]
    return _typed(upper - lower, _unsigned_like_pointer())


def _stride(shape, d):
    return _typed(shape.strides[shape.dimension(d)], _signed_like_pointer())


def _size(shape):
    return _typed(shape.size(), _unsigned_like_pointer())


def _empty(shape):
    return _typed(shape.size() == 0, gdb.lookup_type("bool"))


def _contains(shape, *indexes):
    inside = all(lower <= i < upper for i, (lower, upper) in zip(indexes, shape.ranges))
    return _typed(inside, gdb.lookup_type("bool"))


def _element(shape, *indexes):
    return shape.element(indexes)


def _overloads(rank):
    """Each method's overloads on an array or a view of rank `rank`, as
    (number of int arguments, result type, computation)."""
    one = rank == 1
    return {
        "operator()": [(rank, _element_result, _element)],
        "element": [(rank, _element_result, _element)],
        "operator[]": [(1, _element_result, _element)] if one else [],
        "lower": [(1, _int_result, _lower)] + ([(0, _int_result, _lower)] if one else []),
        "upper": [(1, _int_result, _upper)] + ([(0, _int_result, _upper)] if one else []),
        "extent": [(1, _size_result, _extent)],
        "stride": [(1, _difference_result, _stride)],
        "size": [(0, _size_result, _size)],
        "empty": [(0, _bool_result, _empty)],
        "contains": [(rank, _bool_result, _contains)],
    }


class BoundedMatcher(gdb.xmethod.XMethodMatcher):
    def __init__(self):
        super().__init__("bounded_array")
        self.methods = [gdb.xmethod.XMethod(name) for name in _overloads(1)]

    def match(self, class_type, method_name):
        class_type = class_type.strip_typedefs().unqualified()
        if not _BOUNDED.match(class_type.tag or "") or not _laid_out(class_type):
            return None
        if not any(method.name == method_name and method.enabled for method in self.methods):
            return None
        overloads = _overloads(_Layout.of(class_type).rank)[method_name]
        return [_Worker(*overload) for overload in overloads] or None


# GDB loads a script named by several objfiles of one program once, so the
# printers and the xmethods belong to the program space rather than to the
# objfile that happened to be first; `replace` lets the file be loaded again.
gdb.printing.register_pretty_printer(gdb.current_progspace(), build_printer(), replace=True)
gdb.events.new_objfile.connect(_Layout.forget)
gdb.events.clear_objfiles.connect(_Layout.forget)
gdb.xmethod.register_xmethod_matcher(gdb.current_progspace(), BoundedMatcher(), replace=True)
