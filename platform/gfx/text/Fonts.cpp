#include "platform/gfx/text/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/gfx/text/FontsPrivate.h"
#include "platform/gfx/text/GlyphOutlines.h"

namespace morvo::gfx {

struct FontRegistry::Impl {
    std::mutex missingMutex;
    std::vector<std::string> missing;
    FcConfig* config = nullptr;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    // The files in registration order, readable from any thread.
    mutable std::mutex filesMutex;
    std::vector<std::string> registered;
};

FontRegistry::FontRegistry() : impl_(new Impl) {
    impl_->config = FcConfigCreate();
    impl_->fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(impl_->fontMap), impl_->config);
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(impl_->fontMap), 72);
    impl_->context = pango_font_map_create_context(impl_->fontMap);
    // Layout in points must not depend on the drawing scale: no hinting, no
    // rounded glyph positions; grey antialiasing for stable pixels.
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(impl_->context, opts);
    cairo_font_options_destroy(opts);
    pango_context_set_round_glyph_positions(impl_->context, FALSE);
}

FontRegistry::~FontRegistry() = default;  // lives for the whole process

FontRegistry& FontRegistry::shared() {
    static FontRegistry* registry = new FontRegistry();
    return *registry;
}

bool FontRegistry::registerFile(const std::string& path) {
    auto refuse = [this, &path] {
        std::lock_guard lock(impl_->missingMutex);
        impl_->missing.push_back(path);
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return refuse();
    if (!FcConfigAppFontAddFile(impl_->config, reinterpret_cast<const FcChar8*>(path.c_str()))) return refuse();
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(impl_->fontMap));
    std::lock_guard lock(impl_->filesMutex);
    impl_->registered.push_back(path);
    return true;
}

// One string property of every registered face (sorted, no repeats).
static std::vector<std::string> applicationFontStrings(FcConfig* config, const char* property) {
    std::vector<std::string> out;
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* value = nullptr;
        if (FcPatternGetString(set->fonts[i], property, 0, &value) == FcResultMatch)
            out.emplace_back(reinterpret_cast<const char*>(value));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> FontRegistry::families() const { return applicationFontStrings(impl_->config, FC_FAMILY); }

std::vector<std::string> FontRegistry::files() const { return applicationFontStrings(impl_->config, FC_FILE); }

std::vector<std::string> FontRegistry::registeredFiles() const {
    std::lock_guard lock(impl_->filesMutex);
    return impl_->registered;
}

bool FontRegistry::hasGlyph(const std::string& family, char32_t cp) const {
    FcFontSet* set = FcConfigGetFonts(impl_->config, FcSetApplication);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* fam = nullptr;
        FcCharSet* chars = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) == FcResultMatch &&
            family == reinterpret_cast<const char*>(fam) &&
            FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch &&
            FcCharSetHasChar(chars, FcChar32(cp)))
            return true;
    }
    return false;
}

std::vector<std::string> FontRegistry::missingFiles() const {
    std::lock_guard lock(impl_->missingMutex);
    std::vector<std::string> out = impl_->missing;
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

const std::vector<FallbackFace>& symbolFallbackFaces() {
    static const std::vector<FallbackFace> faces = {
        {"Noto Sans Symbols", "/usr/share/fonts/truetype/noto/NotoSansSymbols-Regular.ttf"},
        {"Noto Sans Symbols2", "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf"},
        {"Noto Sans Math", "/usr/share/fonts/truetype/noto/NotoSansMath-Regular.ttf"},
    };
    return faces;
}

std::string familyWithFallbacks(const std::string& family) {
    std::string out = family;
    for (const FallbackFace& face : symbolFallbackFaces()) {
        out += ',';
        out += face.family;
    }
    return out;
}

PangoContext* FontAccess::context() {
    registerAppFonts();
    return FontRegistry::shared().impl_->context;
}

namespace {
std::mutex& appFontsMutex() {
    static std::mutex mutex;
    return mutex;
}
bool appFontsRegistered = false;
std::vector<std::string>& queuedAppFonts() {
    static std::vector<std::string> files;
    return files;
}
}  // namespace

void registerAppFonts() {
    std::lock_guard lock(appFontsMutex());
    if (appFontsRegistered) return;
    appFontsRegistered = true;
    auto& reg = FontRegistry::shared();
    for (const char* weight : {"Light", "Regular", "Medium", "SemiBold", "Bold"})
        reg.registerFile(std::string("/usr/share/fonts/opentype/inter/Inter-") + weight + ".otf");
    for (const char* weight : {"Light", "Regular", "Medium", "SemiBold", "Bold"})
        reg.registerFile(std::string("/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-") + weight + ".ttf");
    reg.registerFile("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
    for (const FallbackFace& face : symbolFallbackFaces()) reg.registerFile(face.file);
    // The faces behind the model's PostScript font names (lettering, sheet text).
    for (const PostScriptEntry& entry : postScriptFaceTable()) reg.registerFile(entry.face.file);
    for (const std::string& file : queuedAppFonts()) reg.registerFile(file);
    queuedAppFonts().clear();
}

void registerAppFontWhenNeeded(const std::string& path) {
    std::lock_guard lock(appFontsMutex());
    if (appFontsRegistered)
        FontRegistry::shared().registerFile(path);
    else
        queuedAppFonts().push_back(path);
}

}  // namespace morvo::gfx
