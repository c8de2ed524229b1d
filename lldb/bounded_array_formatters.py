# LLDB formatters for bounded_array: the same view of the types as the GDB
# pretty-printers (gdb/bounded_array_printers.py) give.
#
# LLDB 19 loads no script that an ELF program names, so import this file
# by hand, or from ~/.lldbinit:
#
#   command script import <prefix>/share/lldb/bounded_array_formatters.py
#
#   BasicBoundedArray<T>   [-2, 6) with the children [-2] = 7, [-1] = 0, ...
#   BasicBoundedSpan<T>    view [-2, 6) with the same children
#   IndexView              indexes [-2, 6)
#   BasicBoundedMdArray    [-1, 2) x [0, 3) with the children [-1], [0] and
#                          [1], the rows, each with the children [0], [1], [2]
#   BasicBoundedMdSpan     view [-1, 2) x [0, 3) with the same children
#
# Arrays and views of any rank are nested by the first index, whatever the
# storage order: the elements are found through the strides. Rank 1 shows
# as the 1-D types do.
#
# An empty array or view has the summary of its bounds and no children.
# `target.max-children-count` limits how many elements are shown.

import lldb


def _bounds(value):
    """(lower, upper) of an object with a `bounds` member."""
    bounds = value.GetChildMemberWithName("bounds")
    return (
        bounds.GetChildMemberWithName("lowerBound").GetValueAsSigned(),
        bounds.GetChildMemberWithName("upperBound").GetValueAsSigned(),
    )


class _RangeProvider:
    """Children [lower] ... [upper - 1], from a pointer to the first."""

    first_member = None

    def __init__(self, value, internal_dict):
        self._value = value
        self.update()

    def update(self):
        self._lower, upper = _bounds(self._value)
        self._size = max(upper - self._lower, 0)
        self._first = self._value.GetChildMemberWithName(self.first_member)
        self._element_type = self._first.GetType().GetPointeeType()
        return False

    def has_children(self):
        return True

    def num_children(self):
        return self._size

    def get_child_index(self, name):
        try:
            index = int(name.strip("[]"))
        except ValueError:
            return -1
        offset = index - self._lower
        return offset if 0 <= offset < self._size else -1

    def get_child_at_index(self, offset):
        if not 0 <= offset < self._size:
            return None
        return self._first.CreateChildAtOffset(
            "[%d]" % (self._lower + offset), offset * self._element_type.GetByteSize(), self._element_type
        )


class ArrayProvider(_RangeProvider):
    first_member = "storage"


class SpanProvider(_RangeProvider):
    first_member = "elements"


# Arrays and views of any rank.
#
# A row of a higher rank, the elements with the first index fixed, is a
# child made, outside the program's memory, as an object of the same type
# whose ranges are kept, whose pointer is moved to the row's first element,
# and whose fixed dimensions are marked by a range with its upper bound
# below its lower, which no array or view ever has. These formatters then
# show it, at any depth, with no summary of its own.


def _member(type_, name):
    """(offset in bytes, type) of data member `name` of class `type_`,
    looked for in its base classes too; None when there is none."""
    for at in range(type_.GetNumberOfFields()):
        field = type_.GetFieldAtIndex(at)
        if field.GetName() == name:
            return field.GetOffsetInBytes(), field.GetType()
    for at in range(type_.GetNumberOfDirectBaseClasses()):
        base = type_.GetDirectBaseClassAtIndex(at)
        found = _member(base.GetType().GetCanonicalType(), name)
        if found is not None:
            return base.GetOffsetInBytes() + found[0], found[1]
    return None


