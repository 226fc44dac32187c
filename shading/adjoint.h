#pragma once

#include "math/precision_visit.h"

#include <zorvi/math/matrix.h>

namespace zorvi::detail {

// Calls `use` with the adjoint record of a matrix, in the matrix's precision. The adjoint is computed once and cached
// in the matrix; false when it cannot be had.
template <class Use> bool with_adjoint(ZK_Matrix_Data const& matrix, Use use) {
    auto const use_record = [&](auto const& record) {
        record.validate_adjoint();
        if (!record.cached_adjoint)
            return false;
        use(*record.cached_adjoint);
        return true;
    };
    return visit<ZK_Matrix_Single_Data, ZK_Matrix_Double_Data>(matrix, use_record);
}

} // namespace zorvi::detail
