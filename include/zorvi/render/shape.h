#pragma once

#include <zorvi/core/pointer.h>

#include <cstdint>

class ZK_Shape_Engine_Data;

// A line style, fill or marker that a driver's shape engine draws: the engine and the engine's number of the shape.
class ZORVI_API ZK_Shape_Data : public ZK_Counted {
public:
    // The engine is not counted: it must outlive its shapes.
    ZK_Shape_Data(ZK_Shape_Engine_Data const* shape_engine, int index) noexcept
        : engine(shape_engine), shape_index(index) {}

    ZK_Shape_Engine_Data const* engine;
    std::int32_t shape_index;
};

// The three kinds, told apart by their class.
class ZORVI_API ZK_Line_Shape_Data final : public ZK_Shape_Data {
public:
    using ZK_Shape_Data::ZK_Shape_Data;
    ZK_Line_Shape_Data* copy() const override;
};

class ZORVI_API ZK_Fill_Shape_Data final : public ZK_Shape_Data {
public:
    using ZK_Shape_Data::ZK_Shape_Data;
    ZK_Fill_Shape_Data* copy() const override;
};

class ZORVI_API ZK_Marker_Shape_Data final : public ZK_Shape_Data {
public:
    using ZK_Shape_Data::ZK_Shape_Data;
    ZK_Marker_Shape_Data* copy() const override;
};

template <class Record> class ZK_Shape_Handle : public ZK_Pointer<Record> {
public:
    ZK_Shape_Handle() = default;
    ZK_Shape_Handle(Record const* record) noexcept : ZK_Pointer<Record>(record) {}
    ZK_Shape_Handle(ZK_Shape_Engine_Data const* engine, int index) : ZK_Pointer<Record>(new Record(engine, index)) {}
};

// A line shape draws polylines of line pattern 20.
class ZORVI_API ZK_Line_Shape : public ZK_Shape_Handle<ZK_Line_Shape_Data> {
public:
    using ZK_Shape_Handle::ZK_Shape_Handle;
};

// A fill shape fills faces of face pattern 76.
class ZORVI_API ZK_Fill_Shape : public ZK_Shape_Handle<ZK_Fill_Shape_Data> {
public:
    using ZK_Shape_Handle::ZK_Shape_Handle;
};

// A marker shape draws the markers of symbol 40.
class ZORVI_API ZK_Marker_Shape : public ZK_Shape_Handle<ZK_Marker_Shape_Data> {
public:
    using ZK_Shape_Handle::ZK_Shape_Handle;
};
