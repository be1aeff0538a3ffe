#pragma once
// The process's own font set: a private fontconfig configuration that holds
// only the files we register, so text measures and draws the same on every
// machine. Text is laid out at 72 dpi (1 unit = 1 point) without hinting.

#include <string>
#include <vector>

namespace morvo::gfx {

enum class FontWeight { light = 300, regular = 400, medium = 500, semibold = 600, bold = 700 };

struct FontSpec {
    std::string family = "Inter";
    double size = 13;  // points, fixed
    FontWeight weight = FontWeight::regular;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

class FontRegistry {
public:
    static FontRegistry& shared();
    // Adds a font file for this process. A missing or unreadable file is
    // skipped and answers false.
    bool registerFile(const std::string& path);
    // Families of the registered files (sorted, no repeats).
    std::vector<std::string> families() const;
    // Paths of the registered files (sorted, no repeats).
    std::vector<std::string> files() const;
    // The same in registration order, repeats kept; safe from any thread.
    std::vector<std::string> registeredFiles() const;
    // Whether the family's face has a glyph for the code point.
    bool hasGlyph(const std::string& family, char32_t codepoint) const;
    // Files that were asked for and could not be registered (sorted, no repeats).
    std::vector<std::string> missingFiles() const;

    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

private:
    FontRegistry();
    ~FontRegistry();
    friend struct FontAccess;
    struct Impl;
    Impl* impl_;
};

// The interface faces (Inter, JetBrains Mono), the symbol font (Material Icons) and the
// lettering faces of the PostScript-name table, from the
// Debian packages; called once before any text is measured.
void registerAppFonts();
// Queues a font file of the application's own to be registered with the faces
// above when text is first laid out (a run that draws nothing never reads a
// font); registers it at once when that has already happened.
void registerAppFontWhenNeeded(const std::string& path);

inline constexpr const char* kSymbolFamily = "Material Icons";

// The faces that draw technical signs the interface fonts lack (⌀ ⌒ ⌴, ⌖ ▸ ⌘,
// ↩), in the order text falls back to them after its own family.
struct FallbackFace {
    const char* family;
    const char* file;
};
const std::vector<FallbackFace>& symbolFallbackFaces();
// A font family followed by the symbol fallback families, as one family list.
std::string familyWithFallbacks(const std::string& family);

}  // namespace morvo::gfx
