#include <zorvi/render/standard_routines.h>

// The drawing routines that the drawing folders have yet to supply: they draw nothing for now. Each leaves this file
// when its real body lands.

void ZR_Standard_Draw_3D_Tristrip(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Tristrip const*) {}
void ZR_Standard_Draw_3D_Polytriangle(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Polytriangle const*) {}
void ZR_Standard_Draw_3D_Polygon(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Polygon const*) {}
void ZR_Standard_Draw_DC_Phong_Polytriangle(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_Point const*,
                                            ZK_Vector const*, ZK_RGB32 const*, ZK_Point const*, float const*) {}
void ZR_Standard_Draw_DCI_Phong_Polytriangle(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_DCI_Point const*,
                                             ZK_Vector const*, ZK_RGB32 const*, ZK_Point const*, float const*) {}
void ZR_Standard_Draw_2D_Textured_Polytriangle(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_Point const*,
                                               ZK_RGB32 const*, ZK_Parameter const*, int, float const*,
                                               ZK_Vector const*) {}
void ZR_Standard_Draw_DC_Textured_Polytriangle(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_Point const*,
                                               ZK_RGB32 const*, ZK_Parameter const*, int, float const*,
                                               ZK_Vector const*) {}
void ZR_Standard_Draw_2DI_Textured_Polytriangle(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_DCI_Point const*,
                                                ZK_RGB32 const*, ZK_Parameter const*, int, float const*,
                                                ZK_Vector const*) {}
void ZR_Standard_Draw_DCI_Textured_Polytriangle(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_DCI_Point const*,
                                                ZK_RGB32 const*, ZK_Parameter const*, int, float const*,
                                                ZK_Vector const*) {}
void ZR_Standard_Draw_2DD_Textured_Polytriangle(ZK_Renderer_Data const*, ZK_Rendition const*, int, ZK_Point_D const*,
                                                ZK_RGB32 const*, ZK_Parameter const*, int, float const*,
                                                ZK_Vector const*) {}
void ZR_Standard_Draw_2D_Image(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Point const*, ZK_Shared_Image const*) {}
void ZR_Standard_Draw_2DI_Image(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*,
                                ZK_Shared_Image const*) {}
void ZR_Standard_Create_Frame_Buffer(ZK_Renderer_Data const*, int, int, ZK_Image_Format const*, ZK_Shared_Image*) {}
void ZR_Standard_Display_Frame_Buffer(ZK_Renderer_Data const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                                      ZK_Shared_Image const*, int, int) {}
