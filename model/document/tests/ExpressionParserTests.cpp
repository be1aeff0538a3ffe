#include "model/document/ExpressionParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace morvo;

namespace {

struct Case {
    const char* text;
    std::optional<double> value;
};

void expectCases(const std::vector<Case>& cases, const ExpressionParser::Variables& variables = {}) {
    for (const auto& c : cases) {
        auto got = ExpressionParser::evaluate(c.text, variables);
        if (!c.value) {
            EXPECT_FALSE(got.has_value()) << c.text << " gave " << got.value_or(0);
        } else {
            ASSERT_TRUE(got.has_value()) << c.text;
            EXPECT_NEAR(*got, *c.value, 1e-9) << c.text;
        }
    }
}

}  // namespace

TEST(ExpressionParser, ArithmeticAndPrecedence) {
    expectCases({
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"8-2-1", 5},
        {"8/2/2", 2},
        {"-2^2", -4},
        {"2^3^2", 512},
        {"2^-1", 0.5},
        {"2^-2", 0.25},
        {"--3", 3},
        {"2×3÷4", 1.5},
        {"5−2", 3},
    });
}

TEST(ExpressionParser, UnitsConstantsAndFunctions) {
    expectCases({
        {"1in", 25.4},
        {"2 ft", 609.6},
        {"3cm+4mm", 34},
        {"5um", 0.005},
        {"90deg", 90},
        {"2mm", 2},
        {"pi", 3.141592653589793},
        {"PI", 3.141592653589793},
        {"Pi", std::nullopt},
        {"sin(30)", 0.5},
        {"atan(1)", 45},
        {"asin(2)", std::nullopt},
        {"acos(-1.5)", std::nullopt},
        {"sqrt(-1)", std::nullopt},
        {"sqrt()", std::nullopt},
        {"sqrt(1,2)", std::nullopt},
        {"min()", std::nullopt},
        {"max(1, 5, 3)", 5},
        {"min(4)", 4},
        {"round(2.5)", 3},
        {"round(-2.5)", -3},
        {"floor(-1.5)", -2},
        {"ceil(1.2)", 2},
        {"MM", std::nullopt},
        {"2 MM", std::nullopt},
    });
}

TEST(ExpressionParser, VariablesShadowConstantsButNotCalls) {
    expectCases({{"-w/2", -20}, {"w×2−5", 75}}, {{"w", 40}});
    expectCases({{"w×2−5", 15}}, {{"w", 10}});
    expectCases({{"pi", 3}, {"sin", 7}, {"sin(30)", 0.5}}, {{"pi", 3}, {"sin", 7}});
    expectCases({{"w(2)", std::nullopt}, {"sin", std::nullopt}}, {{"w", 1}});
}

TEST(ExpressionParser, BadTextGivesNoValue) {
    expectCases({
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"#", std::nullopt},
        {";", std::nullopt},
        {"q+1", std::nullopt},
        {"1/0", std::nullopt},
        {"2+", std::nullopt},
        {"2 3", std::nullopt},
        {"2(3)", std::nullopt},
        {"1e5", std::nullopt},
        {"(1+1)mm", std::nullopt},
        {"10^400", std::nullopt},
        {"(-8)^(1/3)", std::nullopt},
        {"+2", std::nullopt},
        {"(2", std::nullopt},
        {"max(1,2", std::nullopt},
        {"٣", std::nullopt},
        {".5", 0.5},
        {"5.", 5},
    });
}

TEST(ExpressionParser, DeepNestingIsRefusedNotACrash) {
    // A file can carry any expression text; nesting far past any real use gives no value.
    EXPECT_FALSE(ExpressionParser::evaluate(std::string(100000, '(') + "1" + std::string(100000, ')')));
    EXPECT_FALSE(ExpressionParser::evaluate(std::string(100000, '-') + "1"));
    EXPECT_EQ(ExpressionParser::evaluate(std::string(50, '(') + "1" + std::string(50, ')')), 1.0);
}

TEST(ExpressionParser, Tokens) {
    using T = ExpressionParser::Token;
    auto tokens = ExpressionParser::tokenise("w_1 × 2.5mm");
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0], (T{T::Kind::name, 0, "w_1"}));
    EXPECT_EQ(tokens[1], (T{T::Kind::symbol, 0, "*"}));
    EXPECT_EQ(tokens[2], (T{T::Kind::number, 2.5, ""}));
    EXPECT_EQ(tokens[3], (T{T::Kind::name, 0, "mm"}));
    EXPECT_TRUE(ExpressionParser::tokenise("1 # 2").empty());
}
