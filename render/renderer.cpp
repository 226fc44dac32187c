/*
 * Runs the tree of renderers below a device. A child inherits drawing routines and options from
 * its parent, lays its own requests over them and shares its palette with the levels above.
 * Establishing refreshes the actions, withdraws the old palette, rebuilds the current options,
 * configures, and then counts the new palette. As a child reads its parent's current values,
 * establish_all works from the device downwards. A child keeps a pointer to its parent and stands
 * in the parent's list of children from its constructor to its destructor.
 */
#include <zorvi/render/renderer.h>
#include <zorvi/render/standard_routines.h>

#include <new>

namespace {

// The renderer stored in the record is copied too, so an inherited action still names the ancestor
// it came from. The state is what lets inherit_actions replace it later.
void inherit_record(ZK_Action& record, ZK_Action const& from) noexcept {
    record = from;
    record.state = ZK_Action::inherited;
}

ZK_Device_Data& device_of(ZK_Renderer_Data& renderer) noexcept {
    // Only a device constructs a root.
    return static_cast<ZK_Device_Data&>(*renderer.root);
}

// A change of the device's palette leaves its option explicitly set until the device shows it.
void show_device_palette(ZK_Device_Data& device) {
    ZK_Option& shown = *device.default_renderer_options.palette_option;
    if (!shown.explicitly_set)
        return;
    device.realize_palette();
    // Cleared after the call, so that an exception from it would leave the change pending.
    shown.explicitly_set = false;
}

} // namespace

ZK_Renderer::ZK_Renderer(ZK_Renderer_Data const* record) noexcept : ZK_Pointer(record) {}

ZK_Renderer_Data::ZK_Renderer_Data()
    : root(this), depth(0), requested_renderer_options(requested_options), current_renderer_options(current_options) {
    // Filling the slots with the empty routine first keeps those that the action table marks as
    // kept callable.
    for (ZK_Action& record : actions)
        record = {this, ZK_Action::empty_routine(), nullptr, ZK_Action::own};
    set_standard_actions(true);
}

ZK_Renderer_Data::ZK_Renderer_Data(ZK_Renderer_Data const* parent_renderer)
    : parent(parent_renderer), root(parent_renderer->root), depth(parent_renderer->depth + 1),
      requested_renderer_options(requested_options), current_renderer_options(current_options) {
    for (int k = 0; k < ZK_Action_Count; ++k)
        inherit_record(actions[k], parent_renderer->actions[k]);
    parent.shared().children.append(this);
}

ZK_Renderer_Data::~ZK_Renderer_Data() {
    ZR_ReleaseMemory(raster_buffer);
    if (parent) {
        try {
            // No establish follows for this renderer, so the change is shown at once.
            count_palette_above(false, true);
        } catch (std::bad_alloc const&) {
            // The palettes above keep this renderer's colours: nothing is lost but entries.
        }
        parent.shared().children.remove(this);
    }
    // The members go in reverse order: the option tables, the palette, and the parent last.
}

ZK_Counted* ZK_Renderer_Data::copy() const { return nullptr; }

ZK_Renderer_Options const& ZK_Renderer_Data::inherited_renderer_options() const {
    return parent->current_renderer_options;
}

ZK_Renderer_Options& ZK_Renderer_Data::inherited_renderer_options() { return parent.shared().current_renderer_options; }

ZK_Option_Table const& ZK_Renderer_Data::inherited_option_table() const { return parent->current_options; }

