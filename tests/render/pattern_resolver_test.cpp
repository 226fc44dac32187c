/*
 * Checks how the pattern codes of face, line and marker records are resolved into what a device
 * should draw: solid, nothing, a bitmap, a hatch, dashes, a glyph or a shape. Each test fills a
 * record, passes it to its resolver and compares the resulting kind and pointers. Comparing
 * addresses instead of contents shows that the resolvers hand on the tables' and records' own data
 * without copying it, so a result is usable only while its source lives.
 */
#include <zorvi/core/global.h>
#include <zorvi/render/pattern_resolver.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

// Codes outside the tables fall back to solid, including both ends of int, so the range check must
// come before any table access. The three codes that need a record of the face's own differ when
// it is missing: 74 falls back to solid, 75 and 76 draw nothing.
TEST(Pattern_Resolver, ChoosesTheBitmapOfEveryFaceCode) {
    using Kind = ZK_Resolved_Fill::Kind;
    struct Case {
        int code;
        Kind kind;
        unsigned char const* bits;
        int size;
    } const cases[] = {
        {64, Kind::solid, nullptr, 0},
        {0, Kind::bitmap, ZORVI.fill_patterns[0], 8},
        {63, Kind::bitmap, ZORVI.fill_patterns[63], 8},
        {70, Kind::bitmap, ZORVI.fill_patterns[70], 8},
        {73, Kind::bitmap, ZORVI.fill_patterns[73], 8},
        {77, Kind::bitmap, ZORVI.fill_patterns[77], 32},
        {189, Kind::bitmap, ZORVI.fill_patterns[189], 32},
        {192, Kind::bitmap, ZORVI.variable_fill_pattern(192, 55), 32},
        // Outside the tables, and records that are missing.
        {-1, Kind::solid, nullptr, 0},
        {195, Kind::solid, nullptr, 0},
        {INT_MAX, Kind::solid, nullptr, 0},
        {INT_MIN, Kind::solid, nullptr, 0},
        {74, Kind::solid, nullptr, 0},
        {75, Kind::nothing, nullptr, 0},
        {76, Kind::nothing, nullptr, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.code);
        ZK_Face_Data face;
        face.pattern = c.code;
        // The density matters only for code 192, whose bitmap is picked by it; the other rows
        // expect the same result whatever it is.
        face.density = 55;
        ZK_Resolved_Fill const fill = ZR_Resolve_Fill(face);
        EXPECT_EQ(fill.kind, c.kind);
        if (c.kind == Kind::bitmap) {
            EXPECT_EQ(fill.bitmap.bits, c.bits);
            EXPECT_EQ(fill.bitmap.width, c.size);
            EXPECT_EQ(fill.bitmap.height, c.size);
            // Rows are packed at eight pixels a byte: 1 byte for the 8-pixel bitmaps and 4 for the
            // 32-pixel ones.
            EXPECT_EQ(fill.bitmap.bytes_per_row, c.size / 8);
        }
    }
}

TEST(Pattern_Resolver, TakesTheFaceRecordsOwnBitmapAndHatch) {
    unsigned char const bits[6] = {1, 2, 3, 4, 5, 6};
    ZK_Face_Data face;
    face.pattern = ZK_Face_Pattern_Code::user_bitmap;
    // The pattern borrows bits, so the resolved pointer can be compared with the array itself.
    // Twelve pixels need 2 bytes a row, and three rows use all 6 bytes.
    face.fill_pattern = ZK_Fill_Pattern(12, 3, bits, false);
    ZK_Resolved_Fill const bitmap = ZR_Resolve_Fill(face);
    EXPECT_EQ(bitmap.kind, ZK_Resolved_Fill::Kind::bitmap);
    EXPECT_EQ(bitmap.bitmap.bits, bits);
    EXPECT_EQ(bitmap.bitmap.width, 12);
    EXPECT_EQ(bitmap.bitmap.height, 3);
    EXPECT_EQ(bitmap.bitmap.bytes_per_row, 2);

    // A bitmap without any width has no pixels to draw and is treated like a missing one: the face
    // becomes solid.
    face.fill_pattern = ZK_Fill_Pattern(0, 3, bits, false);
    EXPECT_EQ(ZR_Resolve_Fill(face).kind, ZK_Resolved_Fill::Kind::solid);

    face.pattern = ZK_Face_Pattern_Code::hatch;
    // A hatch record with no line sets still resolves to a hatch; only a missing record draws
    // nothing.
    face.hatch_pattern = ZK_Hatch_Pattern(0, nullptr, false);
    ZK_Resolved_Fill const hatch = ZR_Resolve_Fill(face);
    EXPECT_EQ(hatch.kind, ZK_Resolved_Fill::Kind::hatch);
    EXPECT_EQ(hatch.hatch, face.hatch_pattern.get());
}

