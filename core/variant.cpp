/*
 * Stores one value of several kinds in a tagged record and gives callers a handle to it. The
 * handle's setters pass through record(), which makes sure there is a record to write to, and the
 * record's own setter then builds the new content, drops the old with reset() and sets the tag
 * last or next to last. A list keeps each element as a name and a heap cell that holds another
 * handle, so records nest through handles. Before an element is stored, the chain of handles under
 * it is searched for the receiving record, and lists that lead back to it are replaced by copies.
 */
#include <zorvi/core/memory.h>
#include <zorvi/core/string.h>
#include <zorvi/core/variant.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// A cell keeps an element's handle at a fixed address while the list around it grows.
struct Cell final : ZK_Object {
    explicit Cell(ZK_Variant const& held) : value(held) {}

    ZK_Variant value;
};

// Folds the 26 letters A to Z and nothing else, so accented or other letters match only when they
// are identical.
constexpr wchar_t fold_case(wchar_t character) noexcept {
    return character >= L'A' && character <= L'Z' ? static_cast<wchar_t>(character - L'A' + L'a') : character;
}

// Both pointers must be non-null. A shorter name differs at its terminator, so the walk does not
// run past the end of either one.
bool same_name(wchar_t const* left, wchar_t const* right) noexcept {
    for (;; ++left, ++right) {
        if (fold_case(*left) != fold_case(*right))
            return false;
        if (!*left)
            return true;
    }
}

wchar_t const* name_or_empty(wchar_t const* name) noexcept { return name ? name : L""; }

// The text must be non-null. The extra character is the terminator, and the caller owns the block,
// which reset() later gives back with ZR_ReleaseMemory.
wchar_t* copy_text(wchar_t const* text) {
    auto const length = static_cast<std::size_t>(ZR_Wide_String_Length(text));
    return zorvi::detail::copy_block(text, length + 1).release();
}

// Null where the hook has no block.
ZK_RGB* copy_color(ZK_RGB const* color) {
    auto* block = static_cast<ZK_RGB*>(ZR_AllocateMemory(sizeof(ZK_RGB)));
    if (block)
        *block = *color;
    return block;
}

} // namespace

struct ZK_Variant_Data::Element_List final : ZK_Object {
    struct Element {
        ZK_String name;
        std::unique_ptr<Cell> cell;
    };

    // Kept in the order of insertion, with at most one element for a name when case is ignored;
    // set_elem keeps both rules.
    ZK_Sequence<Element> elements;

    static Element make(wchar_t const* name, ZK_Variant const& value) {
        return {ZK_String(name_or_empty(name)), std::make_unique<Cell>(value)};
    }

    auto find(wchar_t const* name) const noexcept {
        return std::find_if(elements.begin(), elements.end(),
                            [&](Element const& element) { return same_name(element.name.text(), name); });
    }
};

ZK_Variant_Data::ZK_Variant_Data() noexcept = default;

// A list gets new names and new cells, each cell built from the old cell's handle. The unique_ptr
// owns the half-built list, so an exception on the way frees it.
ZK_Variant_Data::ZK_Variant_Data(ZK_Variant_Data const& source) : ZK_Counted(source) {
    switch (source.kind) {
    case ZK_Variant_Type::list: {
        auto list = std::make_unique<Element_List>();
        list->elements.reserve(source.value.list->elements.size());
        for (Element_List::Element const& element : source.value.list->elements)
            list->elements.push_back(Element_List::make(element.name.text(), element.cell->value));
        value.list = list.release();
        break;
    }
    case ZK_Variant_Type::text: value.text = copy_text(source.value.text); break;
    // A colour record may hold a null pointer when no block was to be had, so the source is tested
    // before it is read.
    case ZK_Variant_Type::color: value.color = source.value.color ? copy_color(source.value.color) : nullptr; break;
    default: value = source.value;
    }
    kind = source.kind;
}

ZK_Variant_Data::~ZK_Variant_Data() { reset(); }

ZK_Variant_Data* ZK_Variant_Data::copy() const { return new ZK_Variant_Data(*this); }

// The tag decides which member owns memory, so it must match the stored value. Clearing both at
// the end makes a second call, such as the destructor's, free nothing.
void ZK_Variant_Data::reset() noexcept {
    switch (kind) {
    case ZK_Variant_Type::list: delete value.list; break;
    case ZK_Variant_Type::text: ZR_ReleaseMemory(value.text); break;
    case ZK_Variant_Type::color: ZR_ReleaseMemory(value.color); break;
    default: break;
    }
    kind = ZK_Variant_Type::empty;
    value.bits = 0;
}

