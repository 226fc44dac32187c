/*
 * Duplicates attribute records: each copy() returns a new heap object built by the copy
 * constructor.
 */
#include <zorvi/render/attributes.h>

// Members initialise in declaration order, so front_material has to be declared before
// back_material, built from it.
ZK_Color_Data::ZK_Color_Data() : front_material(ZK_Basic_Material()), back_material(front_material) {}

ZK_Color_Data* ZK_Color_Data::copy() const { return new ZK_Color_Data(*this); }

ZK_Line_Data* ZK_Line_Data::copy() const { return new ZK_Line_Data(*this); }

ZK_Face_Data* ZK_Face_Data::copy() const { return new ZK_Face_Data(*this); }

ZK_Marker_Data* ZK_Marker_Data::copy() const { return new ZK_Marker_Data(*this); }

ZK_Text_Attribute_Data* ZK_Text_Attribute_Data::copy() const { return new ZK_Text_Attribute_Data(*this); }

ZK_Misc_Data* ZK_Misc_Data::copy() const { return new ZK_Misc_Data(*this); }
