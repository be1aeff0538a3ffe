#include "platform/gfx/paint/PdfDocument.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

#include "platform/files/Files.h"
#include "platform/gfx/paint/CanvasPrivate.h"

namespace morvo::gfx {

struct PdfDocument::Impl {
    std::string bytes;
    cairo_surface_t* surface = nullptr;
    std::unique_ptr<Canvas> page;
    int pages = 0;

    static cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
        static_cast<Impl*>(closure)->bytes.append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    }

    void endPage() {
        if (!page) return;
        page.reset();
        cairo_surface_show_page(surface);
    }

    ~Impl() {
        page.reset();
        if (surface) cairo_surface_destroy(surface);
    }
};

namespace {

// Cairo refuses sizes that are not positive and finite; such a page comes
// out one point square rather than poisoning the whole file.
double pageSide(double points) { return std::isfinite(points) && points >= 1 ? points : 1; }

}  // namespace

PdfDocument::PdfDocument() : impl_(std::make_unique<Impl>()) {}
PdfDocument::~PdfDocument() = default;

Canvas& PdfDocument::beginPage(double widthPoints, double heightPoints) {
    const double w = pageSide(widthPoints), h = pageSide(heightPoints);
    impl_->endPage();
    if (!impl_->surface)
        impl_->surface = cairo_pdf_surface_create_for_stream(&Impl::append, impl_.get(), w, h);
    else
        cairo_pdf_surface_set_size(impl_->surface, w, h);
    auto canvas = std::make_unique<Canvas::Impl>();
    canvas->surface = cairo_surface_reference(impl_->surface);
    canvas->cr = cairo_create(impl_->surface);
    impl_->page.reset(new Canvas(std::move(canvas), 1.0));
    ++impl_->pages;
    return *impl_->page;
}

int PdfDocument::pageCount() const { return impl_->pages; }

bool PdfDocument::write(const std::string& path, std::string* error) {
    auto fail = [error](const std::string& sentence) {
        if (error) *error = sentence;
        return false;
    };
    if (!impl_->surface || impl_->pages == 0) return fail("There are no pages to write.");
    impl_->endPage();
    // Cairo reports a failed page only once the surface is finished.
    cairo_surface_finish(impl_->surface);
    const cairo_status_t status = cairo_surface_status(impl_->surface);
    if (status != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(status));
    try {
        writeFileAtomically(path, impl_->bytes);
    } catch (const FileError& e) {
        return fail(e.what());
    }
    return true;
}

}  // namespace morvo::gfx
