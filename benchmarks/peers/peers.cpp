// The workloads of README.md on the libraries a user might pick instead. Names are "workload/peer".
#define GL_GLEXT_PROTOTYPES
#include "scenes.h"

#include <GL/glu.h>
#include <GL/osmesa.h>
#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_primitives.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_bin.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <geos_c.h>

#include <algorithm>
#include <array>
#include <glm/glm.hpp>
#include <polyclipping/clipper.hpp>
#include <string>

using namespace scenes;
using benchmark::State;

namespace {

std::vector<std::uint32_t> frame(frame_width* frame_height);

// Times whole frames, then reports how many pixels the last one covers.
void time_frames(State& state, auto draw) {
    draw();
    for (auto _ : state)
        draw();
    state.counters["work"] = double(std::ranges::count_if(frame, [](auto pixel) { return pixel & 0xffffff; }));
}

struct Figures {
    int count, corners, box;
    void for_each(std::vector<Xyz> const& points, auto draw) const {
        for (int i = 0; i < count; ++i)
            draw(&points[i * corners], figure_color(i));
    }
    std::vector<Xyz> points() const { return figures(count, corners, box); }
};
constexpr Figures small_triangles{50'000, 3, 16}, large_triangles{200, 3, 512}, thin_lines{20'000, 2, 100},
    wide_lines{300, 8, 200};

// Mesa: GALLIUM_DRIVER chooses llvmpipe or softpipe.

struct Gl_Context {
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
    Gl_Context() { OSMesaMakeCurrent(context, frame.data(), GL_UNSIGNED_BYTE, frame_width, frame_height); }
    ~Gl_Context() { OSMesaDestroyContext(context); }
};

void use_per_pixel_lighting() {
    char const* vertex = R"(varying vec3 n, p;
        void main() { n = gl_NormalMatrix * gl_Normal; p = vec3(gl_ModelViewMatrix * gl_Vertex); gl_Position = ftransform(); })";
    char const* fragment = R"(varying vec3 n, p;
        void main() {
            vec3 unit = normalize(n), light = gl_LightSource[0].position.xyz;
            float shine = pow(max(dot(unit, normalize(light - normalize(p))), 0.0), gl_FrontMaterial.shininess);
            gl_FragColor = gl_FrontMaterial.diffuse * (0.2 + max(dot(unit, light), 0.0)) + gl_FrontMaterial.specular * shine;
        })";
    GLuint program = glCreateProgram();
    for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    glUseProgram(program);
}

void use_lighting() {
    float light[]{towards_light.x, towards_light.y, towards_light.z, 0};
    float diffuse[]{diffuse_color.x, diffuse_color.y, diffuse_color.z, 1};
    float specular[]{specular_level, specular_level, specular_level, 1};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, gloss);
}

void use_texture(Mesh const& mesh) {
    glEnable(GL_TEXTURE_2D);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture_size, texture_size, 0, GL_BGRA, GL_UNSIGNED_BYTE, texture().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.parameters.data());
}

enum class Shading { per_vertex, per_pixel, textured };

void gl_mesh(State& state, int around, Shading shading) {
    Gl_Context context;
    Mesh mesh = torus(around, around / 2);
    double x = field_width / 2 / eye_distance, y = field_height / 2 / eye_distance;
    glMatrixMode(GL_PROJECTION);
    glFrustum(-x, x, -y, y, 1, 2 * eye_distance);
    glMatrixMode(GL_MODELVIEW);
    glScalef(1, 1, -1);
    glTranslatef(0, 0, eye_distance);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.points.data());
    glNormalPointer(GL_FLOAT, 0, mesh.normals.data());
    shading == Shading::textured ? use_texture(mesh) : use_lighting();
    if (shading == Shading::per_pixel)
        use_per_pixel_lighting();
    time_frames(state, [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (std::size_t i = 0; i < mesh.indices.size(); i += mesh.strip_length)
            glDrawElements(GL_TRIANGLE_STRIP, mesh.strip_length, GL_UNSIGNED_INT, &mesh.indices[i]);
        glFinish();
    });
}