void ZK_Renderer_Data::set_standard_actions(bool with_frame_buffer) {
#define ZORVI_FILL_standard(number, routine) actions[(number)].set(this, &(routine));
#define ZORVI_FILL_empty(number, routine) actions[(number)].set(this, &(routine));
#define ZORVI_FILL_kept(number, routine)
#define ZORVI_FILL_frame_buffer(number, routine)                                                                       \
    if (with_frame_buffer)                                                                                             \
        actions[(number)].set(this, &(routine));
// The fill column of a row picks one of the macros above by token pasting: kept expands to
// nothing, and frame_buffer sets the routine only when the flag is true.
#define ZORVI_ACTION(number, name, signature, routine, fill, ...) ZORVI_FILL_##fill(number, routine)
#include <zorvi/render/actions.inc>
#undef ZORVI_ACTION
#undef ZORVI_FILL_standard
#undef ZORVI_FILL_empty
#undef ZORVI_FILL_kept
#undef ZORVI_FILL_frame_buffer
}

void ZK_Renderer_Data::inherit_actions() noexcept {
    if (!parent)
        return;
    for (int k = 0; k < ZK_Action_Count; ++k) {
        // Actions set on this renderer survive; the others are copied afresh, so they follow
        // changes made in the parent since the last call.
        if (actions[k].state != ZK_Action::own)
            inherit_record(actions[k], parent->actions[k]);
    }
}

// This renderer's own palette is counted once in the palette of every level above it: the parent's current options,
// the grandparent's, and so on up to the device's defaults, which the device shows. Counting adds it everywhere or,
// when a colour conflicts, nowhere; withdrawing takes it back wherever it is found. Establishing withdraws without
// showing the change: the new request that follows is shown with it.
void ZK_Renderer_Data::count_palette_above(bool counted, bool realize_now) {
    // Keeps the palette from being counted twice or withdrawn when it was not counted.
    if (counted == palette_installed)
        return;
    auto const above = [](ZK_Renderer_Data* at) { return at->parent ? &at->parent.shared() : nullptr; };
    auto const change = [this](ZK_Renderer_Data* at, bool add) {
        // While this renderer is destroyed, its own level is its parent's, as the base class gives it.
        ZK_Renderer_Options& level =
            at->inherited_renderer_options(); // NOLINT(clang-analyzer-optin.cplusplus.VirtualCall)
        // The change is tried on a copy, so a level whose palette refuses it stays as it was.
        ZK_Palette changed = level.palette();
        if (!(add ? changed.install(palette) : changed.remove(palette)))
            return false;
        level.set_palette(changed);
        return true;
    };
    // For a renderer B below A below the device, this visits A's current options, the device's
    // current options and the device's defaults. If the defaults refuse B's palette, the undo loop
    // takes it back from the first two and stops before the level that failed.
    for (ZK_Renderer_Data* at = this; at; at = above(at)) {
        if (!change(at, counted) && counted) {
            for (ZK_Renderer_Data* undo = this; undo != at; undo = above(undo))
                change(undo, false);
            return;
        }
    }
    palette_installed = counted;
    if (realize_now)
        show_device_palette(device_of(*this));
}

void ZK_Renderer_Data::remove_old_options() {
    // Must come before the palette member takes the new request, because withdrawing looks for the
    // palette that was counted.
    count_palette_above(false, false);
    palette_installed = false;
    if (ZK_Palette const* requested =
            requested_renderer_options.palette_option->value->elements<ZK_Palette>(ZK_Option_Enum::Palette))
        palette = *requested;
}

void ZK_Renderer_Data::update_current_options() {
    // The order gives the requests the last word over inherited values. Clamping the window to the
    // parent's comes after that, as it needs the final origin and size.
    current_options.unset();
    current_options.inherit(inherited_option_table());
    current_options.set(requested_options);
    if (parent)
        current_renderer_options.checkit(inherited_renderer_options());
}

int ZK_Renderer_Data::establish() {
    inherit_actions();
    remove_old_options();
    update_current_options();
    // A non-zero result means failure to establish_all, but the remaining steps still run before
    // it is returned.
    int const result = establish_configuration();
    optimize_current_options();
    // A withdrawn palette that no new request replaced is shown now, not at the device's next establish.
    show_device_palette(device_of(*this));
    return result;
}

