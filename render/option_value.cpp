/*
 * Holds option values as a type, a count and one raw memory block of elements. Plain types are
 * copied or zeroed as bytes, while strings, palettes, contour sets and aggregates are constructed,
 * assigned and destroyed one by one. The type picks the path through with_object_type, both when
 * the block is made and when it is freed, so type and count must not change while a block exists.
 * The typed constructors at the end go through value_of, which builds the record and fills it in
 * order.
 */
#include <zorvi/core/string.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/render/option_table.h>
#include <zorvi/render/option_value.h>
#include <zorvi/render/palette.h>

#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace {

using Type = ZK_Option_Enum::Type;

// Long shares the 32-bit size of Int, whatever the platform's long is. Object types give 0, since
// new_objects sizes them with sizeof(T) instead.
std::size_t plain_element_size(Type type) {
    switch (type) {
    case ZK_Option_Enum::Bool: return sizeof(bool);
    case ZK_Option_Enum::Int:
    case ZK_Option_Enum::Long: return sizeof(std::int32_t);
    case ZK_Option_Enum::Float: return sizeof(float);
    case ZK_Option_Enum::Pointer: return sizeof(void const*);
    case ZK_Option_Enum::Double: return sizeof(double);
    case ZK_Option_Enum::Int64: return sizeof(std::int64_t);
    default: return 0;
    }
}

// A negative count asks for the largest block, which fails.
std::size_t bytes_for(int count, std::size_t element_size) {
    return count < 0 ? std::numeric_limits<std::size_t>::max()
                     : zorvi::detail::array_bytes(static_cast<std::size_t>(count), element_size);
}

// An array of `count` objects, each default-constructed and then assigned from `source` when there is one.
template <class T> void* new_objects(int count, T const* source) {
    // The memory is raw, so the elements are constructed in place below. A negative count has to
    // fail here, before the loops.
    T* const block = static_cast<T*>(zorvi::detail::allocate(bytes_for(count, sizeof(T))));
    // Counts the finished objects for the cleanup: if constructing the third of four throws, made
    // is 2 and only those two are destroyed.
    int made = 0;
    try {
        for (; made < count; ++made)
            std::construct_at(block + made);
        // By now made equals count, so a throwing assignment destroys the complete array.
        for (int i = 0; source && i < count; ++i)
            block[i] = source[i];
    } catch (...) {
        std::destroy_n(block, made);
        ZR_ReleaseMemory(block);
        throw;
    }
    return block;
}

template <class T> void delete_objects(void* values, int count) noexcept {
    // Destructors run before the memory goes back. count must be the one the block was made with,
    // or elements would be missed or destroyed twice.
    std::destroy_n(static_cast<T*>(values), count);
    ZR_ReleaseMemory(values);
}

// Calls `action` with a null pointer of the object type that values of `type` hold, or of void for plain values.
template <class Action> decltype(auto) with_object_type(Type type, Action&& action) {
    // The null pointer carries only a type and is not dereferenced. Since decltype(auto) deduces
    // one return type, the action has to return the same type for each case.
    switch (type) {
    case ZK_Option_Enum::String: return action(static_cast<ZK_String*>(nullptr));
    case ZK_Option_Enum::Palette: return action(static_cast<ZK_Palette*>(nullptr));
    case ZK_Option_Enum::Contour_Set: return action(static_cast<ZK_Contour_Set*>(nullptr));
    case ZK_Option_Enum::Aggregate: return action(static_cast<ZK_Aggregate_Option*>(nullptr));
    default: return action(static_cast<void*>(nullptr));
    }
}

