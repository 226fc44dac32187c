/*
 * Clones the record with its copy constructor into a new object.
 */
#include <zorvi/geometry/render_buffer.h>

ZK_RenderBuffer_Data* ZK_RenderBuffer_Data::copy() const { return new ZK_RenderBuffer_Data(*this); }
