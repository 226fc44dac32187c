/*
 * Copies ellipse data onto the heap through its copy constructor.
 */
#include <zorvi/geometry/ellipse.h>

ZK_Ellipse_Data* ZK_Ellipse_Data::copy() const { return new ZK_Ellipse_Data(*this); }
