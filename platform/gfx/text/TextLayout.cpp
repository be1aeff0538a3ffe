#include "platform/gfx/text/TextLayout.h"

#include <pango/pangocairo.h>

#include "platform/gfx/text/FontsPrivate.h"
#include "platform/gfx/text/TextLayoutPrivate.h"

namespace morvo::gfx {

TextLayout::TextLayout(const std::string& text, const TextStyle& style, std::optional<double> width)
    : impl_(std::make_unique<Impl>()) {
    PangoLayout* layout = pango_layout_new(FontAccess::context());
    impl_->layout = layout;
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, style.font.family.c_str());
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

}  // namespace morvo::gfx
