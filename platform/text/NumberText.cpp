#include "platform/text/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace morvo {
namespace {

// Created once and only read afterwards, so every thread may use it.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

}  // namespace

std::string shortestText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    double magnitude = std::fabs(value);
    char buffer[64];
    // Plain decimals between 1e-4 and 2^53, exponents outside, as a reader of
    // our files expects from the original program.
    bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 9007199254740992.0);
    if (plain) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        std::string text(buffer, result.ptr);
        if (text.find('.') == std::string::npos) text += ".0";
        return text;
    }
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    // to_chars writes "1e+20" and "1e-05" already; keep at least two exponent digits.
    auto e = text.find('e');
    // (Built anew rather than with insert(), which trips a false GCC 12 warning.)
    if (e != std::string::npos && text.size() - e == 3) text = text.substr(0, e + 2) + "0" + text.substr(e + 2);
    return text;
}

std::string shortestFloatText(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const float magnitude = std::fabs(value);
    char buffer[64];
    // The same forms as for a double; plain up to 2^24, where floats stop
    // holding every whole number.
    const bool plain = magnitude == 0 || (magnitude >= 1e-4f && magnitude < 16777216.0f);
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    if (plain) {
        if (text.find('.') == std::string::npos) text += ".0";
        return text;
    }
    auto e = text.find('e');
    if (e != std::string::npos && text.size() - e == 3) text = text.substr(0, e + 2) + "0" + text.substr(e + 2);
    return text;
}

std::string formatPlainNumber(double value) {
    if (std::fabs(value - std::round(value)) < 1e-9) return cformat("%.0f", value);
    return cformat("%g", value);
}

std::string cformat(const char* format, ...) {
    locale_t previous = uselocale(cLocale());
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(length));
    }
    va_end(again);
    uselocale(previous);
    return text;
}

std::optional<double> readNumber(std::string_view text) {
    // strtod would skip leading white space itself; the whole text must be the number.
    if (text.empty() || isspace_l(static_cast<unsigned char>(text.front()), cLocale())) return std::nullopt;
    std::string copy(text);  // strtod needs the terminating zero
    char* end = nullptr;
    double value = strtod_l(copy.c_str(), &end, cLocale());
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

}  // namespace morvo
