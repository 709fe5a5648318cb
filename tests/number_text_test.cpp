#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "common/errors.h"
#include "measure/number_text.h"

namespace tolvara {
namespace {

struct TextCase {
    const char* name;
    Extended value;
    const char* text;
};

// Texts written with "." as the separator.
const TextCase kTextCases[] = {
        TextCase{"small_rounds_to_zero", 0.004L, "0"},
        TextCase{"tie_down_to_even", 0.125L, "0.12"},
        TextCase{"tie_up_to_even", 0.375L, "0.38"},
        TextCase{"extended_12_345_is_a_tie", 12.345L, "12.34"},
        TextCase{"double_12_345_is_above_the_tie", static_cast<Extended>(12.345), "12.35"},
        TextCase{"integer", 100.0L, "100"},
        TextCase{"one_decimal", 12.3L, "12.3"},
        TextCase{"half", 0.5L, "0.5"},
        TextCase{"hundredth", 0.05L, "0.05"},
        TextCase{"negative", -12.345678L, "-12.35"},
        TextCase{"negative_zero", -0.0L, "0"},
        TextCase{"negative_rounds_to_zero", -0.004L, "0"},
        TextCase{"right_angle", 90.0L, "90"},
        TextCase{"fifteen_digits", 123456789012.345678L, "123456789012.35"},
        TextCase{"exponent_1e15", 1e15L, "1E15"},
        TextCase{"exponent_1_5e20", 1.5e20L, "1.5E20"},
        TextCase{"just_below_exponent_form", 999999999999999.0L, "999999999999999"},
        TextCase{"sixteen_nines_carry_into_exponent", 9999999999999999.0L, "1E16"},
        TextCase{"length_of_a_3_4_5_segment", 5.0L * (25.4L / 300.0L), "0.42"}};

class TwoDecimalText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TwoDecimalText, WritesTheRoundedValue) {
    EXPECT_EQ(twoDecimalText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoDecimalText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return info.param.name; });

TEST(FormatGeneral15, WritesExponentAndSmallForms) {
    EXPECT_EQ(formatGeneral15(0.00012L), "0.00012");
    EXPECT_EQ(formatGeneral15(0.000012L), "1.2E-5");
    EXPECT_EQ(formatGeneral15(1234567890123456.0L), "1.23456789012346E15");
    EXPECT_EQ(formatGeneral15(0.1L + 0.2L), "0.3");
    EXPECT_EQ(formatGeneral15(1.0L / 3.0L), "0.333333333333333");
    EXPECT_EQ(formatGeneral15(2.0L / 3.0L), "0.666666666666667");
}

TEST(TwoDecimalText, RefusesValuesThatAreNotNumbers) {
    EXPECT_THROW(twoDecimalText(std::numeric_limits<Extended>::quiet_NaN()), EInvalidOp);
    EXPECT_THROW(twoDecimalText(std::numeric_limits<Extended>::infinity()), EInvalidOp);
}

TEST(TwoDecimalText, UsesTheRegionalSeparator) {
    setDecimalSeparator(",");
    const std::string twelve = twoDecimalText(static_cast<Extended>(12.345));
    const std::string small = formatGeneral15(0.000012L);
    setDecimalSeparator("");  // no regional symbol: back to "."
    const std::string fallback = twoDecimalText(0.5L);
    EXPECT_EQ(twelve, "12,35");
    EXPECT_EQ(small, "1,2E-5");
    EXPECT_EQ(fallback, "0.5");
}

// The scale column's short form: six digits of the fifteen the table keeps,
// with the separator each text was written with.
TEST(SignificantDigitsText, RoundsANumberTextToSixDigitsInItsOwnFormAndKnowsANumberText) {
    const struct {
        const char* text;
        const char* six;
    } cases[] = {
        {"0.0846666666666667", "0.0846667"},   // 300 DPI
        {"0.254", "0.254"},                    // short already
        {"0.0352777777777778", "0.0352778"},   // 720 DPI
        {"0.00012345649", "0.000123456"},      // half up on the seventh digit alone, not on the ones after
        {"0.00012345651", "0.000123457"},
        {"8.46666666666667E-5", "8.46667E-5"}, // more than three zeros after the point: the exponent form
        {"9.99999999E-5", "0.0001"},           // ... until the rounding carries out of it
        {"9.9999996", "10"},                   // a carry through every digit
        {"-1.23456789", "-1.23457"},
        {"1234567.5", "1.23457E6"},            // more than six digits before the point
        {"999999.7", "1E6"},
        {"123456.7", "123457"},
        {"1.5E20", "1.5E20"},
        {"42", "42"},
        {"0", "0"},
        {"0,0846666666666667", "0,0846667"},   // the separator as written, whatever the one in force
        {"0\u066B0846666666666667", "0\u066B0846667"},  // the Arabic separator, two bytes
        // Not number texts: as they are.
        {"", ""}, {"-", "-"}, {"12 mm", "12 mm"}, {"1E", "1E"}, {"1E5x", "1E5x"}, {".5", ".5"}, {"abc", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(significantDigitsText(c.text, 6), c.six) << c.text;
    for (const char* number : {"0.0846666666666667", "8.46666666666667E-5", "-1.5E20", "42", "0", "0,5", "0\u066B5"})
        EXPECT_TRUE(isNumberText(number)) << number;
    for (const char* text : {"", "-", "12 mm", "1E", "1E5x", ".5", "abc", "°", "(10, 20) (310, 20)", "5."})
        EXPECT_FALSE(isNumberText(text)) << text;
    // Every digit kept when there are no more than asked for.
    EXPECT_EQ(significantDigitsText("0.0846666666666667", 15), "0.0846666666666667");
    EXPECT_EQ(significantDigitsText("0.0846666666666667", 1), "0.08");
}

// `text` with each "." replaced by `separator`.
std::string withSeparator(std::string text, const std::string& separator) {
    for (std::size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + separator.size()))
        text.replace(at, 1, separator);
    return text;
}

// The process runs under a locale whose C library writes "," between the
// digits (and groups thousands), as the window's toolkit sets it from the
// environment. The texts must carry only the separator the program chose.
class UnderRegionalLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        // A missing locale is a failure, not a skip: scripts/test.sh builds it.
        ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr) << GetParam() << " is not installed";
    }
    void TearDown() override {
        std::setlocale(LC_ALL, saved_.c_str());
        setDecimalSeparator(".");
    }

private:
    std::string saved_;
};

TEST_P(UnderRegionalLocale, TextsCarryOnlyTheChosenSeparator) {
    for (const std::string separator : {",", "\u066B", "."}) {
        setDecimalSeparator(separator);
        for (const TextCase& c : kTextCases) {
            SCOPED_TRACE(std::string(c.name) + " with " + separator);
            EXPECT_EQ(twoDecimalText(c.value), withSeparator(c.text, separator));
        }
        EXPECT_EQ(formatGeneral15(0.000012L), withSeparator("1.2E-5", separator));
        EXPECT_EQ(formatGeneral15(1234567890123456.0L), withSeparator("1.23456789012346E15", separator));
        EXPECT_EQ(formatGeneral15(-1.5e-20L), withSeparator("-1.5E-20", separator));
    }
}

// fr_FR groups with a narrow space, de_DE with ".".
INSTANTIATE_TEST_SUITE_P(Locales, UnderRegionalLocale, ::testing::Values("fr_FR.UTF-8", "de_DE.UTF-8", "C.UTF-8"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace tolvara