// Needs a parent; the device, which has none, supplies its own version.
void ZK_Renderer_Data::optimize_current_options() { parent.shared().optimize_current_renderer_options(*this); }

void ZK_Renderer_Data::optimize_current_renderer_options(ZK_Renderer_Data& child) {
    if (child.current_renderer_options.palette_option->explicitly_set) {
        child.count_palette_above(true, true);
        // If the palette was refused above, the child keeps its own as an explicit setting.
        // Otherwise it takes this level's merged palette, and the flag is cleared because the
        // value is now a shared one.
        if (child.palette_installed) {
            ZK_Option& option = *child.current_renderer_options.palette_option;
            option.set(ZK_Option_Value(current_renderer_options.palette()));
            option.explicitly_set = false;
        }
    }
    child.current_options.inherit(current_options);
}

int ZK_Renderer_Data::establish_all() {
    // A failure higher up ends the call with 1 before this renderer is touched.
    if (parent && parent.shared().establish_all() != 0)
        return 1;
    return establish();
}

void ZK_Renderer_Data::begin_picture_all(ZK_Document_Info* info) {
    // The parent begins first and, in end_picture_all, ends last, so the pictures nest.
    if (parent)
        parent.shared().begin_picture_all(info);
    begin_picture(info);
}

void ZK_Renderer_Data::end_picture_all() {
    end_picture();
    if (parent)
        parent.shared().end_picture_all();
}

void ZK_Renderer_Data::update_all(ZK_Int_Rectangle const& area) {
    update(area);
    if (!parent)
        return;
    // Adding the window origin moves the area into the parent's coordinates: a left edge of 5 in a
    // window at x 100 becomes 105. The sums saturate, so very large areas do not wrap round.
    ZK_Int_XY const origin = current_renderer_options.window_origin();
    using zorvi::detail::saturating_add;
    parent.shared().update_all(
        ZK_Int_Rectangle{saturating_add(area.left, origin.x), saturating_add(area.right, origin.x),
                         saturating_add(area.bottom, origin.y), saturating_add(area.top, origin.y)});
}

void ZK_Renderer_Data::update() {
    ZK_Int_Rectangle area = current_renderer_options.local_extent();
    if (!current_renderer_options.local_coordinates())
        area = current_renderer_options.window_extent();
    update(area);
}

void ZK_Renderer_Data::update_all() {
    // Each level updates its own full extent here; no area is translated on the way up.
    for (ZK_Renderer_Data* at = this; at; at = at->parent ? &at->parent.shared() : nullptr)
        at->update(at->current_renderer_options.local_extent());
}

void* ZK_Renderer_Data::procure_raster_buffer(int size) const {
    if (raster_buffer_size >= size)
        return raster_buffer;
    void* const block = ZR_AllocateMemory(static_cast<std::size_t>(size));
    if (!block)
        return nullptr;
    // The old buffer goes only once the new one exists, so a failed allocation leaves it usable.
    // Its contents are not carried over, and pointers from earlier calls become invalid when it
    // grows.
    ZR_ReleaseMemory(raster_buffer);
    raster_buffer = block;
    raster_buffer_size = size;
    return block;
}

ZK_Device_Data::ZK_Device_Data()
    : default_renderer_options(default_options), requested_device_options(requested_options),
      current_device_options(current_options) {}

ZK_Device_Data::~ZK_Device_Data() = default;

ZK_Renderer_Options const& ZK_Device_Data::inherited_renderer_options() const { return default_renderer_options; }

ZK_Renderer_Options& ZK_Device_Data::inherited_renderer_options() { return default_renderer_options; }

ZK_Option_Table const& ZK_Device_Data::inherited_option_table() const { return default_options; }

void ZK_Device_Data::optimize_current_options() {
    // The device has no parent to merge with, so its palette goes into its own default options,
    // the level that is shown.
    if (default_renderer_options.optimize(current_renderer_options))
        palette_installed = true;
    show_device_palette(*this);
}
