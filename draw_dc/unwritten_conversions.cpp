/*
 * Gives nineteen pixel conversions, from RGB32, Index8, Gray8 and Bitonal sources, a body that
 * returns at once. No argument is read, so null pointers and any sizes are accepted, and neither
 * the renderer nor the rendition changes. They return void, so a caller gets no sign that nothing
 * was drawn. The functions share no state and can be called in any order. Within each source kind
 * the parameter list is the same, whatever the target.
 */
#include <zorvi/draw_dc/image.h>

// The conversions between pixel kinds that are yet to be written: they draw nothing for now. Each leaves this file
// when its real body lands.

void ZR_Convert_RGB32_To_Index8(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                                int, ZK_RGB32 const*, int, ZK_Packing const*) {}
// The cutout form has the same parameters as the plain one, so the two can stand behind one
// function pointer type. Cutouts exist only for RGB32 sources, with Index8, Gray8 and CMYK32 as
// targets.
void ZR_Convert_RGB32_To_Index8_Cutout(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*,
                                       ZK_DCI_Point const*, int, ZK_RGB32 const*, int, ZK_Packing const*) {}
void ZR_Convert_RGB32_To_Gray8(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                               int, ZK_RGB32 const*, int, ZK_Packing const*) {}
void ZR_Convert_RGB32_To_Gray8_Cutout(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*,
                                      ZK_DCI_Point const*, int, ZK_RGB32 const*, int, ZK_Packing const*) {}
void ZR_Convert_RGB32_To_CMYK32(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                                int, ZK_RGB32 const*, int, ZK_Packing const*) {}
void ZR_Convert_RGB32_To_CMYK32_Cutout(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*,
                                       ZK_DCI_Point const*, int, ZK_RGB32 const*, int, ZK_Packing const*) {}
void ZR_Convert_RGB32_To_Bitonal(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                                 int, ZK_RGB32 const*, int, ZK_Packing const*) {}
// Index8 sources have the shortest list: it ends with the byte pointer, with no further integer
// and no packing.
void ZR_Convert_Index8_To_RGB32(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                                int, unsigned char const*) {}
void ZR_Convert_Index8_To_Gray8(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                                int, unsigned char const*) {}
void ZR_Convert_Index8_To_Bitonal(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*,
                                  ZK_DCI_Point const*, int, unsigned char const*) {}
void ZR_Convert_Index8_To_CMYK32(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                                 int, unsigned char const*) {}
// Gray8 sources add one integer after the byte pointer, so these functions do not share a pointer
// type with the Index8 ones.
void ZR_Convert_Gray8_To_Index8(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                                int, unsigned char const*, int) {}
void ZR_Convert_Gray8_To_RGB32(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                               int, unsigned char const*, int) {}
void ZR_Convert_Gray8_To_Bitonal(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                                 int, unsigned char const*, int) {}
void ZR_Convert_Gray8_To_CMYK32(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                                int, unsigned char const*, int) {}
// Bitonal sources end with a ZK_Bitonal_Format pointer in place of that integer.
void ZR_Convert_Bitonal_To_Index8(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*,
                                  ZK_DCI_Point const*, int, unsigned char const*, ZK_Bitonal_Format const*) {}
void ZR_Convert_Bitonal_To_RGB32(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                                 int, unsigned char const*, ZK_Bitonal_Format const*) {}
void ZR_Convert_Bitonal_To_Gray8(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                                 int, unsigned char const*, ZK_Bitonal_Format const*) {}
void ZR_Convert_Bitonal_To_CMYK32(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*,
                                  ZK_DCI_Point const*, int, unsigned char const*, ZK_Bitonal_Format const*) {}