void ZK_Variant_Data::set_value(wchar_t const* text) {
    // The copy comes first: the text may be this record's own.
    wchar_t* copied = text ? copy_text(text) : nullptr;
    // A null text stops here and leaves the record empty rather than holding a text of no length.
    reset();
    if (copied) {
        kind = ZK_Variant_Type::text;
        value.text = copied;
    }
}

void ZK_Variant_Data::set_value(ZK_RGB const* color) {
    ZK_RGB* copied = color ? copy_color(color) : nullptr;
    reset();
    // The test is on the argument, not on the copy: a colour whose block could not be had still
    // gets the colour tag, with a null pointer, while a null argument leaves the record empty.
    if (color) {
        kind = ZK_Variant_Type::color;
        value.color = copied;
    }
}

void ZK_Variant_Data::set_value(bool boolean) noexcept {
    reset();
    kind = ZK_Variant_Type::boolean;
    value.boolean = boolean ? 1 : 0;
}

void ZK_Variant_Data::set_value(int integer) noexcept {
    reset();
    kind = ZK_Variant_Type::integer;
    value.integer = integer;
}

void ZK_Variant_Data::set_value(float real) noexcept {
    reset();
    kind = ZK_Variant_Type::real;
    value.real = real;
}

namespace {

// Whether `target` can be reached from `record` through list elements. `seen` spares records shared by many lists.
bool reaches(ZK_Variant_Data const* record, ZK_Variant_Data const* target, ZK_Sequence<ZK_Variant_Data const*>& seen) {
    // This comparison precedes the kind test, so the target is found whatever it holds.
    if (record == target)
        return true;
    if (!record || record->type() != ZK_Variant_Type::list)
        return false;
    // A record met before has been searched already or is being searched further up the recursion,
    // so looking again could not add an answer.
    if (std::find(seen.begin(), seen.end(), record) != seen.end())
        return false;
    seen.push_back(record);
    ZK_Variant const handle(record);
    for (int i = 0, count = handle.get_elem_count(); i < count; ++i) {
        wchar_t const* name = nullptr;
        ZK_Variant* element = nullptr;
        if (handle.get_elem_at(i, name, element) && reaches(element->get(), target, seen))
            return true;
    }
    return false;
}

// `value`, or a copy of it, and of each list on the way, that no longer leads to `target`.
ZK_Variant without(ZK_Variant const& value, ZK_Variant_Data const* target) {
    ZK_Sequence<ZK_Variant_Data const*> seen;
    // The usual case: nothing under the value leads back, and the caller's own handle is passed on
    // without a copy.
    if (!reaches(value.get(), target, seen))
        return value;
    // Setting list L as an element of itself ends here: the element becomes a copy of L as it was
    // before the call, and L does not contain itself.
    ZK_Variant copy(value->copy());
    for (int i = 0, count = copy.get_elem_count(); i < count; ++i) {
        wchar_t const* name = nullptr;
        ZK_Variant* element = nullptr;
        // get_elem_at hands out the handle inside the copy's cell, so this assignment changes the
        // copy and leaves the original list as it was.
        if (copy.get_elem_at(i, name, element))
            *element = without(*element, target);
    }
    return copy;
}

} // namespace

void ZK_Variant_Data::set_elem(wchar_t const* name, ZK_Variant const& element) {
    // Everything is built before anything is let go: the name and the value may belong to this record.
    Element_List::Element added = Element_List::make(name, without(element, this));
    // A record of another kind turns into a list with this one element. Its old value is dropped
    // only after the new list is complete.
    if (kind != ZK_Variant_Type::list) {
        auto list = std::make_unique<Element_List>();
        list->elements.push_back(std::move(added));
        reset();
        kind = ZK_Variant_Type::list;
        value.list = list.release();
        return;
    }
    ZK_Sequence<Element_List::Element>& elements = value.list->elements;
    // Room is taken before the erase, so the later push_back needs no new block and cannot fail
    // with the old element already gone.
    elements.reserve(elements.size() + 1);
    std::erase_if(elements,
                  [&](Element_List::Element const& old) { return same_name(old.name.text(), added.name.text()); });
    // A replaced element moves to the end: with a and b stored, setting A leaves b, A, so indexes
    // taken earlier may shift.
    elements.push_back(std::move(added));
}

