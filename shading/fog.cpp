/*
 * Duplicates a fog record on the heap by copy construction.
 */
#include <zorvi/shading/fog.h>

ZK_Fog_Data* ZK_Fog_Data::copy() const { return new ZK_Fog_Data(*this); }
