#pragma once

#include <zorvi/core/api.h>
#include <zorvi/core/cached_data.h>
#include <zorvi/core/pointer.h>
#include <zorvi/core/rgb.h>

#include <cstdint>

class ZK_Variant;

enum class ZK_Variant_Type : std::int32_t { empty, boolean, integer, real, color, text, list };

// The record behind a variant: one value of a type, or a list of uniquely named variants. Element names compare
// without regard to the case of ASCII letters. Elements share their records with whoever else holds them.
class ZORVI_API ZK_Variant_Data : public ZK_Counted {
public:
    ZK_Variant_Data() noexcept;
    ZK_Variant_Data(ZK_Variant_Data const& source);
    ZK_Variant_Data& operator=(ZK_Variant_Data const&) = delete;
    ~ZK_Variant_Data() override;

    ZK_Variant_Data* copy() const override;

    ZK_Variant_Type type() const noexcept { return kind; }

protected:
    friend class ZK_Variant;

    // Makes the record empty. The driver's cache stays.
    void reset() noexcept;

    // Each replaces the value. A null text or colour leaves the record empty. A colour for which the allocate hook
    // gives no block leaves a colour record with no colour.
    void set_value(wchar_t const* text);
    void set_value(ZK_RGB const* color);
    void set_value(bool boolean) noexcept;
    void set_value(int integer) noexcept;
    void set_value(float real) noexcept;

    // Makes the record a list if it is not one, and puts `value` at the end under `name` in place of any element of
    // that name. A null name is the empty one. A value that holds this record is stored as a copy, never as a cycle.
    void set_elem(wchar_t const* name, ZK_Variant const& value);
    // The first element of that name, or null.
    ZK_Variant* get_elem(wchar_t const* name) const noexcept;
    // Element `index` of the list, or false when there is none.
    bool get_elem_at(int index, wchar_t const*& name, ZK_Variant*& value) const noexcept;
    int get_elem_count() const noexcept;

    // Takes a driver's cache without deleting the former one.
    void set_cached_data(ZK_Cached_Data const* data) const noexcept { cached_data.store(data); }
    void invalidate_cached_data() const noexcept { cached_data.invalidate(); }

private:
    struct Element_List;

    union Value {
        std::uint8_t boolean;
        std::int32_t integer;
        float real;
        ZK_RGB* color;
        wchar_t* text;
        Element_List* list;
        std::uint64_t bits;
    };

    ZK_Variant_Type kind = ZK_Variant_Type::empty;
    Value value{.bits = 0};
    ZK_Cache_Slot cached_data;
};

// A dynamically typed value: empty, a boolean, an integer, a float, a colour, a wide text or a list of named variants.
// Readers of another type give false, 0, null or no elements. Every mutator works copy-on-write, or on the shared
// record for every holder when `in_place` is true.
class ZORVI_API ZK_Variant : public ZK_Pointer<ZK_Variant_Data> {
public:
    // Holds a new empty record.
    ZK_Variant();
    ZK_Variant(ZK_Variant_Data const* record) noexcept : ZK_Pointer(record) {}

    // A boolean, or whether an integer is not 0.
    bool as_boolean() const noexcept;
    // An integer; nothing else is converted.
    int as_int() const noexcept;
    float as_float() const noexcept;
    ZK_RGB const* as_rgb() const noexcept;
    // The terminated text, owned by the record.
    wchar_t const* as_char() const noexcept;

    int get_elem_count() const noexcept;
    // Points `value` at the handle of the element called `name`; false, and `value` untouched, when there is none.
    bool get_elem(wchar_t const* name, ZK_Variant*& value) const noexcept;
    // The name and handle of element `index`; false when the index is outside the list.
    bool get_elem_at(int index, wchar_t const*& name, ZK_Variant*& value) const noexcept;

    void set_elem(wchar_t const* name, ZK_Variant const& value, bool in_place = false);
    void set_value(wchar_t const* text, bool in_place = false);
    void set_value(ZK_RGB const* color, bool in_place = false);
    void set_value(bool boolean, bool in_place = false);
    void set_value(int integer, bool in_place = false);
    void set_value(float real, bool in_place = false);
    void reset(bool in_place = false);

    // Hangs a driver's cache on the record itself, for every holder; a former cache is not deleted.
    void set_cached_data(ZK_Cached_Data const* data) const noexcept;
    void invalidate_cached_data() const noexcept;

private:
    // The record, private unless `in_place`; an empty handle gets a new one.
    ZK_Variant_Data& record(bool in_place);
};
