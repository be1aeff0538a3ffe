#include "platform/gfx/text/GlyphOutlines.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <pango/pangofc-fontmap.h>

#include <map>
#include <mutex>
#include <utility>


namespace morvo::gfx {

namespace {

const std::string kUrw = "/usr/share/fonts/opentype/urw-base35/";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

}  // namespace

const std::vector<PostScriptEntry>& postScriptFaceTable() {
    static const std::vector<PostScriptEntry> table = [] {
        const PostScriptFace sansBold{"Nimbus Sans", FontWeight::bold, kUrw + "NimbusSans-Bold.otf"};
        return std::vector<PostScriptEntry>{
            {kDefaultPostScriptName, sansBold},
            {"Helvetica", {"Nimbus Sans", FontWeight::regular, kUrw + "NimbusSans-Regular.otf"}},
            {"Menlo-Bold", {"DejaVu Sans Mono", FontWeight::bold, kDejaVu + "DejaVuSansMono-Bold.ttf"}},
            {"Georgia-Bold", {"DejaVu Serif", FontWeight::bold, kDejaVu + "DejaVuSerif-Bold.ttf"}},
            // Rounded and marker faces have no free look-alike here: they
            // letter in the default's face under their own stored name.
            {"ArialRoundedMTBold", sansBold},
            {"MarkerFelt-Wide", sansBold},
        };
    }();
    return table;
}

bool isKnownPostScriptName(std::string_view name) {
    for (const auto& entry : postScriptFaceTable())
        if (entry.name == name) return true;
    return false;
}

const PostScriptFace& postScriptFace(std::string_view name) {
    const auto& table = postScriptFaceTable();
    for (const auto& entry : table)
        if (entry.name == name) return entry.face;
    return table.front().face;
}

namespace {

// FreeType faces, fontconfig configurations and Pango font maps are not
// thread-safe, and the replay letters text off the main thread: outlines are
// read under one lock, through a configuration, font map and FreeType library
// of their own that hold the same files as the private font set.
struct OutlineFonts {
    FcConfig* config = nullptr;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    FT_Library library = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> faces;
    std::size_t filesAdded = 0;
};

std::mutex& outlineMutex() {
    static std::mutex mutex;
    return mutex;
}

OutlineFonts& outlineFonts() {
    static OutlineFonts* fonts = [] {
        auto* made = new OutlineFonts;
        made->config = FcConfigCreate();
        made->fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(made->fontMap), made->config);
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(made->fontMap), 72);
        made->context = pango_font_map_create_context(made->fontMap);
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(made->context, opts);
        cairo_font_options_destroy(opts);
        pango_context_set_round_glyph_positions(made->context, FALSE);
        if (FT_Init_FreeType(&made->library) != 0) made->library = nullptr;
        return made;
    }();
    // Files registered since the last call join this configuration too.
    const std::vector<std::string> files = FontRegistry::shared().registeredFiles();
    if (files.size() != fonts->filesAdded) {
        for (std::size_t i = fonts->filesAdded; i < files.size(); ++i)
            FcConfigAppFontAddFile(fonts->config, reinterpret_cast<const FcChar8*>(files[i].c_str()));
        fonts->filesAdded = files.size();
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fonts->fontMap));
    }
    return *fonts;
}

FT_Face openFace(OutlineFonts& fonts, const std::string& file, int index) {
    auto key = std::make_pair(file, index);
    if (auto found = fonts.faces.find(key); found != fonts.faces.end()) return found->second;
    FT_Face face = nullptr;
    if (!fonts.library || FT_New_Face(fonts.library, file.c_str(), index, &face) != 0) face = nullptr;
    fonts.faces.emplace(key, face);  // a file that fails is not tried again
    return face;
}

FT_Face faceOfPangoFont(OutlineFonts& fonts, PangoFont* font) {
    if (!font || !PANGO_IS_FC_FONT(font)) return nullptr;
    FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
    FcChar8* file = nullptr;
    int index = 0;
    if (!pattern || FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    return openFace(fonts, reinterpret_cast<const char*>(file), index);
}

double unitsToSize100(FT_Face face) { return face->units_per_EM > 0 ? 100.0 / face->units_per_EM : 0; }

// The glyph's outline in font units, scaled to size 100; empty for a blank glyph.
Path glyphPath(FT_Face face, FT_UInt glyph) {
    Path path;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return path;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return path;
    struct Walk {
        Path* path;
        double scale;
        Point at(const FT_Vector* v) const { return {double(v->x) * scale, double(v->y) * scale}; }
    } walk{&path, unitsToSize100(face)};
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* user) {
        auto* w = static_cast<Walk*>(user);
        w->path->close();  // FreeType's contours are closed implicitly
        w->path->moveTo(w->at(to));
        return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* user) {
        auto* w = static_cast<Walk*>(user);
        w->path->lineTo(w->at(to));
        return 0;
    };
    funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
        auto* w = static_cast<Walk*>(user);
        w->path->quadTo(w->at(control), w->at(to));
        return 0;
    };
    funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        auto* w = static_cast<Walk*>(user);
        w->path->cubicTo(w->at(c1), w->at(c2), w->at(to));
        return 0;
    };
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &walk) != 0) return Path{};
    path.close();
    return path;
}

// The top of the "H" glyph, so that a capital stands exactly as tall as
// asked; the OS/2 table's figure (which some faces round) for a face without one.
double capHeightOf(FT_Face face) {
    if (!face) return 0;
    const double scale = unitsToSize100(face);
    const FT_UInt h = FT_Get_Char_Index(face, 'H');
    if (h != 0 && FT_Load_Glyph(face, h, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        if (box.yMax > 0) return double(box.yMax) * scale;
    }
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->version >= 2 && os2->sCapHeight > 0) return os2->sCapHeight * scale;
    return 0;
}

}  // namespace

GlyphLine glyphOutlines(const std::string& text, std::string_view postScriptName) {
    GlyphLine line;
    if (text.empty()) return line;
    registerAppFonts();
    const PostScriptFace& wanted = postScriptFace(postScriptName);

    std::lock_guard lock(outlineMutex());
    OutlineFonts& fonts = outlineFonts();
    line.capHeight = capHeightOf(openFace(fonts, wanted.file, 0));

    PangoLayout* layout = pango_layout_new(fonts.context);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, wanted.family.c_str());
    pango_font_description_set_weight(desc, PangoWeight(int(wanted.weight)));
    pango_font_description_set_absolute_size(desc, 100.0 * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_single_paragraph_mode(layout, TRUE);

    double x = 0;
    if (PangoLayoutLine* laid = pango_layout_get_line_readonly(layout, 0)) {
        for (GSList* r = laid->runs; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            FT_Face face = faceOfPangoFont(fonts, run->item->analysis.font);
            if (line.capHeight <= 0) line.capHeight = capHeightOf(face);
            for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
                const PangoGlyphInfo& info = run->glyphs->glyphs[i];
                const double gx = x + double(info.geometry.x_offset) / PANGO_SCALE;
                const double gy = -double(info.geometry.y_offset) / PANGO_SCALE;  // Pango's y runs down
                x += double(info.geometry.width) / PANGO_SCALE;
                // No outline for a glyph the private set lacks altogether.
                if (!face || info.glyph == PANGO_GLYPH_EMPTY || (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) continue;
                Path outline = glyphPath(face, info.glyph);
                if (outline.isEmpty()) continue;
                line.glyphs.push_back({std::move(outline), {gx, gy}});
            }
        }
    }
    g_object_unref(layout);
    return line;
}

}  // namespace morvo::gfx