// The pointer leads into the element's cell, so it survives growth of the list but not the
// replacement of that element or a reset of the record. A null name looks up the empty name.
ZK_Variant* ZK_Variant_Data::get_elem(wchar_t const* name) const noexcept {
    if (kind != ZK_Variant_Type::list)
        return nullptr;
    auto const found = value.list->find(name_or_empty(name));
    return found == value.list->elements.end() ? nullptr : &found->cell->value;
}

// With three elements the valid indexes are 0 to 2; for others the two output arguments keep their
// old values.
bool ZK_Variant_Data::get_elem_at(int index, wchar_t const*& name, ZK_Variant*& element) const noexcept {
    if (index < 0 || index >= get_elem_count())
        return false;
    Element_List::Element const& found = value.list->elements[static_cast<std::size_t>(index)];
    name = found.name.text();
    element = &found.cell->value;
    return true;
}

int ZK_Variant_Data::get_elem_count() const noexcept {
    return kind == ZK_Variant_Type::list ? static_cast<int>(value.list->elements.size()) : 0;
}

ZK_Variant::ZK_Variant() : ZK_Pointer(new ZK_Variant_Data) {}

// Integers count too, so 3 reads as true; a real, a text or a null handle reads as false.
bool ZK_Variant::as_boolean() const noexcept {
    if (!*this)
        return false;
    switch (get()->kind) {
    case ZK_Variant_Type::boolean: return get()->value.boolean != 0;
    case ZK_Variant_Type::integer: return get()->value.integer != 0;
    default: return false;
    }
}

// No conversion between kinds: a record set to the real 2.5 gives 0 here, the same as a null
// handle.
int ZK_Variant::as_int() const noexcept {
    return *this && get()->kind == ZK_Variant_Type::integer ? get()->value.integer : 0;
}

float ZK_Variant::as_float() const noexcept {
    return *this && get()->kind == ZK_Variant_Type::real ? get()->value.real : 0.0f;
}

// Null means another kind, a null handle or a colour without a block. The memory belongs to the
// record and goes with its next change.
ZK_RGB const* ZK_Variant::as_rgb() const noexcept {
    return *this && get()->kind == ZK_Variant_Type::color ? get()->value.color : nullptr;
}

wchar_t const* ZK_Variant::as_char() const noexcept {
    return *this && get()->kind == ZK_Variant_Type::text ? get()->value.text : nullptr;
}

int ZK_Variant::get_elem_count() const noexcept { return *this ? get()->get_elem_count() : 0; }

bool ZK_Variant::get_elem(wchar_t const* name, ZK_Variant*& element) const noexcept {
    ZK_Variant* found = *this ? get()->get_elem(name) : nullptr;
    if (found)
        element = found;
    return found != nullptr;
}

bool ZK_Variant::get_elem_at(int index, wchar_t const*& name, ZK_Variant*& element) const noexcept {
    return *this && get()->get_elem_at(index, name, element);
}

// A null handle first gets a new record, since modify() needs one to work on. All setters of the
// handle come through here.
ZK_Variant_Data& ZK_Variant::record(bool in_place) {
    if (!*this)
        *this = new ZK_Variant_Data;
    return modify(in_place);
}

void ZK_Variant::set_elem(wchar_t const* name, ZK_Variant const& element, bool in_place) {
    record(in_place).set_elem(name, element);
}

void ZK_Variant::set_value(wchar_t const* text, bool in_place) { record(in_place).set_value(text); }

void ZK_Variant::set_value(ZK_RGB const* color, bool in_place) { record(in_place).set_value(color); }

void ZK_Variant::set_value(bool boolean, bool in_place) { record(in_place).set_value(boolean); }

void ZK_Variant::set_value(int integer, bool in_place) { record(in_place).set_value(integer); }

void ZK_Variant::set_value(float real, bool in_place) { record(in_place).set_value(real); }

// On a null handle this leaves a new record behind, so the handle is no longer null afterwards.
void ZK_Variant::reset(bool in_place) { record(in_place).reset(); }

// Unlike the setters, this and the next method leave a null handle alone and do not go through
// modify().
void ZK_Variant::set_cached_data(ZK_Cached_Data const* data) const noexcept {
    if (*this)
        get()->set_cached_data(data);
}

void ZK_Variant::invalidate_cached_data() const noexcept {
    if (*this)
        get()->invalidate_cached_data();
}
