#pragma once

#include <zorvi/core/pointer.h>

#include <cstdint>

class ZK_String;
class ZK_Palette;
class ZK_Contour_Set;
class ZK_Aggregate_Option;

// The element types and scopes of options.
class ZK_Option_Enum {
public:
    enum Type : std::int32_t {
        None = 0,
        Bool = 1,
        Int = 2,
        Long = 3, // 32 bits, kept apart from Int
        Float = 4,
        String = 5,
        Palette = 6,
        Contour_Set = 7,
        Pointer = 8, // never dereferenced nor owned
        Aggregate = 9,
        Double = 10,
        Int64 = 11,
    };

    // A local option stays in its table; a global one is passed down the renderer chain.
    enum Scope : std::int32_t { Local = 0, Global = 1 };
};

// An array of `count` elements of one type. Strings are owned; palettes, contour sets and nested tables are shared.
class ZORVI_API ZK_Option_Value_Data : public ZK_Counted {
public:
    ZK_Option_Value_Data() noexcept = default;
    // Strings start null and handles hold new records (palettes, tables) or none (contour sets); numbers, bools and
    // pointers start at zero. A negative count fails as an allocation does.
    ZK_Option_Value_Data(ZK_Option_Enum::Type element_type, int element_count);
    ZK_Option_Value_Data(ZK_Option_Value_Data const& other);
    ZK_Option_Value_Data& operator=(ZK_Option_Value_Data const&) = delete;
    ~ZK_Option_Value_Data() override;

    ZK_Counted* copy() const override;

    // The elements when the value holds at least `needed` of type `expected`; otherwise null.
    template <class T> T const* elements(ZK_Option_Enum::Type expected, int needed = 1) const noexcept {
        return type == expected && count >= needed && values ? static_cast<T const*>(values) : nullptr;
    }
    template <class T> T* elements(ZK_Option_Enum::Type expected, int needed = 1) noexcept {
        return type == expected && count >= needed && values ? static_cast<T*>(values) : nullptr;
    }

    ZK_Option_Enum::Type type = ZK_Option_Enum::None;
    int count = 0;
    void* values = nullptr; // null for type None

protected:
    // Makes the storage for type and count, filled from `source` (the same layout) when it is given.
    void new_value(void const* source);
    void delete_value() noexcept;
};

// A handle on a value. The typed constructors write their arguments as elements 0, 1, ...
class ZORVI_API ZK_Option_Value : public ZK_Pointer<ZK_Option_Value_Data> {
public:
    ZK_Option_Value();
    ZK_Option_Value(ZK_Option_Value_Data const* record) noexcept : ZK_Pointer(record) {}
    ZK_Option_Value(ZK_Option_Enum::Type type, int count);
    explicit ZK_Option_Value(bool value);
    explicit ZK_Option_Value(int a);
    ZK_Option_Value(int a, int b);
    ZK_Option_Value(int a, int b, int c);
    ZK_Option_Value(int a, int b, int c, int d);
    ZK_Option_Value(int a, int b, int c, int d, int e, int f);
    // Type Long holds 32 bits: a wider long saturates.
    explicit ZK_Option_Value(long value);
    explicit ZK_Option_Value(float a);
    ZK_Option_Value(float a, float b);
    ZK_Option_Value(float a, float b, float c);
    ZK_Option_Value(float a, float b, float c, float d);
    ZK_Option_Value(float a, float b, float c, float d, float e, float f);
    explicit ZK_Option_Value(ZK_String const& text);
    explicit ZK_Option_Value(ZK_Palette const& palette);
    explicit ZK_Option_Value(ZK_Contour_Set const& contours);
    explicit ZK_Option_Value(void const* a);
    ZK_Option_Value(void const* a, void const* b);
    ZK_Option_Value(void const* a, void const* b, void const* c);
    ZK_Option_Value(void const* a, void const* b, void const* c, void const* d);
    explicit ZK_Option_Value(ZK_Aggregate_Option const& table);
    explicit ZK_Option_Value(double a);
    ZK_Option_Value(double a, double b);
    // Type Int64. A long long, not an int64_t, which is a long on some platforms.
    explicit ZK_Option_Value(long long value);
};
