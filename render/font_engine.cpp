/*
 * Edits and copies font records, keeps a font engine's directory and font lists, and draws text at
 * a 3D anchor. A null font handle gets an empty record on its first set call, and the record frees
 * the two name strings it holds. Callers walk the engine's lists with an opaque Position, which is
 * the address of a list node. Drawing projects the anchor to device space and, if the anchor is
 * visible, hands the whole string to draw_device_text.
 */
#include <zorvi/core/file.h>
#include <zorvi/core/string.h>
#include <zorvi/math/matrix.h>
#include <zorvi/render/font_engine.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/transform.h>

#include <algorithm>

namespace {

// A copy on the memory hooks; null stays null.
wchar_t* duplicate(wchar_t const* text) {
    if (!text)
        return nullptr;
    // Counts without the terminator, so "abc" gives 3 and four characters are allocated and
    // copied.
    auto const length = static_cast<std::size_t>(ZR_Wide_String_Length(text));
    wchar_t* const copy = zorvi::detail::allocate_array<wchar_t>(length + 1);
    std::copy_n(text, length + 1, copy);
    return copy;
}

void replace_text(wchar_t*& field, wchar_t const* text) {
    // The copy comes before the release, so text may point into the old string, and a failed
    // allocation leaves the field as it was.
    wchar_t* const copy = duplicate(text);
    ZR_ReleaseMemory(std::exchange(field, copy));
}

template <class List> using Node = typename List::Node;

// The cast is unchecked: a position must come from a list of the same type, so a font position
// must not be used with the directory list.
template <class List> Node<List> const* node_at(ZK_Font_Engine_Data::Position position) {
    return static_cast<Node<List> const*>(position);
}

// Walks the whole list to reach its end; an empty list gives null.
template <class List> Node<List> const* last_node(List const& list) {
    Node<List> const* last = nullptr;
    for (auto at = list.begin(); at != list.end(); ++at)
        last = at.node;
    return last;
}

} // namespace

ZK_Font_Data::ZK_Font_Data(ZK_Font_Data const& other)
    : ZK_Counted(other), float_attribute(other.float_attribute), byte_attribute_1(other.byte_attribute_1),
      byte_attribute_2(other.byte_attribute_2), byte_attribute_3(other.byte_attribute_3),
      int_attribute_1(other.int_attribute_1), int_attribute_2(other.int_attribute_2),
      int_attribute_3(other.int_attribute_3), set_mask(other.set_mask), engine(other.engine),
      engine_int(other.engine_int) {
    std::copy(std::begin(other.extra_bytes), std::end(other.extra_bytes), extra_bytes);
    std::copy(std::begin(other.engine_bytes), std::end(other.engine_bytes), engine_bytes);
    name = duplicate(other.name);
    // When the second copy throws, the destructor does not run for the half-built record, so the
    // first name has to be released here.
    try {
        full_name = duplicate(other.full_name);
    } catch (...) {
        ZR_ReleaseMemory(name);
        throw;
    }
}

ZK_Font_Data::~ZK_Font_Data() {
    ZR_ReleaseMemory(full_name);
    ZR_ReleaseMemory(name);
}

ZK_Counted* ZK_Font_Data::copy() const { return new ZK_Font_Data(*this); }

void ZK_Font::create_empty_data() { *this = ZK_Font(new ZK_Font_Data(nullptr)); }

void ZK_Font::set_name(wchar_t const* text) {
    if (!*this)
        create_empty_data();
    ZK_Font_Data& font = shared();
    replace_text(font.name, text);
    font.set_mask |= ZK_Font_Data::name_set;
    font.stamp();
}

void ZK_Font::set_full_name(wchar_t const* text) {
    if (!*this)
        create_empty_data();
    ZK_Font_Data& font = shared();
    replace_text(font.full_name, text);
    font.stamp();
}

// The options go first, then the extra reference, then the renderer.
ZK_Font_Engine_Data::~ZK_Font_Engine_Data() = default;

int ZK_Font_Engine_Data::establish_configuration() { return 0; }

void ZK_Font_Engine_Data::add_dir(wchar_t const* path) { directory_list().append(new ZK_Directory(path)); }

// An empty list gives a null position and a null result.
ZK_Directory* ZK_Font_Engine_Data::first_dir(Position& position) const {
    position = directory_list().begin().node;
    return dir(position);
}

// A null position stays null, so further calls after the end keep returning null.
ZK_Directory* ZK_Font_Engine_Data::next_dir(Position& position) const {
    if (auto const* node = node_at<ZK_PtrList<ZK_Directory>>(position))
        position = node->next;
    return dir(position);
}

ZK_Directory* ZK_Font_Engine_Data::dir(Position position) const {
    auto const* node = node_at<ZK_PtrList<ZK_Directory>>(position);
    return node ? node->item : nullptr;
}

// Returns the position of the stored font, found by walking to the last node, so each call takes
// longer as the list grows.
ZK_Font_Engine_Data::Position ZK_Font_Engine_Data::add_font(ZK_Font const& added) {
    ZK_HandleList<ZK_Font>& fonts = font_list();
    fonts.append(added);
    return last_node(fonts);
}

ZK_Font const& ZK_Font_Engine_Data::first_font(Position& position) const {
    position = font_list().begin().node;
    return font(position);
}

ZK_Font const& ZK_Font_Engine_Data::next_font(Position& position) const {
    if (auto const* node = node_at<ZK_HandleList<ZK_Font>>(position))
        position = node->next;
    return font(position);
}

ZK_Font const& ZK_Font_Engine_Data::font(Position position) const {
    ZK_HandleList<ZK_Font> const& fonts = font_list();
    return fonts.at({node_at<ZK_HandleList<ZK_Font>>(position)});
}

// Drops the held renderer whatever the argument is; the pointer is not read.
void ZK_Font_Engine_Data::set_renderer(void*) { renderer.release(); }

void ZK_Font_Engine_Data::set_renderer(ZK_Renderer const& drawing_for) { renderer = drawing_for; }

template <class Character>
void ZK_Font_Engine_Data::project_and_draw(ZK_Rendition const& rendition, ZK_Point const& anchor, Character const* text,
                                           int count) {
    ZK_Transform_Data const& transform = *rendition->transform;
    // Serves as the limit handed to the transform and as the bound w must exceed before the point
    // counts as visible.
    float const limit = static_cast<float>(transform.scaled_w_limit);
    ZK_Point device;
    float w = 0;
    transform.object_to_device.transform(anchor, device, &w, limit);
    ZK_Int_Rectangle const& clip = transform.hard_clip;
    // Only the anchor decides, not the extent of the text. All four clip edges are inclusive and
    // are compared before rounding: with right at 99, an x of 99.0 passes and 99.4 does not. A NaN
    // coordinate fails the comparisons, so nothing is drawn.
    bool const visible =
        w > limit && clip.left <= device.x && device.x <= clip.right && clip.bottom <= device.y && device.y <= clip.top;
    if (visible)
        draw_device_text(rendition, zorvi::detail::round_to_pixel(device), text, count);
}

void ZK_Font_Engine_Data::draw_3d_text(ZK_Rendition const& rendition, ZK_Point const& anchor, wchar_t const* text,
                                       int count) {
    project_and_draw(rendition, anchor, text, count);
}

void ZK_Font_Engine_Data::draw_3d_text(ZK_Rendition const& rendition, ZK_Point const& anchor, char const* text,
                                       int count) {
    project_and_draw(rendition, anchor, text, count);
}
