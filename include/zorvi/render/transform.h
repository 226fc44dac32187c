#pragma once

#include <zorvi/core/pointer.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/camera.h>
#include <zorvi/math/device_space.h>
#include <zorvi/math/matrix.h>

class ZK_Renderer_Data;
class ZK_Rendition;

// Whether the world-to-device matrix mirrors x.
struct ZK_Handedness {
    static constexpr int mirrored = 1;

    int value = 0;

    constexpr bool is_mirrored() const { return value == mirrored; }

    bool operator==(ZK_Handedness const&) const = default;
};

// Where a rendition draws: its renderer, the view, the matrices from object coordinates to device pixels and the
// clips. The rendition's setters keep every matrix up to date, so no action finds one stale; only the
// object-to-projected matrix is made when it is first asked for.
//
//   object --modelling--> world --viewing--> camera --projection--> clip --(mirror)--> --screen--> device
class ZORVI_API ZK_Transform_Data : public ZK_Counted {
public:
    // Without a renderer the rectangles are all 0 and there are no device matrices until one is given.
    explicit ZK_Transform_Data(ZK_Renderer_Data const* renderer);

    ZK_Transform_Data* copy() const override;

    // Modelling x viewing x projection, in place. Whoever fills it stamps the records that hold it.
    void validate_object_to_projected() const;

    ZK_Renderer_Data const* renderer; // not counted: it must outlive the rendition or be renewed
    ZK_Camera camera;
    ZK_Int_Rectangle viewport{0, 0, 0, 0};
    ZK_Matrix modelling; // object to world; empty is the identity
    ZK_Matrix viewing;
    ZK_Matrix projection;
    ZK_Matrix screen; // clip space to device pixels and depth
    ZK_Matrix world_to_device;
    ZK_Matrix object_to_device;
    mutable ZK_Matrix object_to_projected; // empty until asked for
    ZK_Int_Rectangle hard_clip{0, 0, 0, 0};
    ZK_Contour_Set complex_clip; // in device space; empty for none

    // Caches of the clips, filled in place.
    mutable ZK_Contour_Set hard_complex_clip; // hard clip and complex clip intersected, for drivers
    mutable ZK_Contour_Set shifted_clip;      // the complex clip moved by the viewport origin
    mutable int shifted_clip_x = 0;
    mutable int shifted_clip_y = 0;

    float transform_value_1 = 1.0F; // for drivers
    float transform_value_2 = 1.0F;
    ZK_Handedness handedness;
    bool depth_buffer = false; // "Buffer Depth" is above 0
    bool viewport_set = false;
    mutable bool hard_complex_clip_valid = false;

    // Points whose object-to-device w is at or below it lie behind the hither plane.
    double scaled_w_limit = 0;

protected:
    friend class ZK_Rendition;

    // The renderer's window, from its current options; all 0 without a renderer.
    ZK_Int_Rectangle window() const;
    ZK_Matrix screen_matrix();
    void validate_world_to_device();
    void validate_object_to_device();
    void validate_scaled_w_limit();
    void drop_clip_caches();
};

// The set moved by (dx, dy), with its fill rule. It is shared unchanged unless dx or dy is negative.
ZORVI_API ZK_Contour_Set ZR_Offset_Contour_Set(ZK_Contour_Set const& set, int dx, int dy);