def _array_member(std_array):
    """(offset, element type, length) of the C array inside a std::array,
    whatever the standard library names it."""
    for at in range(std_array.GetNumberOfFields()):
        field = std_array.GetFieldAtIndex(at)
        inner = field.GetType().GetCanonicalType()
        if inner.IsArrayType():
            element = inner.GetArrayElementType().GetCanonicalType()
            return field.GetOffsetInBytes(), element, inner.GetByteSize() // element.GetByteSize()
    raise TypeError("bounded_array: %s holds no array" % std_array.GetName())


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
        key = (type_.GetName(), pointer_member)
        if key not in cls._known:
            cls._known[key] = cls(type_, pointer_member)
        return cls._known[key]

    def __init__(self, type_, pointer_member):
        self.type = type_
        self.size = type_.GetByteSize()
        self.pointer_offset, pointer_type = _member(type_, pointer_member)
        self.pointer_size = pointer_type.GetByteSize()
        self.element_type = pointer_type.GetPointeeType()
        shape_offset, shape_type = _member(type_, "shape")
        shape_type = shape_type.GetCanonicalType()
        ranges_offset, ranges_type = _member(shape_type, "ranges")
        strides_offset, strides_type = _member(shape_type, "strides")
        inner, bounds_type, self.rank = _array_member(ranges_type.GetCanonicalType())
        self.ranges_offset = shape_offset + ranges_offset + inner
        self.bounds_size = bounds_type.GetByteSize()
        self.lower_offset, lower_type = _member(bounds_type, "lowerBound")
        self.upper_offset, _ = _member(bounds_type, "upperBound")
        self.bound_size = lower_type.GetByteSize()
        inner, stride_type, _ = _array_member(strides_type.GetCanonicalType())
        self.strides_offset = shape_offset + strides_offset + inner
        self.stride_size = stride_type.GetByteSize()
        # MdShape::stride(d): the unit dimension's stride is 1, not what is kept.
        layout = type_.GetTemplateArgumentType(2).GetName() if type_.GetNumberOfTemplateArguments() > 2 else None
        if not layout:
            arguments = _template_arguments(type_.GetName())
            layout = arguments[2] if len(arguments) > 2 else ""
        self.unit_dimension = {"RowMajor": self.rank - 1, "ColumnMajor": 0}.get(layout.rsplit("::", 1)[-1])


def _signed(data, offset, size):
    error = lldb.SBError()
    read = {1: data.GetSignedInt8, 2: data.GetSignedInt16, 4: data.GetSignedInt32, 8: data.GetSignedInt64}[size]
    return read(error, offset)


class _MdShape:
    """The ranges, the strides and the first element's address of an array
    or a view of any rank, or of a row of one."""

    def __init__(self, value, pointer_member):
        value = value.GetNonSyntheticValue()
        if value.GetType().IsReferenceType():
            value = value.Dereference()
        self.layout = _MdLayout.of(value.GetType().GetCanonicalType().GetUnqualifiedType(), pointer_member)
        layout = self.layout
        data = value.GetData()
        self.ranges, self.strides, self.fixed = [], [], []
        for d in range(layout.rank):
            at = layout.ranges_offset + d * layout.bounds_size
            bounds = (
                _signed(data, at + layout.lower_offset, layout.bound_size),
                _signed(data, at + layout.upper_offset, layout.bound_size),
            )
            stride = _signed(data, layout.strides_offset + d * layout.stride_size, layout.stride_size)
            self.ranges.append(bounds)
            self.strides.append(1 if d == layout.unit_dimension else stride)
            self.fixed.append(bounds[1] < bounds[0])
        self.first = data.GetAddress(lldb.SBError(), layout.pointer_offset)
        self.free = [d for d in range(layout.rank) if not self.fixed[d]]
        # No dimension left free is no array at all, as in a garbled object.
        self.empty = not self.free or any(self.ranges[d][1] <= self.ranges[d][0] for d in self.free)

    def summary(self, prefix):
        if any(self.fixed):
            return ""  # a row: its parent names it
        return prefix + " x ".join("[%d, %d)" % bounds for bounds in self.ranges)


