#include <zorvi/math/device_space.h>
#include <zorvi/render/font_engine.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>

// Text is not clipped here: the float forms round the anchor, the integer forms hand the string to the engine of
// the rendition's font, bound to this action's renderer for the call.

namespace {

// Binds the engine to a renderer for one call and gives it back its own afterwards, also when the call throws.
class Renderer_Binding {
public:
    Renderer_Binding(ZK_Font_Engine_Data& engine, ZK_Renderer_Data const* renderer)
        : engine_(engine), saved_(engine.renderer) {
        engine_.set_renderer(ZK_Renderer(renderer));
    }
    Renderer_Binding(Renderer_Binding const&) = delete;
    Renderer_Binding& operator=(Renderer_Binding const&) = delete;
    ~Renderer_Binding() {
        if (saved_)
            engine_.set_renderer(saved_);
        else
            engine_.set_renderer(nullptr);
    }

private:
    ZK_Font_Engine_Data& engine_;
    ZK_Renderer const saved_;
};

template <class Character>
void draw_device_text(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* anchor,
                      Character const* text, int count) {
    ZK_Font const& font = (*rendition)->text_attributes->font;
    // Without a font engine there is nothing that could draw the glyphs.
    if (!font || !font->engine)
        return;
    Renderer_Binding const binding(*font->engine, renderer);
    font->engine->draw_device_text(*rendition, *anchor, text, count);
}

ZK_DCI_Point rounded(ZK_Point const* anchor) {
    ZK_DCI_Point point;
    ZR_Round_Points_To_DCI(anchor, 1, &point);
    return point;
}

} // namespace

void ZR_Standard_Draw_2D_Text(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* anchor,
                              char const* text, int count) {
    ZK_DCI_Point const point = rounded(anchor);
    renderer->call<ZK_Action_Id::draw_2di_text>(rendition, &point, text, count);
}

void ZR_Standard_Draw_2D_Text_Wide(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                   ZK_Point const* anchor, wchar_t const* text, int count) {
    ZK_DCI_Point const point = rounded(anchor);
    renderer->call<ZK_Action_Id::draw_2di_text_wide>(rendition, &point, text, count);
}

void ZR_Standard_Draw_2DI_Text(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                               ZK_DCI_Point const* anchor, char const* text, int count) {
    draw_device_text(renderer, rendition, anchor, text, count);
}

void ZR_Standard_Draw_2DI_Text_Wide(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                    ZK_DCI_Point const* anchor, wchar_t const* text, int count) {
    draw_device_text(renderer, rendition, anchor, text, count);
}
