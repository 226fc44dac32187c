/*
 * Keeps the chain of matrices that takes object coordinates to device pixels, along with the clip
 * regions used in drawing. World to device is viewing, projection, an optional mirror and the
 * screen matrix; putting modelling in front gives object to device, and the hither limit is
 * derived from that. Each validate step therefore calls the one after it, and a setter starts at
 * the first step its change affects. Clip setters change no matrix; they store the clip and
 * invalidate the regions derived from it, which are rebuilt separately.
 */
#include "math/precision_visit.h"

#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/transform.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

namespace {

// From this many bits on, `depth_range` returns a constant, since shifting a 32-bit one by 32 is
// undefined.
constexpr int widest_depth = 32;

// The camera's record in its own precision; an empty handle first gets a default single camera.
template <class Visit> auto visit_camera(ZK_Camera const& camera, Visit visit) {
    camera.allocate_single_if_empty();
    return zorvi::detail::visit<ZK_Camera_Single_Data, ZK_Camera_Double_Data>(*camera, visit);
}

// The greatest depth-buffer value for `bits` bits.
float depth_range(int bits) {
    if (bits >= widest_depth)
        return 4294967296.0F;
    // Gives 65535 for 16 bits and 16777215 for 24. `bits` must not be negative; the caller asks
    // only when there is a depth buffer.
    return static_cast<float>((std::uint32_t{1} << bits) - 1);
}

// Widened to 64 bits before subtracting, so extreme edges cannot overflow an int. For 0 to 639
// this gives 319.5, and `half_sum` gives 319.5 as well, so -1 maps to 0 and +1 to 639.
float half_difference(int low, int high) { return static_cast<float>(std::int64_t{high} - low) * 0.5F; }
float half_sum(int low, int high) { return static_cast<float>(std::int64_t{high} + low) * 0.5F; }

int clamp_into(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

} // namespace

ZK_Transform_Data::ZK_Transform_Data(ZK_Renderer_Data const* owner) : renderer(owner) {
    camera.allocate(ZK_Precision::single_precision);
    viewing = camera.viewing_matrix();
    projection = camera.projection_matrix();
    // Without a renderer there is no window to map onto, so only the camera's matrices are set;
    // `renew_renderer` can supply the rest later.
    if (renderer) {
        hard_clip = viewport = window();
        depth_buffer = renderer->current_renderer_options.buffer_depth() > 0;
        validate_world_to_device();
    }
}

ZK_Transform_Data* ZK_Transform_Data::copy() const { return new ZK_Transform_Data(*this); }

ZK_Int_Rectangle ZK_Transform_Data::window() const {
    // An empty rectangle stands for having no renderer; callers that need a real window test
    // `renderer` themselves.
    if (!renderer)
        return {0, 0, 0, 0};
    ZK_Renderer_Options const& options = renderer->current_renderer_options;
    return options.local_coordinates() ? options.local_extent() : options.window_extent();
}

// Maps the camera's field onto the viewport, keeping its aspect unless the camera may stretch, and clip depth onto
// the depth buffer's range.
ZK_Matrix ZK_Transform_Data::screen_matrix() {
    if (!renderer)
        return {};
    ZK_Renderer_Options const& options = renderer->current_renderer_options;
    // A negative buffer depth is treated as having no depth buffer.
    int const depth = std::max(options.buffer_depth(), 0);
    auto const [x0, x1, y0, y1] = viewport;

    float sx = half_difference(x0, x1);
    float sy = half_difference(y0, y1);
    // Height over width of the viewport, corrected for pixel shape. A viewport with equal left and
    // right edges takes 1 to avoid dividing by zero.
    float const window_aspect =
        x1 != x0 ? half_difference(y0, y1) / (half_difference(x0, x1) * options.pixel_aspect()) : 1.0F;
    auto const [camera_aspect, stretched, orthographic, w_limit] = visit_camera(camera, [](auto const& record) {
        return std::tuple{static_cast<float>(record.field.height / record.field.width), record.stretched,
                          record.projection == ZK_Camera_Projection::orthographic, record.wlimit};
    });
    // Shrinks one axis so the whole camera field fits. For a viewport of 0 to 639 by 0 to 479 with
    // square pixels the window aspect is about 0.75; a camera aspect of 1 reduces sx from 319.5 to
    // 239.5, equal to sy, and a camera aspect of 0.5 reduces sy to 159.75 instead.
    if (!stretched) {
        if (camera_aspect >= window_aspect)
            sx = sx * window_aspect / camera_aspect;
        else
            sy = sy * camera_aspect / window_aspect;
    }

    float z_scale = 10 * sy;
    float z_offset = 0;
    // With 16 bits an orthographic camera gets 32767.5 for both scale and offset, so z from -1 to
    // 1 covers 0 to 65535. Otherwise a w limit of 0.01 gives a scale of 655.35 and an offset of
    // 64879.65, which again puts z = 1, after the division by w, at 65535.
    if (depth > 0) {
        float const z_max = depth_range(depth);
        z_scale = orthographic ? z_max / 2 : z_max * w_limit;
        z_offset = orthographic ? z_max / 2 : z_max - z_scale;
    }

    // Both branches must end in a single precision identity, because the scale and translation
    // below build on what the record holds; an existing record of the right precision is reused.
    if (!screen || screen->precision != ZK_Precision::single_precision)
        screen.allocate(ZK_Precision::single_precision, true);
    else
        static_cast<ZK_Matrix_Single_Data&>(screen.modify()).set_identity();
    screen.scale_record(sx, sy, z_scale);
    // Comes after the scale so that the viewport's centre is added in pixels, unscaled.
    screen.translate_record(half_sum(x0, x1), half_sum(y0, y1), z_offset);
    return screen;
}

void ZK_Transform_Data::validate_world_to_device() {
    if (!renderer) {
        world_to_device.release();
        validate_object_to_device();
        return;
    }
    ZK_Matrix matrix = viewing.product(projection);
    // The mirror sits between projection and screen, so x is flipped about the middle of the
    // viewport: in 0 to 639, a point bound for column 639 lands on column 0.
    if (handedness.is_mirrored()) {
        ZK_Matrix mirror;
        mirror.allocate(ZK_Precision::double_precision, true);
        mirror.scale_record(-1, 1, 1);
        matrix = matrix.product(mirror);
    }
    world_to_device = matrix.product(screen_matrix());
    validate_object_to_device();
}

void ZK_Transform_Data::validate_object_to_device() {
    if (!renderer) {
        object_to_device.release();
        scaled_w_limit = 0;
        return;
    }
    // An empty modelling matrix stands for the identity, so the product is skipped.
    object_to_device = modelling ? modelling.product(world_to_device) : world_to_device;
    validate_scaled_w_limit();
}

// The hither plane lies at the camera's w limit times the w of its target, measured in object coordinates.
void ZK_Transform_Data::validate_scaled_w_limit() {
    // An empty camera is given a double record here, before `visit_camera` could give it a single
    // one.
    camera.allocate_double_if_empty();
    auto const [target, limit] = visit_camera(camera, [](auto const& record) {
        return std::pair{precision_cast<double>(record.target), static_cast<double>(record.wlimit)};
    });
    ZK_Point_D const in_world = target; // a plain variable: lambdas may not capture structured bindings everywhere
    ZK_Point_D in_object = in_world;
    // The target is a world point while `object_to_device` takes object points, so it is first
    // brought back through the inverse of the modelling matrix.
    if (modelling) {
        ZK_Adjoint_Matrix const inverse = modelling.adjoint();
        zorvi::detail::visit<ZK_Matrix_Single_Data, ZK_Matrix_Double_Data>(
            *inverse, [&](auto const& matrix) { matrix.transform(in_world, in_object); });
    }
    // Points are row vectors, so w is the product with the fourth column. A target with w = 5 and
    // a limit of 0.01 puts the plane at 0.05.
    double const w = in_object.x * object_to_device.element(0, 3) + in_object.y * object_to_device.element(1, 3) +
                     in_object.z * object_to_device.element(2, 3) + object_to_device.element(3, 3);
    scaled_w_limit = limit * w;
}

// Stops at the projection, without mirror or screen, so a change of viewport or handedness leaves
// the result valid, while the camera and modelling setters release it.
void ZK_Transform_Data::validate_object_to_projected() const {
    ZK_Matrix const to_camera = modelling ? modelling.product(viewing) : viewing;
    object_to_projected = to_camera.product(projection);
}

// For changes of the hard clip. `shifted_clip` is left alone, since it depends on the complex clip
// and the viewport's corner only.
void ZK_Transform_Data::drop_clip_caches() {
    hard_complex_clip.release();
    hard_complex_clip_valid = false;
}

namespace {

template <class Real> ZK_Contour_Set offset_points(ZK_Contour_Set_Data const& set, int dx, int dy) {
    int const total = set.total_points;
    ZK_Local_Point_Buffer<ZK_Point_Of<Real>> moved(total);
    ZK_Point_Of<Real> const* points = set.points_of<Real>();
    for (int i = 0; i < total; ++i)
        moved[i] = {points[i].x + static_cast<Real>(dx), points[i].y + static_cast<Real>(dy), points[i].z};
    // Without a counts array all the points form a single contour. The set is told to own its
    // points, because `moved` is gone when this function returns.
    return set.counts ? ZK_Contour_Set(set.contour_count, set.counts, moved.data(), true)
                      : ZK_Contour_Set(total, moved.data(), true);
}

} // namespace

ZK_Contour_Set ZR_Offset_Contour_Set(ZK_Contour_Set const& set, int dx, int dy) {
    if (!set || (dx >= 0 && dy >= 0))
        return set;
    ZK_Contour_Set moved = set->points_d ? offset_points<double>(*set, dx, dy) : offset_points<float>(*set, dx, dy);
    // A winding region keeps its shape only with its own fill rule.
    moved.modify().mode = set->mode;
    return moved;
}

// A change is made on a scratch copy of the transform record, which then replaces the fields at once, so a failing
// allocation leaves the rendition as it was.
template <class Change> void ZK_Rendition::change_transform(bool in_place, Change change) {
    // Matrices are recomputed on the scratch as well, so the rendition never holds a new input
    // beside matrices made from the old one.
    ZK_Transform_Data scratch(*get()->transform);
    change(scratch);
    modify_transform(in_place) = scratch;
}

void ZK_Rendition::set_viewport(ZK_Int_Rectangle const& viewport, bool in_place) {
    change_transform(in_place, [&](ZK_Transform_Data& transform) {
        transform.viewport = viewport;
        // Tells `renew_renderer` to keep this viewport instead of replacing it with the new
        // window.
        transform.viewport_set = true;
        transform.validate_world_to_device();
    });
}

void ZK_Rendition::set_camera(ZK_Camera const& camera, bool in_place) {
    change_transform(in_place, [&](ZK_Transform_Data& transform) {
        transform.camera = camera;
        // Both matrices must be taken from the new camera before the validation, which multiplies
        // them.
        transform.viewing = transform.camera.viewing_matrix();
        transform.projection = transform.camera.projection_matrix();
        transform.validate_world_to_device();
        transform.object_to_projected.release();
    });
}

void ZK_Rendition::set_modelling_matrix(ZK_Matrix const& modelling, bool in_place) {
    change_transform(in_place, [&](ZK_Transform_Data& transform) {
        transform.modelling = modelling;
        // World to device does not depend on modelling, so the chain is entered one step later
        // than for a camera.
        transform.validate_object_to_device();
        transform.object_to_projected.release();
    });
}

void ZK_Rendition::set_handedness(ZK_Handedness const& handedness, bool in_place) {
    change_transform(in_place, [&](ZK_Transform_Data& transform) {
        transform.handedness = handedness;
        transform.validate_world_to_device();
    });
}

// Moves the rendition to another renderer and recomputes what depends on its window or options.
// The hard clip goes back to the full new window, but a viewport set by `set_viewport` is kept. A
// null renderer is ignored.
void ZK_Rendition::renew_renderer(ZK_Renderer_Data const* renderer, bool in_place) {
    if (!renderer)
        return;
    change_transform(in_place, [&](ZK_Transform_Data& transform) {
        transform.renderer = renderer;
        transform.hard_clip = transform.window();
        if (!transform.viewport_set)
            transform.viewport = transform.hard_clip;
        transform.depth_buffer = renderer->current_renderer_options.buffer_depth() > 0;
        // Has to follow the viewport update, because the screen matrix is built from it.
        transform.validate_world_to_device();
        transform.hard_complex_clip_valid = false;
    });
}

// Each edge is clamped into the window on its own: in a window from 0 to 639, a clip from -20 to
// 700 becomes 0 to 639. Without a renderer there is no window, and the clip is stored as given.
void ZK_Rendition::set_hard_clip(ZK_Int_Rectangle const& clip, bool in_place) {
    ZK_Transform_Data& transform = modify_transform(in_place);
    if (transform.renderer) {
        auto const [left, right, bottom, top] = transform.window();
        transform.hard_clip = {clamp_into(clip.left, left, right), clamp_into(clip.right, left, right),
                               clamp_into(clip.bottom, bottom, top), clamp_into(clip.top, bottom, top)};
    } else {
        transform.hard_clip = clip;
    }
    transform.drop_clip_caches();
}

// Stores the rectangle as given even when there is a renderer, so it may reach beyond the window.
void ZK_Rendition::set_hard_clip_unrestricted(ZK_Int_Rectangle const& clip, bool in_place) {
    ZK_Transform_Data& transform = modify_transform(in_place);
    transform.hard_clip = clip;
    transform.drop_clip_caches();
}

void ZK_Rendition::restrict_hard_clip(ZK_Int_Rectangle const& bounds, bool in_place) {
    ZK_Transform_Data& transform = modify_transform(in_place);
    ZK_Int_Rectangle& clip = transform.hard_clip;
    // The new rectangle is complete before it is assigned, so each edge is computed from the old
    // clip although `clip` refers to the field being changed. A clip from 100 to 500 with bounds 0
    // to 300 becomes 100 to 300.
    clip = {clamp_into(clip.left, bounds.left, bounds.right), clamp_into(clip.right, bounds.left, bounds.right),
            clamp_into(clip.bottom, bounds.bottom, bounds.top), clamp_into(clip.top, bounds.bottom, bounds.top)};
    transform.drop_clip_caches();
}

void ZK_Rendition::reset_hard_clip(bool in_place) {
    // Checked before `modify_transform`, so a rendition without a renderer keeps both its clip and
    // its caches.
    if (!renderer())
        return;
    ZK_Transform_Data& transform = modify_transform(in_place);
    transform.hard_clip = transform.window();
    transform.drop_clip_caches();
}

void ZK_Rendition::set_complex_clip(ZK_Contour_Set const& clip, bool in_place) {
    ZK_Transform_Data& transform = modify_transform(in_place);
    transform.complex_clip = clip;
    transform.hard_complex_clip_valid = false;
    // Has to be released by hand: `shifted_complex_clip` compares only the viewport's corner and
    // would not notice a new clip.
    transform.shifted_clip.release();
}

// The pointer is ignored, whatever it is: this overload removes the complex clip.
void ZK_Rendition::set_complex_clip(void const*, bool in_place) { set_complex_clip(ZK_Contour_Set(), in_place); }

// Caches the result in the transform record together with the viewport corner it was made for, and
// makes it again when the corner has moved. The returned reference is to that cached field, so a
// later change of clip or viewport can alter what it refers to.
ZK_Contour_Set const& ZK_Rendition::shifted_complex_clip() const {
    ZK_Transform_Data const& transform = *get()->transform;
    int const x = transform.viewport.left;
    int const y = transform.viewport.bottom;
    if (!transform.shifted_clip || transform.shifted_clip_x != x || transform.shifted_clip_y != y) {
        transform.shifted_clip = ZR_Offset_Contour_Set(transform.complex_clip, x, y);
        transform.shifted_clip_x = x;
        transform.shifted_clip_y = y;
    }
    return transform.shifted_clip;
}

namespace {

// The rectangle as one contour of owned points, in the x-y plane.
template <class Real> ZK_Contour_Set rectangle_region(ZK_Int_Rectangle const& rectangle) {
    auto const [left, right, bottom, top] = rectangle;
    auto const x0 = static_cast<Real>(left), x1 = static_cast<Real>(right);
    auto const y0 = static_cast<Real>(bottom), y1 = static_cast<Real>(top);
    // The corners run around the outline, not diagonally, so the contour does not cross itself.
    ZK_Point_Of<Real> const corners[] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    return ZK_Contour_Set(4, corners, true);
}

} // namespace

// The hard clip as a region, with the complex clip cut out of it when there is one. The rectangle takes the clip's
// precision, since regions of two precisions have no intersection.
void ZK_Rendition::validate_hard_complex_clip() const {
    ZK_Transform_Data const& transform = *get()->transform;
    bool const of_doubles = transform.complex_clip && transform.complex_clip->points_d;
    ZK_Contour_Set region =
        of_doubles ? rectangle_region<double>(transform.hard_clip) : rectangle_region<float>(transform.hard_clip);
    // The projection is given outright, since the corners of a rectangle without width or height
    // determine no normal.
    region.modify().force_projection(ZK_Vector{0, 0, 1});
    if (transform.complex_clip)
        region = region.intersect(transform.complex_clip);
    stamp_for_cache();
    // The region is finished in a local before the record is touched, and the flag is set last, so
    // an exception from the intersection cannot mark an old region as valid.
    transform.hard_complex_clip = std::move(region);
    transform.hard_complex_clip_valid = true;
}
