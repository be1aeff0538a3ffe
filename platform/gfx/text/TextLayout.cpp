#include "platform/gfx/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>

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

namespace {
double points(int pango) { return double(pango) / PANGO_SCALE; }
}  // namespace

Rect TextLayout::caretRect(std::size_t index) const {
    const char* text = pango_layout_get_text(impl_->layout);
    index = std::min(index, std::strlen(text));
    PangoRectangle strong;
    pango_layout_get_cursor_pos(impl_->layout, int(index), &strong, nullptr);
    return {points(strong.x), points(strong.y), 0, points(strong.height)};
}

std::size_t TextLayout::indexAt(Point p) const {
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(impl_->layout, int(p.x * PANGO_SCALE), int(p.y * PANGO_SCALE), &index, &trailing);
    const char* text = pango_layout_get_text(impl_->layout);
    const char* at = text + index;
    const char* end = text + std::strlen(text);
    for (int i = 0; i < trailing && at < end; ++i) at = g_utf8_next_char(at);
    // A click past the end of a line that ends in a break stands before the break.
    return std::size_t(std::min(at, end) - text);
}

std::vector<Rect> TextLayout::rangeRects(std::size_t from, std::size_t to) const {
    std::vector<Rect> out;
    if (to <= from) return out;
    PangoLayoutIter* iter = pango_layout_get_iter(impl_->layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        auto start = std::size_t(line->start_index), end = start + std::size_t(line->length);
        std::size_t a = std::max(from, start), b = std::min(to, end);
        bool runsOn = to > end;  // the range goes on past this line's break
        if (a > b || (a == b && !runsOn) || from > end) continue;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        int* ranges = nullptr;
        int count = 0;
        pango_layout_line_get_x_ranges(line, int(a), int(b), &ranges, &count);
        double x0 = 0, x1 = 0;
        for (int i = 0; i < count; ++i) {
            double l = points(ranges[2 * i]), r = points(ranges[2 * i + 1]);
            x0 = i == 0 ? l : std::min(x0, l);
            x1 = i == 0 ? r : std::max(x1, r);
        }
        g_free(ranges);
        if (count == 0) x0 = x1 = points(logical.x);
        // A selected line break shows as a little room after the line.
        if (runsOn) x1 += 4;
        out.push_back({x0, points(logical.y), x1 - x0, points(logical.height)});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return out;
}

}  // namespace morvo::gfx
