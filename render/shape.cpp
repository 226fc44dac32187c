/*
 * Duplicates line, fill and marker shape records by copy construction into new heap objects.
 */
#include <zorvi/render/shape.h>

ZK_Line_Shape_Data* ZK_Line_Shape_Data::copy() const { return new ZK_Line_Shape_Data(*this); }

ZK_Fill_Shape_Data* ZK_Fill_Shape_Data::copy() const { return new ZK_Fill_Shape_Data(*this); }

ZK_Marker_Shape_Data* ZK_Marker_Shape_Data::copy() const { return new ZK_Marker_Shape_Data(*this); }