void gl_figures(State& state, Figures scene) {
    Gl_Context context;
    auto points = scene.points();
    std::vector<std::uint32_t> colors;
    scene.for_each(points, [&](Xyz const*, std::uint32_t color) { colors.insert(colors.end(), scene.corners, color); });
    glOrtho(-0.5, frame_width - 0.5, -0.5, frame_height - 0.5, -1, 1);
    glShadeModel(GL_FLAT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, points.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors.data());
    time_frames(state, [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(scene.corners == 2 ? GL_LINES : GL_TRIANGLES, 0, int(points.size()));
        glFinish();
    });
}

// Cairo and AGG, without anti-aliasing.

void cairo_figures(State& state, Figures scene) {
    auto points = scene.points();
    auto* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(frame.data()),
                                                        CAIRO_FORMAT_RGB24, frame_width, frame_height, 4 * frame_width);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    if (scene.corners > 3) {
        cairo_set_line_width(cr, wide_line_width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_dash(cr, wide_line_dashes, 2, 0);
    }
    time_frames(state, [&] {
        std::ranges::fill(frame, 0);
        scene.for_each(points, [&](Xyz const* p, std::uint32_t c) {
            cairo_set_source_rgb(cr, (c >> 16 & 255) / 255.0, (c >> 8 & 255) / 255.0, (c & 255) / 255.0);
            for (int k = 0; k < scene.corners; ++k)
                cairo_line_to(cr, p[k].x + 0.5, p[k].y + 0.5);
            scene.corners == 3 ? cairo_fill(cr) : cairo_stroke(cr);
        });
    });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void agg_figures(State& state, Figures scene) {
    auto points = scene.points();
    agg::rendering_buffer buffer(reinterpret_cast<unsigned char*>(frame.data()), frame_width, frame_height,
                                 4 * frame_width);
    agg::pixfmt_bgra32 format(buffer);
    agg::renderer_base base(format);
    agg::renderer_primitives pen(base);
    agg::rasterizer_scanline_aa<> rasterizer;
    rasterizer.gamma(agg::gamma_threshold(0.5));
    agg::scanline_bin scanline;
    agg::path_storage path;
    agg::conv_dash dashes(path);
    dashes.add_dash(wide_line_dashes[0], wide_line_dashes[1]);
    agg::conv_stroke<decltype(dashes)> stroke(dashes);
    stroke.width(wide_line_width);
    stroke.line_cap(agg::round_cap);
    stroke.line_join(agg::round_join);
    time_frames(state, [&] {
        std::ranges::fill(frame, 0);
        scene.for_each(points, [&](Xyz const* p, std::uint32_t c) {
            agg::rgba8 color(c >> 16 & 255, c >> 8 & 255, c & 255);
            if (scene.corners == 2) {
                pen.line_color(color);
                pen.line(pen.coord(p[0].x), pen.coord(p[0].y), pen.coord(p[1].x), pen.coord(p[1].y), true);
                return;
            }
            path.remove_all();
            path.move_to(p[0].x + 0.5, p[0].y + 0.5);
            for (int k = 1; k < scene.corners; ++k)
                path.line_to(p[k].x + 0.5, p[k].y + 0.5);
            rasterizer.reset();
            scene.corners == 3 ? rasterizer.add_path(path) : rasterizer.add_path(stroke);
            agg::render_scanlines_bin_solid(rasterizer, scanline, base, color);
        });
    });
}

// Contours. The work reported is the area of the result.

struct Triangle_Area {
    double const* corner[3];
    int count = 0;
    double sum = 0;
    void add(double const* p) {
        corner[count++] = p;
        if (count < 3)
            return;
        auto [a, b, c] = corner;
        sum += std::abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
        count = 0;
    }
};

void glu_triangulate(State& state, int count) {
    std::vector<std::array<double, 3>> points;
    for (Xy p : coast(count, 0))
        points.push_back({p.x, p.y, 0});
    GLUtesselator* tess = gluNewTess();
    auto on_vertex = +[](double const* p, Triangle_Area* area) { area->add(p); };
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(on_vertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(+[](GLboolean) {})); // no strips or fans
    gluTessNormal(tess, 0, 0, 1);
    for (auto _ : state) {
        Triangle_Area area;
        gluTessBeginPolygon(tess, &area);
        gluTessBeginContour(tess);
        for (auto& p : points)
            gluTessVertex(tess, p.data(), p.data());
        gluTessEndContour(tess);
        gluTessEndPolygon(tess);
        state.counters["work"] = area.sum;
    }
    gluDeleteTess(tess);
}

constexpr double second_coast_x = 300;

void clipper_intersect(State& state, int count) {
    constexpr double scale = 1e6;
    ClipperLib::Path a, b;
    for (Xy p : coast(count, 0))
        a.emplace_back(std::llround(p.x * scale), std::llround(p.y * scale));
    for (Xy p : coast(count, second_coast_x))
        b.emplace_back(std::llround(p.x * scale), std::llround(p.y * scale));
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPath(a, ClipperLib::ptSubject, true);
        clipper.AddPath(b, ClipperLib::ptClip, true);
        ClipperLib::Paths result;
        clipper.Execute(ClipperLib::ctIntersection, result);
        double area = 0;
        for (auto const& path : result)
            area += ClipperLib::Area(path);
        state.counters["work"] = area / scale / scale;
    }
}

