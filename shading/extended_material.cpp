/*
 * Builds and copies extended material records; the default constructor forwards a null payload of
 * size 0 to the other one.
 */
#include <zorvi/shading/extended_material.h>

ZK_Extended_Material_Data* ZK_Extended_Material_Data::copy() const { return new ZK_Extended_Material_Data(*this); }

ZK_Extended_Material::ZK_Extended_Material() : ZK_Extended_Material(nullptr, 0) {}

ZK_Extended_Material::ZK_Extended_Material(void* payload, int payload_size)
    : ZK_Pointer(new ZK_Extended_Material_Data(payload, payload_size)) {}
