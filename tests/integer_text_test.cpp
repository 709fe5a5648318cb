// Whole numbers read from text: the DPI and calibration fields and the kept
// settings read them alike.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "common/integer_text.h"

namespace tolvara {
namespace {

TEST(IntegerText, ReadsASignedDecimalThatFits32BitsAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"300", 300},
        {"0", 0},
        {"0007", 7},
        {"+7", 7},
        {"-5", -5},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},  // longer than any accumulator
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"--5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1.5", std::nullopt},
        {"1,5", std::nullopt},
        {"12a", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(readInteger(c.text), c.number) << "\"" << c.text << "\"";
}

}  // namespace
}  // namespace tolvara
