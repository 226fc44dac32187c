// Dispatch on a record's precision, for the handles of matrices and cameras.
#pragma once

#include <zorvi/math/matrix.h>

#include <type_traits>

namespace zorvi::detail {

template <class Base> bool is_double(Base const& record) { return record.precision == ZK_Precision::double_precision; }

// Calls `apply` with the record as its own class, Single or Double, keeping its constness.
template <class Single, class Double, class Base, class Apply> decltype(auto) visit(Base& record, Apply apply) {
    using S = std::conditional_t<std::is_const_v<Base>, Single const, Single>;
    using D = std::conditional_t<std::is_const_v<Base>, Double const, Double>;
    return is_double(record) ? apply(static_cast<D&>(record)) : apply(static_cast<S&>(record));
}

} // namespace zorvi::detail
