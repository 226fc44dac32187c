#include <zorvi/render/standard_routines.h>

// The drawing routines that the drawing folders have yet to supply: they draw nothing for now. Each leaves this file
// when its real body lands.

void ZR_Standard_Draw_3D_Lattice(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Lattice const*) {}
void ZR_Standard_Draw_3D_Linestrip(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Linestrip const*) {}
void ZR_Standard_Draw_3D_Markerstrip(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Markerstrip const*) {}
void ZR_Standard_Draw_3D_Polyline(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Polyline const*) {}
void ZR_Standard_Draw_3D_Polymarker(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Polymarker const*) {}
void ZR_Standard_Draw_3D_Text(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Text const*) {}
