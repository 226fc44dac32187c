#pragma once

#include <zorvi/core/api.h>
#include <zorvi/core/object.h>
#include <zorvi/core/scratch_array.h>
#include <zorvi/math/device_space.h>
#include <zorvi/math/point.h>

#include <cstdint>

class ZK_Renderer_Data;
class ZK_Rendition;

// Hatch lines for pen devices. A line's key is constant along it: y for horizontal lines, x for vertical ones, x + y
// or y - x for the diagonals. The area is cut into triangles, each triangle is scanned against the lines, the runs
// that a line gets are merged, and every stroke goes to the renderer's draw_2di_polyline action as a thin polyline
// in the rendition's line colour. The caller makes the rendition's lines thin and solid.

// One run of a hatch line, from start to end along the line.
struct ZORVI_API ZK_Pen_Run : ZK_Object {
    ZK_Pen_Run(ZK_Pen_Run* following, int from, int to) : next(following), start(from), end(to) {}

    ZK_Pen_Run* next;
    int start, end;
};

// The runs of every hatch line of one call. Line j has key first + j * spacing. A line's runs are sorted by start
// and end at the sentinel; the runs of odd lines are stored mirrored (from -end to -start), so that they are listed
// from the far end and the strokes of consecutive lines alternate in direction.
class ZORVI_API ZK_Pen_Run_Table {
public:
    ZK_Pen_Run_Table(int first_key, int key_spacing, int lines, int dash = 0);
    ZK_Pen_Run_Table(ZK_Pen_Run_Table const&) = delete;
    ZK_Pen_Run_Table& operator=(ZK_Pen_Run_Table const&) = delete;
    ~ZK_Pen_Run_Table();

    // Merges the run from start to end into the line of `key`; runs that touch or overlap become one. Keys off the
    // table and runs of no length are ignored.
    void add_run(int key, int start, int end);

    // The first run of line j, or the sentinel when it has none.
    ZK_Pen_Run const* line(int j) const;
    // Releases the runs of line j.
    void release_line(int j) noexcept;
    bool is_sentinel(ZK_Pen_Run const* run) const noexcept { return run == &sentinel; }

    int first;
    int spacing;
    int line_count;
    int dash_length;

private:
    ZK_Scratch_Array<ZK_Pen_Run*, 256> heads;
    ZK_Pen_Run sentinel{nullptr, INT32_MAX, INT32_MAX};
};

// Scan one triangle into the run table given as user data; each has the form of a plain triangle callback.
ZORVI_API void ZR_Scan_Pen_Triangle_Y(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* table);
ZORVI_API void ZR_Scan_Pen_Triangle_X_Plus_Y(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* table);
ZORVI_API void ZR_Scan_Pen_Triangle_Y_Minus_X(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* table);

// The points are one closed polygon when `polygon` is set, else a triangle strip. A spacing below 1 counts as 1.
// With `join`, the strokes of consecutive lines that overlap become one serpentine polyline.
ZORVI_API void ZR_Pen_Hatch_Horizontal(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                       ZK_DCI_Point const* points, int spacing, bool join, bool polygon);
ZORVI_API void ZR_Pen_Hatch_Vertical(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                     ZK_DCI_Point const* points, int spacing, bool join, bool polygon);
// Lines where x + y, or y - x, is a multiple of 2 * spacing.
ZORVI_API void ZR_Pen_Hatch_X_Plus_Y(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                     ZK_DCI_Point const* points, int spacing, bool polygon);
ZORVI_API void ZR_Pen_Hatch_Y_Minus_X(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                      ZK_DCI_Point const* points, int spacing, bool polygon);
// Lines at phase + multiples of spacing, cut into dashes of `dash_length` that start at every multiple of spacing
// along the line.
ZORVI_API void ZR_Pen_Hatch_Horizontal_Dashes(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                              int count, ZK_DCI_Point const* points, int spacing, int dash_length,
                                              int phase, bool polygon);
ZORVI_API void ZR_Pen_Hatch_Vertical_Dashes(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                            ZK_DCI_Point const* points, int spacing, int dash_length, int phase,
                                            bool polygon);