// Code 19 takes its dashes from the line record and falls back to solid if there are none or their
// count is 0. The last two codes, 21 and -1, lie outside the table and are solid too.
TEST(Pattern_Resolver, ChoosesTheDashesOfEveryLineCode) {
    short const dashes[] = {30, 20};
    struct Case {
        int code;
        ZK_Dash_Pattern user;
        ZK_Resolved_Line::Kind kind;
        short const* expected;
    } const cases[] = {
        {0, {}, ZK_Resolved_Line::Kind::solid, nullptr},
        {1, {}, ZK_Resolved_Line::Kind::dashed, ZORVI.dash_patterns[1]},
        {18, {}, ZK_Resolved_Line::Kind::dashed, ZORVI.dash_patterns[18]},
        {19, {}, ZK_Resolved_Line::Kind::solid, nullptr},
        {19, ZK_Dash_Pattern(0, nullptr, 0), ZK_Resolved_Line::Kind::solid, nullptr},
        {19, ZK_Dash_Pattern(1, dashes, -4), ZK_Resolved_Line::Kind::dashed, nullptr},
        {20, {}, ZK_Resolved_Line::Kind::nothing, nullptr},
        {21, {}, ZK_Resolved_Line::Kind::solid, nullptr},
        {-1, {}, ZK_Resolved_Line::Kind::solid, nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.code);
        ZK_Line_Data line;
        line.pattern = c.code;
        line.dash_pattern = c.user;
        ZK_Resolved_Line const resolved = ZR_Resolve_Line(line);
        EXPECT_EQ(resolved.kind, c.kind);
        if (c.kind == ZK_Resolved_Line::Kind::dashed) {
            // The assignment above shares the dash record instead of copying it, so the line's
            // array has the same address as the one in the case. That is why the row with its own
            // dashes leaves expected null.
            EXPECT_EQ(resolved.dashes, c.user ? c.user->array() : c.expected);
        }
    }
}

// Glyphs run from 0 to 37. Unlike fills and lines, which become solid for an unknown code, a
// marker with an unknown symbol is not drawn at all.
TEST(Pattern_Resolver, DrawsOnlyTheGlyphsThatExist) {
    struct Case {
        int symbol;
        ZK_Resolved_Marker::Kind kind;
    } const cases[] = {
        {0, ZK_Resolved_Marker::Kind::glyph},    {4, ZK_Resolved_Marker::Kind::glyph},
        {37, ZK_Resolved_Marker::Kind::glyph},   {38, ZK_Resolved_Marker::Kind::nothing},
        {40, ZK_Resolved_Marker::Kind::nothing}, {-1, ZK_Resolved_Marker::Kind::nothing},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.symbol);
        ZK_Marker_Data marker;
        marker.symbol = c.symbol;
        ZK_Resolved_Marker const resolved = ZR_Resolve_Marker(marker);
        EXPECT_EQ(resolved.kind, c.kind);
        if (c.kind == ZK_Resolved_Marker::Kind::glyph) {
            EXPECT_EQ(resolved.glyph, c.symbol);
        }
    }
}

} // namespace

namespace {

// The resolvers only hand an engine on, so any address stands for one.
ZK_Shape_Engine_Data const* some_engine() {
    // Being static, the object keeps one address across calls and after the return, which the
    // comparisons below rely on; the pointer is never dereferenced.
    static int const engine = 0;
    return reinterpret_cast<ZK_Shape_Engine_Data const*>(&engine);
}

TEST(Pattern_Resolver, HandsShapesToTheirEngineAndDropsThemWithoutOne) {
    // The cast gives both list elements the same type, without which the loop's initializer list
    // could not be deduced.
    for (ZK_Shape_Engine_Data const* engine : {some_engine(), static_cast<ZK_Shape_Engine_Data const*>(nullptr)}) {
        SCOPED_TRACE(engine ? "with an engine" : "without an engine");
        ZK_Line_Data line;
        line.pattern = ZK_Line_Pattern_Code::shape;
        line.line_shape = ZK_Line_Shape(engine, 3);
        ZK_Face_Data face;
        face.pattern = ZK_Face_Pattern_Code::shape;
        face.fill_shape = ZK_Fill_Shape(engine, 4);
        ZK_Marker_Data marker;
        marker.symbol = ZK_Marker_Data::shape_symbol;
        marker.marker_shape = ZK_Marker_Shape(engine, 5);

        ZK_Resolved_Line const resolved_line = ZR_Resolve_Line(line);
        ZK_Resolved_Fill const resolved_fill = ZR_Resolve_Fill(face);
        ZK_Resolved_Marker const resolved_marker = ZR_Resolve_Marker(marker);
        // A shape cannot be drawn without its engine, and there is no fallback to solid: all three
        // resolvers answer nothing and leave the engine null.
        EXPECT_EQ(resolved_line.kind, engine ? ZK_Resolved_Line::Kind::shape : ZK_Resolved_Line::Kind::nothing);
        EXPECT_EQ(resolved_fill.kind, engine ? ZK_Resolved_Fill::Kind::shape : ZK_Resolved_Fill::Kind::nothing);
        EXPECT_EQ(resolved_marker.kind, engine ? ZK_Resolved_Marker::Kind::shape : ZK_Resolved_Marker::Kind::nothing);
        EXPECT_EQ(resolved_line.engine, engine);
        EXPECT_EQ(resolved_fill.engine, engine);
        EXPECT_EQ(resolved_marker.engine, engine);
    }
}

TEST(Shape, CopiesKeepTheEngineAndIndex) {
    ZK_Fill_Shape const shape(some_engine(), 9);
    ZK_Fill_Shape const copied(shape->copy());
    // Handles compare by the record they point to, so this shows that copy() made a new record.
    // The engine itself is not copied, only its pointer.
    EXPECT_NE(copied, shape);
    EXPECT_EQ(copied->engine, some_engine());
    EXPECT_EQ(copied->shape_index, 9);
}

} // namespace
