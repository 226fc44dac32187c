/*
 * Turns drawing into picking: calls made through the selection device are counted, and a call that
 * ends with `hit` set leaves an item in a list sorted by proximity, nearest first.
 * `set_selector_actions` installs the wrappers that do the counting, and the outermost wrapped
 * call decides when a primitive starts and ends. Each item copies the key path that
 * `set_selection_key` has built up. `begin_picture` must come before the drawing, since it empties
 * the list, and `show_next_selection_item` then takes the items off from the front.
 */
#include <zorvi/core/string.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/selector.h>
#include <zorvi/render/standard_routines.h>
#include <zorvi/render/transform.h>

#include <new>

namespace {

using zorvi::actions::Renderer;
using zorvi::actions::Rendition;

// The selection routines are written only into a selection device's own records, so they receive that device.
ZK_Selector_Data& selector_of(Renderer renderer) {
    // The downcast is unchecked: a renderer that is not a `ZK_Selector_Data` gives undefined
    // behaviour here.
    return const_cast<ZK_Selector_Data&>(static_cast<ZK_Selector_Data const&>(*renderer));
}

// One counted call. Only a call that returns normally may record its primitive; any exit restores the nesting.
class Counted_Call {
public:
    explicit Counted_Call(ZK_Selector_Data& counting) noexcept : selector(counting) { selector.begin_counted_call(); }
    Counted_Call(Counted_Call const&) = delete;
    Counted_Call& operator=(Counted_Call const&) = delete;
    // Reached without `finish` when the wrapped routine throws: the nesting is taken back, but no
    // item is added for the half-drawn primitive.
    ~Counted_Call() {
        if (!finished)
            --selector.nesting;
    }

    void finish() {
        // Set before the call below, which lowers the nesting itself; if that call throws, the
        // destructor must not lower it a second time.
        finished = true;
        selector.end_counted_call();
    }

private:
    ZK_Selector_Data& selector;
    bool finished = false;
};

// Counts a call of `Routine`, which draws further through the selection device's own records.
template <class Signature, auto Routine> struct Counting;
template <auto Routine, class... Arguments> struct Counting<void(Renderer, Arguments...), Routine> {
    static void routine(Renderer renderer, Arguments... arguments) {
        Counted_Call call(selector_of(renderer));
        // Counted calls made from inside `Routine` only raise the nesting, for instance 1 to 2 and
        // back to 1, so the whole drawing stays one primitive.
        Routine(renderer, arguments...);
        call.finish();
    }
};

// Draws any kind of a primitive as its plain form: colours, normals and parameters do not change what is hit.
template <class Signature, ZK_Action_Id Plain> struct Forward;
template <ZK_Action_Id Plain, class Point, class... Ignored>
struct Forward<void(Renderer, Rendition, int, Point const*, Ignored...), Plain> {
    static void routine(Renderer renderer, Rendition rendition, int count, Point const* points, Ignored...) {
        // Nothing is counted at this level; that is left to the routine the device holds for
        // `Plain`.
        renderer->call<Plain>(rendition, count, points);
    }
};

// All four edges belong to the clip: with left 0 and right 9, x = 9 is inside and x = 9.5 is not.
template <class Real> bool inside(ZK_Int_Rectangle const& clip, ZK_Point_Of<Real> const& p) {
    return clip.left <= p.x && p.x <= clip.right && clip.bottom <= p.y && p.y <= clip.top;
}

// Counts a dot, and draws it only inside the hard clip.
template <class Signature, ZK_Action_Id Dot> struct Clipped_Dot;
template <ZK_Action_Id Dot, class Point>
struct Clipped_Dot<void(Renderer, Rendition, Point const*, ZK_RGB32 const*), Dot> {
    static void routine(Renderer renderer, Rendition rendition, Point const* point, ZK_RGB32 const* color) {
        // Counting starts before the clip test, so a dot outside the clip still uses up a number
        // and later primitives keep theirs whatever the clip is.
        Counted_Call call(selector_of(renderer));
        if (inside(rendition->net()->transform->hard_clip, *point))
            renderer->call<Dot>(rendition, point, color);
        call.finish();
    }
};

} // namespace

