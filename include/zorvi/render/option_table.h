#pragma once

#include <zorvi/core/list.h>
#include <zorvi/render/option_value.h>

class ZK_String;
class ZK_Option_Definition;
class ZK_Option_Definition_Data;

// A named, typed value and whether it was set explicitly. Copies share the definition and the value.
class ZORVI_API ZK_Option : public ZK_Object {
public:
    explicit ZK_Option(ZK_Option_Definition const& definition);
    ZK_Option(ZK_Option_Definition const& definition, ZK_Option_Value const& value);
    ZK_Option(ZK_Option const& other);
    ZK_Option& operator=(ZK_Option const&) = delete;
    ~ZK_Option() override;

    // A new definition whose type and count follow from the value, as the value's constructors make them.
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, bool value);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, int a);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, int a, int b);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, int a, int b, int c);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, int a, int b, int c, int d);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, int a, int b, int c, int d, int e, int f);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, long long value);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, long value);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, float a);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, float a, float b);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, float a, float b, float c);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, float a, float b, float c, float d);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, float a, float b, float c, float d, float e, float f);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, ZK_String const& text);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, ZK_Palette const& palette);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, ZK_Contour_Set const& contours);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, void const* pointer);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, ZK_Aggregate_Option const& table);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, double a);
    ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, double a, double b);

    ZK_String const& name() const;
    // The declared type, not the value's.
    ZK_Option_Enum::Type type() const;
    bool is_local() const;
    bool is_global() const;

    // Takes the value's record; the option is then explicitly set unless the value is of type None.
    void set(ZK_Option_Value const& new_value);
    // Takes the value's record unless the option was set explicitly.
    void inherit(ZK_Option_Value const& inherited);

    ZK_Option_Definition_Data const& definition() const noexcept;

    ZK_Pointer<ZK_Option_Definition_Data> definition_record;
    ZK_Option_Value value;
    bool explicitly_set = false;

private:
    void make_definition(ZK_String const& name, ZK_Option_Enum::Scope scope);
};

// Options in the order they were added. Names need not be unique: a lookup takes the first. A name may be a path
// through aggregate options, its parts separated by '/' or '\'.
class ZORVI_API ZK_Option_Table : public ZK_Counted {
public:
    ZK_Option_Table() noexcept;
    ZK_Option_Table(ZK_Option_Table const& other);
    ZK_Option_Table& operator=(ZK_Option_Table const&) = delete;
    ~ZK_Option_Table() override;

    ZK_Counted* copy() const override;

    // One iteration at a time, through the table's cursor; `find` moves it too. `next` after the end stays at the end.
    ZK_Option* first() const noexcept;
    ZK_Option* next() const noexcept;

    // Appends a copy and returns it; it lives as long as the table.
    ZK_Option* add(ZK_Option const& option);

    // The option that the path names, or null. A path that names an aggregate option itself gives that option.
    ZK_Option* find(ZK_String const& path) const;
    ZK_Option* find(wchar_t const* path) const;

    void unset() noexcept;

    // Every explicitly set option of `other` is set here, or appended when this table lacks its name.
    void set(ZK_Option_Table const& other);

    // Every global option of `other` gives its value to the option here that was not set explicitly, or is appended
    // as not explicitly set.
    void inherit(ZK_Option_Table const& other);

    ZK_PtrList<ZK_Option> options{true};

private:
    ZK_Option* find_whole_name(ZK_String const& name) const;

    mutable ZK_PtrList<ZK_Option>::Iterator cursor{};
};

// A handle on a nested option table. A new handle holds a new empty table; copies share it.
class ZORVI_API ZK_Aggregate_Option : public ZK_Pointer<ZK_Option_Table> {
public:
    ZK_Aggregate_Option();
    ZK_Aggregate_Option(ZK_Option_Table const* table) noexcept : ZK_Pointer(table) {}
};
