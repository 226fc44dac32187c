# The same input gives the same pixels in every build, so products and sums are never fused.
add_compile_options(-ffp-contract=off -fno-math-errno)
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wfloat-conversion
                    -Wno-missing-field-initializers)

find_program(ZORVI_CCACHE ccache)
if(ZORVI_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ZORVI_CCACHE})
endif()