ZK_Selector_Item::ZK_Selector_Item(int count, void const* const* source_keys, int primitive_number, float nearness)
    : key_count(count), primitive(primitive_number), proximity(nearness) {
    try {
        // A negative count asks for the largest block, which fails.
        keys = zorvi::detail::allocate_array<void const*>(static_cast<std::size_t>(count));
    } catch (std::bad_alloc const&) {
        // The constructor does not throw on a failed allocation; the caller has to ask `has_keys`
        // before using the item.
        return;
    }
    if (count > 0)
        std::copy_n(source_keys, count, keys);
}

// Copies the keys, primitive and proximity but not `next`, so the target keeps its own place in a
// list.
ZK_Selector_Item& ZK_Selector_Item::operator=(ZK_Selector_Item const& other) {
    if (this == &other)
        return *this;
    if (other.key_count != key_count || !keys) {
        // The new block is obtained before the old one is released, so a failing allocation leaves
        // this item unchanged.
        void const** const block =
            zorvi::detail::allocate_array<void const*>(static_cast<std::size_t>(other.key_count));
        ZR_ReleaseMemory(static_cast<void*>(keys));
        keys = block;
        key_count = other.key_count;
    }
    if (key_count > 0 && other.keys)
        std::copy_n(other.keys, key_count, keys);
    primitive = other.primitive;
    proximity = other.proximity;
    return *this;
}

ZK_Selector_Item::~ZK_Selector_Item() { ZR_ReleaseMemory(static_cast<void*>(keys)); }

void* ZK_Selector_Item::operator new(std::size_t size) { return zorvi::detail::allocate(size); }

void ZK_Selector_Item::operator delete(void* block) noexcept { ZR_ReleaseMemory(block); }

ZK_Selector_Data::ZK_Selector_Data() {
    ZK_Option const is_selector(ZK_String(L"Is Selector"), ZK_Option_Enum::Local, true);
    requested_options.add(is_selector);
    current_options.add(is_selector);
    // The path starts at depth 0 with one empty key, so items recorded before a key is set still
    // hold one key.
    keys[0] = nullptr;
    set_selector_actions();
}

ZK_Selector_Data::~ZK_Selector_Data() { free_items(); }

void ZK_Selector_Data::free_items() noexcept {
    while (ZK_Selector_Item* const item = items) {
        // The head moves on before the delete, because `next` is gone with the item.
        items = item->next;
        delete item;
    }
}

void ZK_Selector_Data::begin_picture(ZK_Document_Info*) {
    free_items();
    keys[0] = nullptr;
    key_depth = 0;
    primitive_index = 0;
    item_count = 0;
}

// The items outlive the picture, ready for `show_next_selection_item`, until the next
// `begin_picture` or the destructor frees them.
void ZK_Selector_Data::end_picture() {}

void ZK_Selector_Data::update(ZK_Int_Rectangle const&) {}

void ZK_Selector_Data::realize_palette() {}

// Stores the key at its level and restarts the primitive numbers, so the next outermost counted
// call is number 1 under this key. With a depth of 1, setting level 4 clears levels 2 and 3 and
// makes the depth 4; setting a shallower level leaves the depth as it is.
void ZK_Selector_Data::set_selection_key(void const* key, int level) {
    if (level < 0)
        return;
    keys[level] = key;
    // Levels skipped on the way down were not set in this picture: they hold no key, not one of an earlier picture.
    for (int skipped = key_depth + 1; skipped < level; ++skipped)
        keys.storage[skipped] = nullptr;
    key_depth = std::max(key_depth, level);
    primitive_index = 0;
}

bool ZK_Selector_Data::keys_match(ZK_Selector_Item const& item) const {
    // A path of depth d has d + 1 keys, since level 0 counts too.
    if (item.key_count != key_depth + 1 || !item.keys)
        return false;
    return std::equal(item.keys, item.keys + item.key_count, keys.storage);
}

