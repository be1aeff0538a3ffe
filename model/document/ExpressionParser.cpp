#include "model/document/ExpressionParser.h"

#include <charconv>
#include <cmath>
#include <cwctype>
#include <deque>
#include <functional>
#include <locale.h>
#include <wctype.h>

namespace morvo::ExpressionParser {
namespace {

constexpr double kPi = 3.141592653589793;
// Input can come from a file; a deep nest of "(" or "-" must not overflow the stack.
constexpr int kMaxDepth = 256;

const std::map<std::string, double>& unitWords() {
    static const std::map<std::string, double> table = {{"mm", 1},      {"cm", 10},    {"m", 1000},   {"in", 25.4},
                                                        {"inch", 25.4}, {"ft", 304.8}, {"um", 0.001}, {"deg", 1}};
    return table;
}

using Function = std::function<std::optional<double>(const std::vector<double>&)>;

Function unary(double (*op)(double)) {
    return [op](const std::vector<double>& a) -> std::optional<double> {
        if (a.size() != 1) return std::nullopt;
        return op(a[0]);
    };
}

const std::map<std::string, Function>& functions() {
    static const std::map<std::string, Function> table = [] {
        std::map<std::string, Function> t;
        t["sqrt"] = [](const std::vector<double>& a) -> std::optional<double> {
            if (a.size() != 1 || std::isnan(a[0]) || a[0] < 0) return std::nullopt;
            return std::sqrt(a[0]);
        };
        t["abs"] = unary([](double x) { return std::fabs(x); });
        t["sin"] = unary([](double x) { return std::sin(x * kPi / 180); });
        t["cos"] = unary([](double x) { return std::cos(x * kPi / 180); });
        t["tan"] = unary([](double x) { return std::tan(x * kPi / 180); });
        auto inverse = [](double (*op)(double)) {
            return Function([op](const std::vector<double>& a) -> std::optional<double> {
                if (a.size() != 1 || std::isnan(a[0]) || std::fabs(a[0]) > 1) return std::nullopt;
                return op(a[0]) * 180 / kPi;
            });
        };
        t["asin"] = inverse([](double x) { return std::asin(x); });
        t["acos"] = inverse([](double x) { return std::acos(x); });
        t["atan"] = unary([](double x) { return std::atan(x) * 180 / kPi; });
        t["round"] = unary([](double x) { return std::round(x); });
        t["floor"] = unary([](double x) { return std::floor(x); });
        t["ceil"] = unary([](double x) { return std::ceil(x); });
        t["min"] = [](const std::vector<double>& a) -> std::optional<double> {
            if (a.empty()) return std::nullopt;
            double m = a[0];
            for (double x : a)
                if (x < m) m = x;
            return m;
        };
        t["max"] = [](const std::vector<double>& a) -> std::optional<double> {
            if (a.empty()) return std::nullopt;
            double m = a[0];
            for (double x : a)
                if (x > m) m = x;
            return m;
        };
        return t;
    }();
    return table;
}

// One code point from UTF-8; a malformed byte reads as U+FFFD.
char32_t nextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((d & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

locale_t utf8Locale() {
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

bool isSpace(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 9 && c <= 13);
    if (c == 0xA0 || c == 0x85) return true;
    return utf8Locale() && iswspace_l(static_cast<wint_t>(c), utf8Locale());
}
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isLetter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return utf8Locale() && iswalpha_l(static_cast<wint_t>(c), utf8Locale());
}
// Numeric characters of other scripts start a number that then fails to convert.
bool isOtherNumeric(char32_t c) {
    return c >= 0x80 && utf8Locale() && iswdigit_l(static_cast<wint_t>(c), utf8Locale());
}

struct Parser {
    std::deque<Token> tokens;
    const Variables& variables;
    int depth = 0;

    bool isSymbol(char s) const {
        return !tokens.empty() && tokens.front().kind == Token::Kind::symbol && tokens.front().text[0] == s;
    }

    std::optional<double> sum() {
        if (++depth > kMaxDepth) return std::nullopt;
        auto value = product();
        while (value && (isSymbol('+') || isSymbol('-'))) {
            char op = tokens.front().text[0];
            tokens.pop_front();
            auto rhs = product();
            if (!rhs) return std::nullopt;
            value = op == '+' ? *value + *rhs : *value - *rhs;
        }
        --depth;
        return value;
    }

    std::optional<double> product() {
        auto value = unaryTerm();
        while (value && (isSymbol('*') || isSymbol('/'))) {
            char op = tokens.front().text[0];
            tokens.pop_front();
            auto rhs = unaryTerm();
            if (!rhs) return std::nullopt;
            if (op == '*') {
                value = *value * *rhs;
            } else {
                if (std::isnan(*rhs) || std::fabs(*rhs) <= 1e-12) return std::nullopt;
                value = *value / *rhs;
            }
        }
        return value;
    }

    std::optional<double> unaryTerm() {
        if (++depth > kMaxDepth) return std::nullopt;
        std::optional<double> result;
        if (isSymbol('-')) {
            tokens.pop_front();
            auto inner = unaryTerm();
            if (inner) result = -*inner;
        } else {
            result = primary();
            if (result && isSymbol('^')) {
                tokens.pop_front();
                auto exponent = unaryTerm();
                result = exponent ? std::optional<double>(std::pow(*result, *exponent)) : std::nullopt;
            }
        }
        --depth;
        return result;
    }

    std::optional<double> primary() {
        if (tokens.empty()) return std::nullopt;
        Token token = tokens.front();
        switch (token.kind) {
        case Token::Kind::number: {
            tokens.pop_front();
            if (!tokens.empty() && tokens.front().kind == Token::Kind::name) {
                auto unit = unitWords().find(tokens.front().text);
                if (unit != unitWords().end()) {
                    tokens.pop_front();
                    return token.number * unit->second;
                }
            }
            return token.number;
        }
        case Token::Kind::name: {
            tokens.pop_front();
            auto function = functions().find(token.text);
            if (isSymbol('(') && function != functions().end()) {
                tokens.pop_front();
                std::vector<double> arguments;
                if (isSymbol(')')) {
                    tokens.pop_front();
                } else {
                    for (;;) {
                        auto argument = sum();
                        if (!argument) return std::nullopt;
                        arguments.push_back(*argument);
                        if (isSymbol(',')) {
                            tokens.pop_front();
                            continue;
                        }
                        if (!isSymbol(')')) return std::nullopt;
                        tokens.pop_front();
                        break;
                    }
                }
                return function->second(arguments);
            }
            if (auto v = variables.find(token.text); v != variables.end()) return v->second;
            if (token.text == "pi" || token.text == "PI") return kPi;
            return std::nullopt;
        }
        case Token::Kind::symbol:
            if (token.text[0] != '(') return std::nullopt;
            tokens.pop_front();
            {
                auto inner = sum();
                if (!inner || !isSymbol(')')) return std::nullopt;
                tokens.pop_front();
                return inner;
            }
        }
        return std::nullopt;
    }
};

}  // namespace

std::vector<Token> tokenise(const std::string& text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        char32_t c = nextCodePoint(text, i);
        if (isSpace(c)) continue;
        if (isDigit(c) || c == '.' || isOtherNumeric(c)) {
            size_t end = i;
            bool plain = !isOtherNumeric(c);
            while (end < text.size()) {
                size_t next = end;
                char32_t d = nextCodePoint(text, next);
                if (!(isDigit(d) || d == '.' || isOtherNumeric(d))) break;
                plain = plain && !isOtherNumeric(d);
                end = next;
            }
            if (!plain) return {};
            double value = 0;
            const char* first = text.data() + start;
            const char* last = text.data() + end;
            auto result = std::from_chars(first, last, value, std::chars_format::fixed);
            if (result.ec != std::errc() || result.ptr != last) return {};
            tokens.push_back({Token::Kind::number, value, {}});
            i = end;
            continue;
        }
        if (isLetter(c) || c == '_') {
            size_t end = i;
            while (end < text.size()) {
                size_t next = end;
                char32_t d = nextCodePoint(text, next);
                if (!(isLetter(d) || isDigit(d) || isOtherNumeric(d) || d == '_')) break;
                end = next;
            }
            tokens.push_back({Token::Kind::name, 0, text.substr(start, end - start)});
            i = end;
            continue;
        }
        char symbol = 0;
        switch (c) {
        case U'+':
        case U'-':
        case U'*':
        case U'/':
        case U'(':
        case U')':
        case U'^':
        case U',':
            symbol = static_cast<char>(c);
            break;
        case U'×':
            symbol = '*';
            break;
        case U'÷':
            symbol = '/';
            break;
        case U'−':
            symbol = '-';
            break;
        default:
            return {};
        }
        tokens.push_back({Token::Kind::symbol, 0, std::string(1, symbol)});
    }
    return tokens;
}

std::optional<double> evaluateTokens(std::vector<Token> tokens, const Variables& variables) {
    if (tokens.empty()) return std::nullopt;
    Parser parser{std::deque<Token>(tokens.begin(), tokens.end()), variables};
    auto value = parser.sum();
    if (!value || !parser.tokens.empty() || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<double> evaluate(const std::string& text, const Variables& variables) {
    return evaluateTokens(tokenise(text), variables);
}

}  // namespace morvo::ExpressionParser
