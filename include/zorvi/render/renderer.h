#pragma once

#include <zorvi/core/list.h>
#include <zorvi/core/pointer.h>
#include <zorvi/math/device_space.h>
#include <zorvi/render/action.h>
#include <zorvi/render/option_table.h>
#include <zorvi/render/palette.h>
#include <zorvi/render/renderer_options.h>

#include <utility>

// What a host passes with the start of a picture; the library hands it on unread.
class ZK_Document_Info;

class ZORVI_API ZK_Renderer : public ZK_Pointer<ZK_Renderer_Data> {
public:
    ZK_Renderer() = default;
    ZK_Renderer(ZK_Renderer_Data const* record) noexcept;
};

// A renderer: a table of 118 actions and the options they read, layered on a parent, with a device at the root of
// the chain. A layered renderer inherits every action it does not write itself, and the global options it does not
// set. Renderers are identities: they are never copied.
class ZORVI_API ZK_Renderer_Data : public ZK_Counted {
public:
    // A renderer layered on `parent`, which must not be null. It holds the parent and joins its children.
    explicit ZK_Renderer_Data(ZK_Renderer_Data const* parent);
    ZK_Renderer_Data(ZK_Renderer_Data const&) = delete;
    ZK_Renderer_Data& operator=(ZK_Renderer_Data const&) = delete;
    ~ZK_Renderer_Data() override;

    ZK_Counted* copy() const override;

    // The options this renderer inherits from: its parent's current ones, or a device's defaults.
    virtual ZK_Renderer_Options const& inherited_renderer_options() const;
    virtual ZK_Renderer_Options& inherited_renderer_options();
    virtual void optimize_current_options();
    virtual void optimize_current_renderer_options(ZK_Renderer_Data& child);
    virtual ZK_Option_Table const& inherited_option_table() const;

    // The driver's own step of establishing; its result is what `establish` gives.
    virtual int establish_configuration() = 0;
    // Establishes the parent first; a failure above gives 1 and leaves this renderer alone.
    virtual int establish_all();
    virtual void begin_picture(ZK_Document_Info* info) = 0;
    // The device begins first.
    virtual void begin_picture_all(ZK_Document_Info* info);
    virtual void end_picture() = 0;
    // The device ends last.
    virtual void end_picture_all();
    virtual void update(ZK_Int_Rectangle const& area) = 0;
    // Updates `area` here and, moved by each window origin, in every renderer below.
    virtual void update_all(ZK_Int_Rectangle const& area);

    // Re-inherits the actions, merges the option tables and palettes, and runs the driver's step.
    int establish();
    // Updates this renderer's window, at its local origin when "Local Coordinates" is set.
    void update();
    // Every renderer of the chain updates its whole local window, this one first.
    void update_all();

    void remove_old_options();
    void update_current_options();

    // A scratch block of at least `size` bytes, shared by all drawing through this renderer. It only grows, and its
    // contents are not kept. Null when no block is to be had.
    void* procure_raster_buffer(int size) const;

    // Calls action `Id` through this table, with the writer of its record as renderer. An empty record calls nothing.
    template <ZK_Action_Id Id, class... Arguments> void call(Arguments&&... arguments) const {
        ZK_Action const& action = actions[static_cast<int>(Id)];
        if (action.is_empty())
            return;
        reinterpret_cast<ZK_Action_Signature<Id>*>(action.routine)(action.renderer,
                                                                   std::forward<Arguments>(arguments)...);
    }

    // Writes record `Id` as this renderer's own; a null routine marks it unset.
    template <ZK_Action_Id Id> void set_action(ZK_Action_Signature<Id>* routine, void* data = nullptr) noexcept {
        actions[static_cast<int>(Id)].set(this, routine, data);
    }

    ZK_Action const& action(ZK_Action_Id id) const noexcept { return actions[static_cast<int>(id)]; }

    ZK_Renderer parent;                    // empty for a device
    ZK_PtrList<ZK_Renderer_Data> children; // not counted, in creation order
    ZK_Renderer_Data* root;                // the device; a device points to itself
    ZK_Action actions[ZK_Action_Count];
    ZK_Pointer<ZK_Counted> reserved;   // for drivers
    bool palette_installed = false;    // whether `palette` is counted in the palettes above
    ZK_Palette palette;                // this renderer's own request, as last established
    int depth;                         // 0 for a device
    ZK_Option_Table requested_options; // what the host or driver asked for
    ZK_Option_Table current_options;   // what is in force since the last establish
    ZK_Renderer_Options requested_renderer_options;
    ZK_Renderer_Options current_renderer_options;
    mutable int raster_buffer_size = 0;
    mutable void* raster_buffer = nullptr;

protected:
    // The root of a chain, with the standard routines in its actions.
    ZK_Renderer_Data();

    // Writes the standard routine of every record that has one; the frame-buffer records only when asked.
    void set_standard_actions(bool with_frame_buffer);

    // Fills every record this renderer did not write itself from the parent.
    void inherit_actions() noexcept;

private:
    void count_palette_above(bool counted, bool realize_now);
};

// The root of a renderer chain: the real output, and the defaults every option is inherited from.
class ZORVI_API ZK_Device_Data : public ZK_Renderer_Data {
public:
    ZK_Device_Data();
    ~ZK_Device_Data() override;

    ZK_Renderer_Options const& inherited_renderer_options() const override;
    ZK_Renderer_Options& inherited_renderer_options() override;
    void optimize_current_options() override;
    ZK_Option_Table const& inherited_option_table() const override;

    // The driver shows the palette of the default options.
    virtual void realize_palette() = 0;

    ZK_Option_Table default_options;
    ZK_Renderer_Options default_renderer_options;
    ZK_Device_Options requested_device_options;
    ZK_Device_Options current_device_options;
};