// A fresh value of `type` whose elements are the arguments, in order.
template <class T, class... Elements> ZK_Option_Value_Data* value_of(Type type, Elements const&... elements) {
    // The unique_ptr frees the record if assigning an element throws; release() hands it to the
    // caller once the elements are in place.
    auto value = std::make_unique<ZK_Option_Value_Data>(type, static_cast<int>(sizeof...(Elements)));
    T* const target = value->elements<T>(type, static_cast<int>(sizeof...(Elements)));
    // The comma fold runs left to right, so i follows the argument order: for (7, 9), target[0]
    // becomes 7 and target[1] becomes 9.
    int i = 0;
    ((target[i++] = static_cast<T>(elements)), ...);
    return value.release();
}

} // namespace

ZK_Option_Value_Data::ZK_Option_Value_Data(ZK_Option_Enum::Type element_type, int element_count)
    : type(element_type), count(element_count) {
    // Without a source, plain elements start as zero and objects start default-constructed.
    new_value(nullptr);
}

ZK_Option_Value_Data::ZK_Option_Value_Data(ZK_Option_Value_Data const& other)
    : ZK_Counted(other), type(other.type), count(other.count) {
    // Gives the copy a block of its own. Pointer elements copy the address only, so both records
    // refer to the same target.
    new_value(other.values);
}

ZK_Option_Value_Data::~ZK_Option_Value_Data() { delete_value(); }

ZK_Counted* ZK_Option_Value_Data::copy() const { return new ZK_Option_Value_Data(*this); }

// Reads type and count, so both must be set before the call, and source must hold count elements
// of that type. It does not free an earlier block.
void ZK_Option_Value_Data::new_value(void const* source) {
    if (type == ZK_Option_Enum::None)
        return;
    // The lambda names its return type so that the plain and the object branch both yield void*.
    values = with_object_type(type, [&]<class T>(T*) -> void* {
        if constexpr (std::is_void_v<T>) {
            // The same byte count serves the allocation, the copy and the zeroing: three floats
            // take 3 x sizeof(float).
            std::size_t const bytes = bytes_for(count, plain_element_size(type));
            void* const block = zorvi::detail::allocate(bytes);
            // Zero rather than indeterminate: a bool element read before it is written must still be a bool.
            if (source)
                std::memcpy(block, source, bytes);
            else
                std::memset(block, 0, bytes);
            return block;
        } else {
            return new_objects<T>(count, static_cast<T const*>(source));
        }
    });
}

void ZK_Option_Value_Data::delete_value() noexcept {
    // A value of type None has no block, so there is nothing to free.
    if (!values)
        return;
    // Has to take the same branch as new_value did: plain blocks are only released, while object
    // blocks need their destructors run first.
    with_object_type(type, [&]<class T>(T*) {
        if constexpr (std::is_void_v<T>)
            ZR_ReleaseMemory(values);
        else
            delete_objects<T>(values, count);
    });
    // Makes a second call do nothing instead of freeing the block twice.
    values = nullptr;
}

// Creates a record even for the default value, so the handle is not null and its type can be read.
ZK_Option_Value::ZK_Option_Value() : ZK_Pointer(new ZK_Option_Value_Data) {}
// Makes room for count elements that are zeroed or default-constructed, to be filled in later.
ZK_Option_Value::ZK_Option_Value(ZK_Option_Enum::Type type, int count)
    : ZK_Pointer(new ZK_Option_Value_Data(type, count)) {}
ZK_Option_Value::ZK_Option_Value(bool value) : ZK_Pointer(value_of<bool>(ZK_Option_Enum::Bool, value)) {}
ZK_Option_Value::ZK_Option_Value(int a) : ZK_Pointer(value_of<std::int32_t>(ZK_Option_Enum::Int, a)) {}
ZK_Option_Value::ZK_Option_Value(int a, int b) : ZK_Pointer(value_of<std::int32_t>(ZK_Option_Enum::Int, a, b)) {}
ZK_Option_Value::ZK_Option_Value(int a, int b, int c)
    : ZK_Pointer(value_of<std::int32_t>(ZK_Option_Enum::Int, a, b, c)) {}
