#include "platform/text/LocaleNumber.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cmath>

#include "platform/text/NumberText.h"

namespace morvo {

std::string userDecimalSeparator() {
    // An empty name asks for the locale the environment chooses (LC_ALL,
    // LC_NUMERIC, LANG), as setlocale would, but only for this object.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", locale_t(nullptr));
    if (numeric == locale_t(nullptr)) return ".";
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    std::string separator = radix && *radix ? radix : ".";
    freelocale(numeric);
    return separator;
}

std::string LocaleNumber::format(double value, int minFractionDigits, int maxFractionDigits) const {
    maxFractionDigits = std::clamp(maxFractionDigits, 0, 15);
    minFractionDigits = std::clamp(minFractionDigits, 0, maxFractionDigits);
    if (!std::isfinite(value)) return shortestText(value);
    std::string text = cformat("%.*f", maxFractionDigits, value);
    if (text == "-0" || text.find_first_not_of("-0.") == std::string::npos) text.erase(0, text[0] == '-' ? 1 : 0);
    std::size_t dot = text.find('.');
    if (dot != std::string::npos) {
        std::size_t keep = dot + 1 + std::size_t(minFractionDigits);
        while (text.size() > keep && text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        dot = text.find('.');
        if (dot != std::string::npos) text.replace(dot, 1, decimalSeparator);
    }
    return text;
}

std::optional<double> LocaleNumber::read(std::string_view text) const {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::string plain;
    bool sawSeparator = false, sawDigit = false;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if ((c == '-' || c == '+') && i == 0) {
            plain += c;
            ++i;
        } else if (c >= '0' && c <= '9') {
            plain += c;
            sawDigit = true;
            ++i;
        } else if (!decimalSeparator.empty() && text.substr(i, decimalSeparator.size()) == decimalSeparator) {
            if (sawSeparator) return std::nullopt;
            sawSeparator = true;
            plain += '.';
            i += decimalSeparator.size();
        } else if (c == '.') {
            if (sawSeparator) return std::nullopt;
            sawSeparator = true;
            plain += '.';
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (!sawDigit) return std::nullopt;
    return readNumber(plain);
}

}  // namespace morvo