class _MdProvider:
    """Children [lower] ... [upper - 1] of the first dimension not fixed:
    rows, or in the last one, the elements."""

    pointer_member = None

    def __init__(self, value, internal_dict):
        self._value = value
        self.update()

    def update(self):
        self._shape = _MdShape(self._value, self.pointer_member)
        shape = self._shape
        self._dimension = shape.free[0] if shape.free else 0
        self._lower, upper = shape.ranges[self._dimension]
        self._size = 0 if shape.empty else upper - self._lower
        return False

    def has_children(self):
        return True

    def num_children(self):
        return self._size

    def get_child_index(self, name):
        try:
            index = int(name.strip("[]"))
        except ValueError:
            return -1
        offset = index - self._lower
        return offset if 0 <= offset < self._size else -1

    def get_child_at_index(self, offset):
        if not 0 <= offset < self._size:
            return None
        shape = self._shape
        layout = shape.layout
        name = "[%d]" % (self._lower + offset)
        element_size = layout.element_type.GetByteSize()
        first = shape.first + offset * shape.strides[self._dimension] * element_size
        if len(shape.free) == 1:
            return self._value.CreateValueFromAddress(name, first, layout.element_type)
        return self._value.CreateValueFromData(name, self._row(first), layout.type)

    def _row(self, first):
        """The elements at `first` onwards with this dimension fixed too."""
        shape = self._shape
        layout = shape.layout
        target = self._value.GetTarget()
        byteorder = "little" if target.GetByteOrder() == lldb.eByteOrderLittle else "big"
        data = bytearray(layout.size)

        def put(offset, size, number, signed=True):
            data[offset : offset + size] = number.to_bytes(size, byteorder, signed=signed)

        for d, (lower, upper) in enumerate(shape.ranges):
            if shape.fixed[d] or d == self._dimension:
                lower, upper = 1, 0
            at = layout.ranges_offset + d * layout.bounds_size
            put(at + layout.lower_offset, layout.bound_size, lower)
            put(at + layout.upper_offset, layout.bound_size, upper)
            put(layout.strides_offset + d * layout.stride_size, layout.stride_size, shape.strides[d])
        put(layout.pointer_offset, layout.pointer_size, first, signed=False)
        row = lldb.SBData()
        row.SetData(lldb.SBError(), bytes(data), target.GetByteOrder(), target.GetAddressByteSize())
        return row


class MdArrayProvider(_MdProvider):
    pointer_member = "storage"


class MdSpanProvider(_MdProvider):
    pointer_member = "elements"


def md_array_summary(value, internal_dict):
    return _MdShape(value, "storage").summary("")


def md_span_summary(value, internal_dict):
    return _MdShape(value, "elements").summary("view ")


def array_summary(value, internal_dict):
    return "[%d, %d)" % _bounds(value.GetNonSyntheticValue())


def span_summary(value, internal_dict):
    return "view [%d, %d)" % _bounds(value.GetNonSyntheticValue())


def index_view_summary(value, internal_dict):
    first = value.GetChildMemberWithName("first_").GetValueAsSigned()
    last = value.GetChildMemberWithName("last_").GetValueAsSigned()
    return "indexes [%d, %d)" % (first, last)


def __lldb_init_module(debugger, internal_dict):
    module = __name__
    for pattern, provider, summary in (
        ("^bounded_array::BasicBoundedArray<.+>$", "ArrayProvider", "array_summary"),
        ("^bounded_array::BasicBoundedSpan<.+>$", "SpanProvider", "span_summary"),
        ("^bounded_array::BasicBoundedMdArray<.+>$", "MdArrayProvider", "md_array_summary"),
        ("^bounded_array::BasicBoundedMdSpan<.+>$", "MdSpanProvider", "md_span_summary"),
    ):
        debugger.HandleCommand('type synthetic add -w bounded_array -x "%s" -l %s.%s' % (pattern, module, provider))
        debugger.HandleCommand('type summary add -w bounded_array -e -x "%s" -F %s.%s' % (pattern, module, summary))
    debugger.HandleCommand(
        'type summary add -w bounded_array -x "^bounded_array::IndexView$" -F %s.index_view_summary' % module
    )
    debugger.HandleCommand("type category enable bounded_array")