GEOSGeometry* geos_polygon(std::vector<Xy> points) {
    points.push_back(points.front());
    auto* ring = GEOSGeom_createLinearRing(GEOSCoordSeq_copyFromBuffer(&points[0].x, points.size(), 0, 0));
    return GEOSGeom_createPolygon(ring, nullptr, 0);
}

void geos_intersect(State& state, int count) {
    initGEOS(nullptr, nullptr);
    GEOSGeometry *a = geos_polygon(coast(count, 0)), *b = geos_polygon(coast(count, second_coast_x));
    for (auto _ : state) {
        GEOSGeometry* result = GEOSIntersection(a, b);
        GEOSArea(result, &state.counters["work"].value);
        GEOSGeom_destroy(result);
    }
    GEOSGeom_destroy(a);
    GEOSGeom_destroy(b);
    finishGEOS();
}

// The work reported is the sum of |x| over the projected points.
void glm_project(State& state) {
    auto points = torus(512, 256).points;
    std::vector<glm::vec3> projected(points.size());
    glm::mat4 matrix(1);
    matrix[0][0] = 2 / field_width;
    matrix[1][1] = 2 / field_height;
    matrix[2][2] = matrix[2][3] = 1 / eye_distance;
    benchmark::DoNotOptimize(matrix);
    for (auto _ : state) {
        std::ranges::transform(points, projected.begin(), [matrix](Xyz p) {
            glm::vec4 q = matrix * glm::vec4(p.x, p.y, p.z, 1);
            return glm::vec3(q) / q.w;
        });
        benchmark::DoNotOptimize(projected.data());
        benchmark::ClobberMemory();
    }
    for (auto p : projected)
        state.counters["work"].value += std::abs(p.x);
}

void add(std::string const& name, auto routine, auto... arguments) {
    benchmark::RegisterBenchmark(name.c_str(), routine, arguments...)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    char const* driver = std::getenv("GALLIUM_DRIVER");
    std::string mesa = driver ? driver : "llvmpipe";
    add("mesh_gouraud/" + mesa, gl_mesh, 512, Shading::per_vertex);
    add("mesh_phong/" + mesa, gl_mesh, 128, Shading::per_pixel);
    add("mesh_textured/" + mesa, gl_mesh, 128, Shading::textured);
    for (auto [name, scene] : {std::pair<std::string, Figures>{"triangles_small", small_triangles},
                               {"triangles_large", large_triangles},
                               {"lines_thin", thin_lines},
                               {"lines_wide", wide_lines}}) {
        if (name != "lines_wide")
            add(name + "/" + mesa, gl_figures, scene);
        add(name + "/cairo", cairo_figures, scene);
        add(name + "/agg", agg_figures, scene);
    }
    for (auto [size, count] : {std::pair<std::string, int>{"10k", 10'000}, {"100k", 100'000}}) {
        add("triangulate_" + size + "/glu", glu_triangulate, count);
        add("intersect_" + size + "/clipper", clipper_intersect, count);
        add("intersect_" + size + "/geos", geos_intersect, count);
    }
    add("project_points/glm", glm_project);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
