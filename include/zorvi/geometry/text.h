#pragma once

#include <zorvi/core/pointer.h>
#include <zorvi/math/point.h>

#include <cstdint>

// The primitive of the text action: an anchor point and a narrow or a wide string. The record either owns both its
// anchor and its text or borrows both. An owned narrow text ends in a zero byte after `length` bytes; an owned wide
// text has exactly `length` characters. Readers take `wide_text` when it is set, else `text`, and use `length`.
class ZORVI_API ZK_Text_Data : public ZK_Counted {
public:
    // Bits of `text_owned`.
    enum : std::uint32_t { owns_anchor = 0x1, owns_text = 0x2 };

    // With `copy`, or without a text, the record owns a copy of the anchor (the origin when none is given) and a text
    // of `length` characters, copied or left unfilled; otherwise it borrows both. A narrow `length` of -1 takes the
    // text's length in bytes, up to its zero byte.
    ZK_Text_Data(ZK_Point const* at, char const* given, int length, bool copy);
    ZK_Text_Data(ZK_Point const* at, wchar_t const* given, int length, bool copy);
    ZK_Text_Data(ZK_Point_D const* at, char const* given, int length, bool copy);
    ZK_Text_Data(ZK_Point_D const* at, wchar_t const* given, int length, bool copy);
    ZK_Text_Data(ZK_Text_Data const&) = delete;
    ZK_Text_Data& operator=(ZK_Text_Data const&) = delete;
    ~ZK_Text_Data() override;

    // Owns copies of both the anchor and the text.
    ZK_Text_Data* copy() const override;

    ZK_Point* anchor = nullptr;
    ZK_Point_D* anchor_d = nullptr;
    char* text = nullptr; // in the current locale's multibyte encoding
    wchar_t* wide_text = nullptr;
    int length = 0; // in characters of the text's kind: bytes for a narrow text
    std::uint32_t text_owned = 0;

private:
    ZK_Text_Data() = default;
};

class ZK_Text : public ZK_Pointer<ZK_Text_Data> {
public:
    using ZK_Pointer::ZK_Pointer;
    ZK_Text(ZK_Point const* anchor, char const* text, int length, bool copy)
        : ZK_Pointer(new ZK_Text_Data(anchor, text, length, copy)) {}
    ZK_Text(ZK_Point const* anchor, wchar_t const* text, int length, bool copy)
        : ZK_Pointer(new ZK_Text_Data(anchor, text, length, copy)) {}
    ZK_Text(ZK_Point_D const* anchor, char const* text, int length, bool copy)
        : ZK_Pointer(new ZK_Text_Data(anchor, text, length, copy)) {}
    ZK_Text(ZK_Point_D const* anchor, wchar_t const* text, int length, bool copy)
        : ZK_Pointer(new ZK_Text_Data(anchor, text, length, copy)) {}
};
