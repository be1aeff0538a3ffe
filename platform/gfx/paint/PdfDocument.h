#pragma once
// A PDF file drawn page by page, each page its own size in points (1/72
// inch). Pages are drawn through a Canvas whose user space is points, y down
// from the page's top left. The file is written whole at the end, through a
// temporary beside the target, so a failed write leaves an older file as it
// was.

#include <memory>
#include <string>

#include "platform/gfx/paint/Canvas.h"

namespace morvo::gfx {

class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Ends the page before, if any, and starts one of the given size. The
    // canvas stays valid until the next page or write.
    Canvas& beginPage(double widthPoints, double heightPoints);
    int pageCount() const;
    // Ends the last page and writes the file. False, with a sentence in
    // `error`, when there were no pages, the drawing failed or the file
    // could not be written; the target is then untouched.
    bool write(const std::string& path, std::string* error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace morvo::gfx