ZK_Option_Value::ZK_Option_Value(int a, int b, int c, int d)
    : ZK_Pointer(value_of<std::int32_t>(ZK_Option_Enum::Int, a, b, c, d)) {}
ZK_Option_Value::ZK_Option_Value(int a, int b, int c, int d, int e, int f)
    : ZK_Pointer(value_of<std::int32_t>(ZK_Option_Enum::Int, a, b, c, d, e, f)) {}
// Saturated because Long is stored in 32 bits: where long has 64 bits, 3000000000 is kept as
// 2147483647.
ZK_Option_Value::ZK_Option_Value(long value)
    : ZK_Pointer(value_of<std::int32_t>(ZK_Option_Enum::Long, zorvi::detail::saturate(value))) {}
ZK_Option_Value::ZK_Option_Value(float a) : ZK_Pointer(value_of<float>(ZK_Option_Enum::Float, a)) {}
ZK_Option_Value::ZK_Option_Value(float a, float b) : ZK_Pointer(value_of<float>(ZK_Option_Enum::Float, a, b)) {}
ZK_Option_Value::ZK_Option_Value(float a, float b, float c)
    : ZK_Pointer(value_of<float>(ZK_Option_Enum::Float, a, b, c)) {}
ZK_Option_Value::ZK_Option_Value(float a, float b, float c, float d)
    : ZK_Pointer(value_of<float>(ZK_Option_Enum::Float, a, b, c, d)) {}
ZK_Option_Value::ZK_Option_Value(float a, float b, float c, float d, float e, float f)
    : ZK_Pointer(value_of<float>(ZK_Option_Enum::Float, a, b, c, d, e, f)) {}
ZK_Option_Value::ZK_Option_Value(ZK_String const& text)
    : ZK_Pointer(value_of<ZK_String>(ZK_Option_Enum::String, text)) {}
ZK_Option_Value::ZK_Option_Value(ZK_Palette const& palette)
    : ZK_Pointer(value_of<ZK_Palette>(ZK_Option_Enum::Palette, palette)) {}
ZK_Option_Value::ZK_Option_Value(ZK_Contour_Set const& contours)
    : ZK_Pointer(value_of<ZK_Contour_Set>(ZK_Option_Enum::Contour_Set, contours)) {}
// Stores the address alone; the value does not own or free what it points to, so the target must
// outlive its users.
ZK_Option_Value::ZK_Option_Value(void const* a) : ZK_Pointer(value_of<void const*>(ZK_Option_Enum::Pointer, a)) {}
ZK_Option_Value::ZK_Option_Value(void const* a, void const* b)
    : ZK_Pointer(value_of<void const*>(ZK_Option_Enum::Pointer, a, b)) {}
ZK_Option_Value::ZK_Option_Value(void const* a, void const* b, void const* c)
    : ZK_Pointer(value_of<void const*>(ZK_Option_Enum::Pointer, a, b, c)) {}
ZK_Option_Value::ZK_Option_Value(void const* a, void const* b, void const* c, void const* d)
    : ZK_Pointer(value_of<void const*>(ZK_Option_Enum::Pointer, a, b, c, d)) {}
ZK_Option_Value::ZK_Option_Value(ZK_Aggregate_Option const& table)
    : ZK_Pointer(value_of<ZK_Aggregate_Option>(ZK_Option_Enum::Aggregate, table)) {}
ZK_Option_Value::ZK_Option_Value(double a) : ZK_Pointer(value_of<double>(ZK_Option_Enum::Double, a)) {}
ZK_Option_Value::ZK_Option_Value(double a, double b) : ZK_Pointer(value_of<double>(ZK_Option_Enum::Double, a, b)) {}
// Int64 keeps the full 64 bits, in contrast to the Long value made from a long.
ZK_Option_Value::ZK_Option_Value(long long value) : ZK_Pointer(value_of<std::int64_t>(ZK_Option_Enum::Int64, value)) {}
