#pragma once

#include <zorvi/render/action.h>

// The standard routine of every record that has one, declared from the action list.
#define ZORVI_DECLARE_standard(signature, routine) ZORVI_API zorvi::actions::signature routine;
#define ZORVI_DECLARE_frame_buffer(signature, routine) ZORVI_API zorvi::actions::signature routine;
#define ZORVI_DECLARE_empty(signature, routine)
#define ZORVI_DECLARE_kept(signature, routine)
#define ZORVI_ACTION(number, name, signature, routine, fill, ...) ZORVI_DECLARE_##fill(signature, routine)
#include <zorvi/render/actions.inc>
#undef ZORVI_ACTION
#undef ZORVI_DECLARE_standard
#undef ZORVI_DECLARE_frame_buffer
#undef ZORVI_DECLARE_empty
#undef ZORVI_DECLARE_kept

// Leaves the output image empty. It fits the read-back records of integer points, which keep the empty routine.
ZORVI_API zorvi::actions::Read<ZK_DCI_Point> ZR_Standard_Read_DCI_Color_Image;
ZORVI_API zorvi::actions::Read<ZK_DCI_Point> ZR_Standard_Read_DCI_Depth_Image;

// Ellipses and arcs as polygons and polylines, or as a dot when they are smaller than a pixel.
ZORVI_API zorvi::actions::Ellipse<ZK_Point> ZR_Tessellate_DC_Ellipse;
ZORVI_API zorvi::actions::Ellipse<ZK_DCI_Point> ZR_Tessellate_DCI_Ellipse;
ZORVI_API zorvi::actions::Ellipse<ZK_Point> ZR_Tessellate_DC_Elliptical_Arc;
ZORVI_API zorvi::actions::Ellipse<ZK_DCI_Point> ZR_Tessellate_DCI_Elliptical_Arc;
