# LLDB formatters for bounded_array: the same view of the types as the GDB
# pretty-printers (gdb/bounded_array_printers.py) give.
#
# LLDB 19 loads no script that an ELF program names, so import this file
# by hand, or from ~/.lldbinit:
#
#   command script import <prefix>/share/lldb/bounded_array_formatters.py
#
#   BasicBoundedArray<T>     [-2, 6) with the children [-2] = 7, [-1] = 0, ...
#   BasicBoundedSpan<T>      view [-2, 6) with the same children
#   IndexView                indexes [-2, 6)
#   BasicBoundedArray<T, 2>  [-1, 2) x [0, 3) with the children [-1], [0] and
#                            [1], the rows, each with the children [0], [1], [2]
#   BasicBoundedSpan<T, 2>   view [-1, 2) x [0, 3) with the same children
#
# Every rank is nested by the first index, whatever the storage order: the
# elements are found through the strides. Rank 1 is the case of a single
# level. An array whose every range is static, which holds its elements
# only, is shown alike, its ranges read from its type. An empty array or
# view has the summary of its bounds and no children.
# `target.max-children-count` limits how many are shown.
#
# A child is named by its index, and looked up by that name
# (SBValue.GetChildMemberWithName("[-3]") is the element at index -3).
# `frame variable v[N]` cannot be made to mean an index: LLDB takes N there
# as a position among the children, and refuses a negative one before it
# asks the formatter. The command `index` takes subscripts as indexes:
#
#   (lldb) index v[-3]
#   (int) v[-3] = 7
#   (lldb) index grid[1][2]
#   (double) grid[1][2] = 9
#
# An index outside its range is an error worded as the program's report.

import re

import lldb

# The storage orders: for each layout type (by its name in bounded_array),
# which dimension is the unit one, whose stride is 1 and not kept, as an
# index into the dimensions (-1 is the last); None when every stride is kept.
_UNIT_DIMENSION = {
    "RowMajor": -1,
    "ColumnMajor": 0,
    "Strided": None,
}


def _member(type_, name):
    """(offset in bytes, type) of data member `name` of class `type_`,
    looked for in its base classes too; None when there is none."""
    for at in range(type_.GetNumberOfFields()):
        field = type_.GetFieldAtIndex(at)
        if field.GetName() == name:
            return field.GetOffsetInBytes(), field.GetType().GetCanonicalType()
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


def _layout_name(type_):
    """The storage order's name, the class's third template argument."""
    name = None
    if type_.GetNumberOfTemplateArguments() > 2:
        name = type_.GetTemplateArgumentType(2).GetName()
    if not name:
        arguments = _template_arguments(type_.GetName())
        name = arguments[2] if len(arguments) > 2 else ""
    return name.rsplit("::", 1)[-1]


