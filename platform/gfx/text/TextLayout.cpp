#include "platform/gfx/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/gfx/text/FontsPrivate.h"
#include "platform/gfx/text/TextLayoutPrivate.h"

namespace morvo::gfx {

namespace {

// The interface faces lack some technical signs; the symbol font draws only icons.
std::string familyList(const std::string& family) {
    return family == kSymbolFamily ? family : familyWithFallbacks(family);
}

guint16 channel(int value) { return guint16(std::clamp(value, 0, 255) * 257); }

}  // namespace

std::string AttributedText::plainText() const {
    std::string out;
    for (const TextRun& run : runs) out += run.text;
    return out;
}

TextLayout::TextLayout(const AttributedText& text, std::optional<double> wrapWidth) : impl_(std::make_unique<Impl>()) {
    PangoLayout* layout = pango_layout_new(FontAccess::context());
    impl_->layout = layout;
    std::string whole = text.plainText();
    pango_layout_set_text(layout, whole.c_str(), int(whole.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    guint start = 0;
    for (const TextRun& run : text.runs) {
        guint end = start + guint(run.text.size());
        auto add = [&](PangoAttribute* a) {
            a->start_index = start;
            a->end_index = end;
            pango_attr_list_insert(attrs, a);
        };
        PangoFontDescription* desc = pango_font_description_new();
        pango_font_description_set_family(desc, familyList(run.font.family).c_str());
        pango_font_description_set_absolute_size(desc, run.font.size * PANGO_SCALE);
        pango_font_description_set_weight(desc, PangoWeight(int(run.font.weight)));
        add(pango_attr_font_desc_new(desc));
        pango_font_description_free(desc);
        if (run.color) {
            add(pango_attr_foreground_new(channel(run.color->red), channel(run.color->green),
                                          channel(run.color->blue)));
            add(pango_attr_foreground_alpha_new(guint16(std::clamp(run.color->alpha, 0.0, 1.0) * 65535)));
        }
        if (run.tracking != 0) add(pango_attr_letter_spacing_new(int(run.tracking * PANGO_SCALE)));
        start = end;
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    pango_layout_set_spacing(layout, int(std::max(0.0, text.lineSpacing) * PANGO_SCALE));
    if (wrapWidth) {
        pango_layout_set_width(layout, int(std::max(0.0, *wrapWidth) * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
}

TextLayout::TextLayout(const std::string& text, const TextStyle& style, std::optional<double> width)
    : impl_(std::make_unique<Impl>()) {
    PangoLayout* layout = pango_layout_new(FontAccess::context());
    impl_->layout = layout;
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, familyList(style.font.family).c_str());
    pango_font_description_set_absolute_size(desc, style.font.size * PANGO_SCALE);
    pango_font_description_set_weight(desc, PangoWeight(int(style.font.weight)));
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (style.tracking != 0 || style.monospacedDigits) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (style.tracking != 0)
            pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(style.tracking * PANGO_SCALE)));
        if (style.monospacedDigits) pango_attr_list_insert(attrs, pango_attr_font_features_new("tnum 1"));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    if (width) {
        pango_layout_set_width(layout, int(std::max(0.0, *width) * PANGO_SCALE));
        pango_layout_set_ellipsize(
            layout, style.truncation == Truncation::middle ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END);
    }
}

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

TextLayout::Impl::~Impl() {
    if (layout) g_object_unref(layout);
}

Size TextLayout::size() const {
    PangoRectangle logical;
    pango_layout_get_extents(impl_->layout, nullptr, &logical);
    return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

double TextLayout::baseline() const { return double(pango_layout_get_baseline(impl_->layout)) / PANGO_SCALE; }

bool TextLayout::isTruncated() const { return pango_layout_is_ellipsized(impl_->layout); }

std::string TextLayout::shownText() const {
    const char* text = pango_layout_get_text(impl_->layout);
    std::string out;
    PangoLayoutLine* line = pango_layout_get_line_readonly(impl_->layout, 0);
    if (!line) return out;
    for (GSList* r = line->runs; r; r = r->next) {
        auto* run = static_cast<PangoGlyphItem*>(r->data);
        // The ellipsis run is shaped from its own text, not from the layout's.
        if (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS)
            out += "…";
        else
            out.append(text + run->item->offset, size_t(run->item->length));
    }
    return out;
}

int TextLayout::unknownGlyphCount() const {
    int count = 0;
    for (GSList* l = pango_layout_get_lines_readonly(impl_->layout); l; l = l->next) {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        for (GSList* r = line->runs; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            for (int i = 0; i < run->glyphs->num_glyphs; ++i)
                if (run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) ++count;
        }
    }
    return count;
}

int TextLayout::lineCount() const { return pango_layout_get_line_count(impl_->layout); }

}  // namespace morvo::gfx
