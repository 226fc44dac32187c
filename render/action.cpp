/*
 * A depth clear that touches nothing: both arguments go unread.
 */
#include <zorvi/render/action.h>

void ZR_Standard_Clear_Z_Buffer(ZK_Renderer_Data const*, ZK_Rendition const*) {}
