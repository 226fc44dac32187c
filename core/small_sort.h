#pragma once

#include <utility>

namespace zorvi::detail {

// Sorts a handful of elements in place by insertion, equal ones staying in their order. The standard stable sort
// would take a temporary buffer past the memory hooks for every call.
template <class T, class Less> void stable_sort_few(T* first, T* last, Less less) {
    for (T* next = first; next != last; ++next) {
        T item = std::move(*next);
        T* hole = next;
        for (; hole != first && less(item, hole[-1]); --hole)
            *hole = std::move(hole[-1]);
        *hole = std::move(item);
    }
}

} // namespace zorvi::detail
