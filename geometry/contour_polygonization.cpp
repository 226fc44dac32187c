#include <zorvi/geometry/contour_set.h>
void ZK_Contour_Set_Data::polygonize(Polygon_Callback, void*, int) const {}
void ZK_Contour_Set_Data::polygonize(Polygon_Callback_D, void*, int) const {}
