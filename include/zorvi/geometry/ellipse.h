#pragma once

#include <zorvi/core/pointer.h>
#include <zorvi/math/point.h>

// Two points and two values that hosts and drivers give their own meaning; the library stores and copies them.
class ZORVI_API ZK_Ellipse_Data : public ZK_Counted {
public:
    ZK_Ellipse_Data(ZK_Point const& first, ZK_Point const& second, float first_number, float second_number)
        : first_point(first), second_point(second), first_value(first_number), second_value(second_number) {}

    ZK_Ellipse_Data* copy() const override;

    ZK_Point first_point;
    ZK_Point second_point;
    float first_value;
    float second_value;
    // A driver's; copied as it is and never released.
    void* driver_pointer = nullptr;
};

class ZK_Ellipse : public ZK_Pointer<ZK_Ellipse_Data> {
public:
    using ZK_Pointer::ZK_Pointer;
    ZK_Ellipse(ZK_Point const& first, ZK_Point const& second, float first_value, float second_value)
        : ZK_Pointer(new ZK_Ellipse_Data(first, second, first_value, second_value)) {}
};
