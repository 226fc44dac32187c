#pragma once

#include <zorvi/core/string.h>
#include <zorvi/render/option_value.h>

// What an option is: its name, the type and count its values are declared with, and its scope. Never changed once
// made; options copied between tables share it.
class ZORVI_API ZK_Option_Definition_Data : public ZK_Counted {
public:
    ZK_Counted* copy() const override;

    ZK_String name; // matched whole and case-sensitive
    ZK_Option_Enum::Type type;
    int count;
    ZK_Option_Enum::Scope scope;

protected:
    ZK_Option_Definition_Data(ZK_String const& option_name, ZK_Option_Enum::Type element_type, int element_count,
                              ZK_Option_Enum::Scope option_scope);
    ZK_Option_Definition_Data(ZK_Option_Definition_Data const& other);

    friend class ZK_Option_Definition;
};

class ZORVI_API ZK_Option_Definition : public ZK_Pointer<ZK_Option_Definition_Data> {
public:
    ZK_Option_Definition() = default;
    ZK_Option_Definition(ZK_String const& name, ZK_Option_Enum::Type type, int count, ZK_Option_Enum::Scope scope);
};
