#pragma once
// The small arithmetic language accepted wherever a number can be typed:
// numbers with unit words, + - * / ^, parentheses, pi, thirteen functions and
// the caller's variables. Results are millimetres and degrees. It never
// throws and has no message of its own: a bad text simply gives no value.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace morvo::ExpressionParser {

struct Token {
    enum class Kind { number, name, symbol };
    Kind kind;
    double number = 0;
    std::string text;  // the name, or the one (normalised) symbol character
    bool operator==(const Token&) const = default;
};

using Variables = std::map<std::string, double>;

// Empty when the text holds no token or cannot be tokenised.
std::vector<Token> tokenise(const std::string& text);

// Runs the grammar over tokens already made (consumed from the front).
std::optional<double> evaluateTokens(std::vector<Token> tokens, const Variables& variables);

std::optional<double> evaluate(const std::string& text, const Variables& variables = {});

}  // namespace morvo::ExpressionParser
