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
#
# An empty array or view has the summary of its bounds and no children.
# `target.max-children-count` limits how many elements are shown.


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
    ):
        debugger.HandleCommand('type synthetic add -w bounded_array -x "%s" -l %s.%s' % (pattern, module, provider))
        debugger.HandleCommand('type summary add -w bounded_array -e -x "%s" -F %s.%s' % (pattern, module, summary))
    debugger.HandleCommand(
        'type summary add -w bounded_array -x "^bounded_array::IndexView$" -F %s.index_view_summary' % module
    )
    debugger.HandleCommand("type category enable bounded_array")