// Keeps the list in ascending proximity, a new item going ahead of those equally near. With
// `unique_keys` a key path appears once, at its nearest: for A at 2 and B at 5, a new B at 3 goes
// between them and the B at 5 is dropped, while a new B at 6 is refused.
void ZK_Selector_Data::add_selection_item() {
    if (!hit || (marked && !accept_marked))
        return;
    // Points at the link to change rather than at an item, so inserting at the head needs no
    // special case.
    ZK_Selector_Item** place = &items;
    for (ZK_Selector_Item* item = items; item; item = item->next) {
        if (unique_keys && item->proximity <= proximity && keys_match(*item))
            return;
        if (item->proximity >= proximity)
            break;
        place = &item->next;
    }
    ZK_Selector_Item* added = nullptr;
    try {
        added = new ZK_Selector_Item(key_depth + 1, keys.storage, primitive_index, proximity);
    } catch (std::bad_alloc const&) {
        return;
    }
    if (!added->has_keys()) {
        delete added;
        return;
    }
    added->next = *place;
    *place = added;
    item_count = zorvi::detail::saturating_add(item_count, 1);

    if (!unique_keys)
        return;
    // One match at most can follow, because earlier insertions kept the paths unique; the search
    // ends with it.
    for (ZK_Selector_Item** later = &added->next; *later; later = &(*later)->next) {
        if (keys_match(**later)) {
            ZK_Selector_Item* const dropped = *later;
            *later = dropped->next;
            delete dropped;
            --item_count;
            return;
        }
    }
}

bool ZK_Selector_Data::show_next_selection_item(ZK_Selector_Item* out) {
    ZK_Selector_Item* const nearest = items;
    if (!nearest)
        return false;
    *out = *nearest;
    // Unlinked only after the copy succeeded, so an exception from the assignment leaves the item
    // in the list.
    items = nearest->next;
    delete nearest;
    return true;
}

void ZK_Selector_Data::begin_counted_call() noexcept {
    // Only the outermost call starts a primitive; clearing the flags in an inner call would lose a
    // hit already found.
    if (nesting == 0) {
        primitive_index = zorvi::detail::saturating_add(primitive_index, 1);
        hit = false;
        marked = false;
    }
    ++nesting;
}

void ZK_Selector_Data::end_counted_call() {
    if (--nesting == 0)
        add_selection_item();
}

// Expands the rows of actions.inc through `ZORVI_ACTION`, whose selection column is pasted onto
// `ZORVI_SELECT_` to pick a macro. A row marked `wrap` installs a `Counting` routine, while `keep`
// expands to nothing and leaves the action as it stood. A new selection word in the table needs a
// macro of that name here.
void ZK_Selector_Data::set_selector_actions() {
#define ZORVI_SIGNATURE(name) ZK_Action_Signature<ZK_Action_Id::name>
#define ZORVI_SELECT_keep(number, name, argument)
#define ZORVI_SELECT_wrap(number, name, argument)                                                                      \
    set_action<ZK_Action_Id::name>(&Counting<ZORVI_SIGNATURE(name), &(argument)>::routine);
#define ZORVI_SELECT_forward(number, name, argument)                                                                   \
    set_action<ZK_Action_Id::name>(&Forward<ZORVI_SIGNATURE(name), static_cast<ZK_Action_Id>(argument)>::routine);
#define ZORVI_SELECT_clip_dot(number, name, argument)                                                                  \
    set_action<ZK_Action_Id::name>(&Clipped_Dot<ZORVI_SIGNATURE(name), static_cast<ZK_Action_Id>(argument)>::routine);
#define ZORVI_SELECT_empty(number, name, argument) actions[number].set(this, ZK_Action::empty_routine());
#define ZORVI_ACTION(number, name, signature, routine, fill, selection, argument)                                      \
    ZORVI_SELECT_##selection(number, name, argument)
#include <zorvi/render/actions.inc>
#undef ZORVI_ACTION
#undef ZORVI_SELECT_keep
#undef ZORVI_SELECT_wrap
#undef ZORVI_SELECT_forward
#undef ZORVI_SELECT_clip_dot
#undef ZORVI_SELECT_empty
#undef ZORVI_SIGNATURE
}