class _Layout:
    """How a BasicBoundedArray or BasicBoundedSpan type keeps its mapping
    (a range per dimension, the kept strides) and its first element's
    address: where each lies in the object, and which dimension's stride
    each kept stride is."""

    # By type and program build: a program built again may lay out a type
    # of the same name otherwise.
    _known = {}

    @classmethod
    def of(cls, type_, target):
        executable = target.GetModuleAtIndex(0)
        key = (type_.GetName(), executable.GetFileSpec().fullpath, executable.GetUUIDString())
        if key not in cls._known:
            cls._known[key] = cls(type_)
        return cls._known[key]

    def __init__(self, type_):
        self.type = self.row_type = type_
        self.view = type_.GetName().startswith("bounded_array::BasicBoundedSpan<")
        held_offset, held_type = _member(type_, "held_")
        self.inline = _member(held_type, "mapping_") is None
        if self.inline:
            self._inline(type_, held_offset, held_type)
        else:
            self._kept_mapping(type_, held_offset, held_type)
        self.row_size = self.row_type.GetByteSize()

    def _storage_order(self, type_):
        """The unit dimension and the kept ones, for the class's layout."""
        layout = _layout_name(type_)
        if layout not in _UNIT_DIMENSION:
            raise TypeError("bounded_array: no storage order named %r" % layout)
        unit = _UNIT_DIMENSION[layout]
        self.unit = None if unit is None else range(self.rank)[unit]
        # The dimensions whose strides are kept, in the order they are kept.
        self.kept = [d for d in range(self.rank) if d != self.unit]
        return layout

    def _kept_mapping(self, type_, held_offset, held_type):
        mapping_offset, mapping_type = _member(held_type, "mapping_")
        first_offset, first_type = _member(held_type, "first_")
        self.first_offset = held_offset + first_offset
        self.pointer_size = first_type.GetByteSize()
        self.element_type = first_type.GetPointeeType()

        ranges_offset, ranges_type = _member(mapping_type, "ranges")
        inner, range_type, self.rank = _array_member(ranges_type)
        range_size = range_type.GetByteSize()
        lower_offset, bound_type = _member(range_type, "lower_")
        upper_offset, _ = _member(range_type, "upper_")
        self.bound_size = bound_type.GetByteSize()
        at = held_offset + mapping_offset + ranges_offset + inner
        self.bound_offsets = [
            (at + d * range_size + lower_offset, at + d * range_size + upper_offset) for d in range(self.rank)
        ]

        layout = self._storage_order(type_)
        strides_offset, strides_type = _member(mapping_type, "strides")
        values = _member(strides_type, "values")
        self.stride_offsets, self.stride_size = [], 0
        if values is not None:
            values_offset, values_type = values
            inner, stride_type, count = _array_member(values_type)
            self.stride_size = stride_type.GetByteSize()
            at = held_offset + mapping_offset + strides_offset + values_offset + inner
            self.stride_offsets = [at + k * self.stride_size for k in range(count)]
        if len(self.stride_offsets) != len(self.kept):
            raise TypeError(
                "bounded_array: %s keeps %d strides, not the %d of %s"
                % (type_.GetName(), len(self.stride_offsets), len(self.kept), layout)
            )

    def _inline(self, type_, held_offset, held_type):
        """An array whose every range is static holds its elements only: its
        ranges are the type's template arguments (read from their names,
        since LLDB gives no values of non-type arguments), its strides the
        packed ones of its order. Its rows are carried by an array of
        pointers to pointers to the type (see _is_row), laid out as the
        offsets here say."""
        bounds = type_.GetTemplateArgumentType(3)
        self.rank = bounds.GetNumberOfTemplateArguments()
        self.static_ranges = []
        for d in range(self.rank):
            lower, upper = (_integer(a) for a in _template_arguments(bounds.GetTemplateArgumentType(d).GetName()))
            self.static_ranges.append((lower, max(lower, upper)))  # a reversed range is kept empty at its lower
        extents = [upper - lower for lower, upper in self.static_ranges]
        self.element_type = type_.GetTemplateArgumentType(0)
        elements_offset, elements_type = _member(held_type, "elements_")
        self.elements_offset = held_offset + elements_offset
        if all(extents):  # a std::array of no elements holds no C array
            self.elements_offset += _array_member(elements_type)[0]
        self._storage_order(type_)

        self.packed_strides = [1] * self.rank
        if all(extents):  # an empty mapping keeps every stride 1
            stride = 1
            for d in range(self.rank) if self.unit == 0 else reversed(range(self.rank)):
                self.packed_strides[d] = stride
                stride *= extents[d]

        carrier = type_.GetPointerType().GetPointerType()
        self.pointer_size = self.stride_size = carrier.GetByteSize()
        self.bound_size = 4
        self.bound_offsets = [(2 * d * self.bound_size, (2 * d + 1) * self.bound_size) for d in range(self.rank)]
        at = 2 * self.rank * self.bound_size
        self.stride_offsets = [at + k * self.stride_size for k in range(len(self.kept))]
        self.first_offset = at + len(self.kept) * self.stride_size
        self.row_type = carrier.GetArrayType(self.first_offset // self.pointer_size + 1)


def _integer(argument):
    """An integer template argument as a name spells it: -2, 3ul, (int)4."""
    match = re.fullmatch(r"(?:\(\w+\))?\s*([+-]?\d+)[uUlL]*", argument.strip())
    if match is None:
        raise TypeError("bounded_array: %r is not an integer" % argument)
    return int(match.group(1))


def _carried(type_):
    """The inline array type whose row a value of `type_` is (see
    _Layout._inline); None for any other type."""
    type_ = type_.GetCanonicalType()
    if not type_.IsArrayType():
        return None
    array = type_.GetArrayElementType().GetPointeeType().GetPointeeType().GetCanonicalType()
    if not array.IsValid() or not _BOUNDED.match(array.GetName()):
        return None
    held = _member(array, "held_")
    if held is None or _member(held[1], "elements_") is None:
        return None
    return array


def _is_row(type_, internal_dict):
    """Whether these formatters show a value of `type_`: a row of an inline
    array. LLDB makes no type that a program cannot have, so a program's
    own C array of pointers to pointers to one is taken for a row too."""
    return _carried(type_) is not None


def _signed(data, offset, size):
    error = lldb.SBError()
    read = {1: data.GetSignedInt8, 2: data.GetSignedInt16, 4: data.GetSignedInt32, 8: data.GetSignedInt64}[size]
    return read(error, offset)


def _object(value):
    """The object itself: the value without formatters, through a reference."""
    value = value.GetNonSyntheticValue()
    if value.GetType().IsReferenceType():
        value = value.Dereference()
    return value


class _Shape:
    """The ranges, the strides and the first element's address of an array
    or a view of any rank, or of a row of one (see _Shape.row)."""

    def __init__(self, value):
        value = _object(value)
        type_ = value.GetType().GetCanonicalType().GetUnqualifiedType()
        carried = _carried(type_)
        self.layout = layout = _Layout.of(carried or type_, value.GetTarget())
        data = value.GetData()
        if layout.inline and carried is None:
            self.ranges = list(layout.static_ranges)
            self.strides = list(layout.packed_strides)
            self.first = value.GetLoadAddress() + layout.elements_offset
        else:
            self.ranges = [
                (_signed(data, lower, layout.bound_size), _signed(data, upper, layout.bound_size))
                for lower, upper in layout.bound_offsets
            ]
            self.strides = [1] * layout.rank
            for k, d in enumerate(layout.kept):
                self.strides[d] = _signed(data, layout.stride_offsets[k], layout.stride_size)
            self.first = data.GetAddress(lldb.SBError(), layout.first_offset)
        # A row marks each dimension it fixes by a range whose upper bound is
        # below its lower, which no array or view ever has.
        self.fixed = [upper < lower for lower, upper in self.ranges]
        self.free = [d for d in range(layout.rank) if not self.fixed[d]]
        # No dimension left free is no array at all, as in a garbled object.
        self.empty = not self.free or any(self.ranges[d][1] <= self.ranges[d][0] for d in self.free)

    def summary(self):
        if any(self.fixed):
            return ""  # a row: its parent names it
        return ("view " if self.layout.view else "") + " x ".join("[%d, %d)" % bounds for bounds in self.ranges)

    def row(self, target, fixed, first):
        """The data of a value of this type outside the program's memory:
        the elements from `first` on with dimension `fixed` fixed too."""
        layout = self.layout
        byteorder = "little" if target.GetByteOrder() == lldb.eByteOrderLittle else "big"
        data = bytearray(layout.row_size)

        def put(offset, size, number, signed=True):
            data[offset : offset + size] = number.to_bytes(size, byteorder, signed=signed)

        for d, (lower, upper) in enumerate(self.ranges):
            if self.fixed[d] or d == fixed:
                lower, upper = 1, 0
            put(layout.bound_offsets[d][0], layout.bound_size, lower)
            put(layout.bound_offsets[d][1], layout.bound_size, upper)
        for k, d in enumerate(layout.kept):
            put(layout.stride_offsets[k], layout.stride_size, self.strides[d])
        put(layout.first_offset, layout.pointer_size, first, signed=False)
        row = lldb.SBData()
        row.SetData(lldb.SBError(), bytes(data), target.GetByteOrder(), target.GetAddressByteSize())
        return row


class BoundedProvider:
    """Children [lower] ... [upper - 1] of the first dimension not fixed:
    rows, or in the last one, the elements. A row is a value of the same
    type (see _Shape.row), which these formatters show in turn."""

    def __init__(self, value, internal_dict):
        self._value = value
        self.update()

    def update(self):
        self._shape = shape = _Shape(self._value)
        self._dimension = shape.free[0] if shape.free else 0
        self._lower, upper = shape.ranges[self._dimension]
        self._size = 0 if shape.empty else upper - self._lower
        return False

    def has_children(self):
        return True

    def num_children(self):
        return self._size

    def get_child_index(self, name):
        """The position of the child named "[i]": that of index i."""
        match = re.fullmatch(r"\[\s*([+-]?\d+)\s*\]", name)
        if match is None:
            return -1
        position = int(match.group(1)) - self._lower
        return position if 0 <= position < self._size else -1

    def get_child_at_index(self, position):
        if not 0 <= position < self._size:
            return None
        shape = self._shape
        layout = shape.layout
        name = "[%d]" % (self._lower + position)
        first = shape.first + position * shape.strides[self._dimension] * layout.element_type.GetByteSize()
        if len(shape.free) == 1:
            return self._value.CreateValueFromAddress(name, first, layout.element_type)
        row = shape.row(self._value.GetTarget(), self._dimension, first)
        return self._value.CreateValueFromData(name, row, layout.row_type)


def bounded_summary(value, internal_dict):
    return _Shape(value).summary()


def index_view_summary(value, internal_dict):
    first = value.GetChildMemberWithName("first_").GetValueAsSigned()
    last = value.GetChildMemberWithName("last_").GetValueAsSigned()
    return "indexes [%d, %d)" % (first, last)


# The command `index`: a variable path, subscripts taken as indexes, and
# then, optionally, a path into the element (`points[11].y`).

_BOUNDED = re.compile(r"^bounded_array::BasicBounded(Array|Span)<.+>$")
_SUBSCRIPT = re.compile(r"\[\s*([+-]?\d+)\s*\]")


def _index_error(shape, indexes, d):
    """The program's report of a bad index in dimension d."""
    lower, upper = shape.ranges[d]
    if shape.layout.rank == 1:
        return "BoundedArray index %d is outside its range [%d, %d)" % (indexes[0], lower, upper)
    return "BoundedArray index (%s) is outside its range %s in dimension %d" % (
        ", ".join(str(i) for i in indexes),
        " x ".join("[%d, %d)" % r for r in shape.ranges),
        d + 1,
    )


def _subscripted(frame, expression):
    """The value `expression` names (`grid[1][2]`): the variable path before
    the first subscript, then each subscript as an index of its level."""
    expression = expression.strip()
    start = expression.find("[")
    path = (expression if start < 0 else expression[:start]).strip()
    value = frame.GetValueForVariablePath(path)
    if not value.IsValid() or value.GetError().Fail():
        raise ValueError("no variable %r in this frame" % path)
    if start < 0:
        return value
    at, indexes = start, []
    while at < len(expression) and expression[at] == "[":
        match = _SUBSCRIPT.match(expression, at)
        if match is None:
            raise ValueError("not an index subscript: %r" % expression[at:])
        indexes.append(int(match.group(1)))
        at = match.end()
    rest = expression[at:].strip()
    if rest and not rest.startswith((".", "->")):
        raise ValueError("not an index subscript: %r" % rest)
    if not _BOUNDED.match(_object(value).GetType().GetCanonicalType().GetName()):
        raise ValueError("%s is not an array or a view of bounded_array" % path)
    shape = _Shape(value)
    if len(indexes) > shape.layout.rank:
        raise ValueError("BoundedArray of rank %d: %d indexes given" % (shape.layout.rank, len(indexes)))
    for d, index in enumerate(indexes):
        lower, upper = shape.ranges[d]
        if not lower <= index < upper:
            raise ValueError(_index_error(shape, indexes, d))
    for index in indexes:
        synthetic = value if value.IsSynthetic() else value.GetSyntheticValue()
        value = synthetic.GetChildMemberWithName("[%d]" % index)
        if not value.IsValid():
            raise ValueError("bounded_array: no child [%d] of %s" % (index, path))
    if rest:
        value = value.GetValueForExpressionPath(rest)
        if not value.IsValid() or value.GetError().Fail():
            raise ValueError("no %s in %s" % (rest, expression[:at]))
    return value


def index_command(debugger, command, context, result, internal_dict):
    """index VARIABLE[I][J]...: the element, or the row, of an array or a
    view of bounded_array at those indexes, each subscript an index of its
    dimension (not a position, as in `frame variable`)."""
    frame = context.GetFrame()
    if not frame.IsValid():
        result.SetError("index: no frame is selected")
        return
    try:
        value = _subscripted(frame, command)
    except (ValueError, TypeError) as error:
        result.SetError(str(error))
        return
    stream = lldb.SBStream()
    value.GetDescription(stream)
    text = stream.GetData()
    # The value's own name is its last subscript; the whole path reads better.
    result.AppendMessage(text.replace(") %s = " % value.GetName(), ") %s = " % command.strip(), 1).rstrip("\n"))


def __lldb_init_module(debugger, internal_dict):
    module = __name__
    pattern = "^bounded_array::BasicBounded(Array|Span)<.+>$"
    debugger.HandleCommand('type synthetic add -w bounded_array -x "%s" -l %s.BoundedProvider' % (pattern, module))
    debugger.HandleCommand('type summary add -w bounded_array -e -x "%s" -F %s.bounded_summary' % (pattern, module))
    rows = "--recognizer-function %s._is_row" % module
    debugger.HandleCommand("type synthetic add -w bounded_array %s -l %s.BoundedProvider" % (rows, module))
    debugger.HandleCommand("type summary add -w bounded_array -e %s -F %s.bounded_summary" % (rows, module))
    debugger.HandleCommand(
        'type summary add -w bounded_array -x "^bounded_array::IndexView$" -F %s.index_view_summary' % module
    )
    debugger.HandleCommand("type category enable bounded_array")
    debugger.HandleCommand("command script add -o -f %s.index_command index" % module)
