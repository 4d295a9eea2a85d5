#include <trefoilknots/math/FloatBits.h>
#include <trefoilknots/math/FloatText.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

std::string text(float value, bool portable) {
    char buffer[FloatText::MAX_LENGTH];
    const char* end =
        portable ? FloatText::writePortable(buffer, value) : FloatText::write(buffer, value);
    return std::string(static_cast<const char*>(buffer), end);
}

std::string text(double value, bool portable) {
    char buffer[FloatText::MAX_LENGTH];
    const char* end =
        portable ? FloatText::writePortable(buffer, value) : FloatText::write(buffer, value);
    return std::string(static_cast<const char*>(buffer), end);
}

// Significant digits of a decimal text: its digits without the exponent and leading zeros.
int significantDigits(const std::string& t) {
    int count = 0;
    bool leading = true;
    for (char c : t) {
        if (c == 'e' || c == 'E') {
            break;
        }
        if (c >= '0' && c <= '9') {
            if (c != '0') {
                leading = false;
            }
            if (!leading) {
                ++count;
            }
        }
    }
    // Trailing zeros of an integer ("100") are not significant either.
    std::size_t end = t.find_first_of("eE");
    std::string mantissa = t.substr(0, end);
    if (mantissa.find('.') == std::string::npos) {
        while (count > 1 && !mantissa.empty() && mantissa.back() == '0') {
            mantissa.pop_back();
            --count;
        }
    }
    return count == 0 ? 1 : count;
}

} // namespace

// Both writers, both types: every text reads back as the very value written, over edge values
// and a sweep of bit patterns across the whole range, and the portable one is no longer in
// significant digits than the standard library's shortest (which writes an integer such as
// 123456792 whole).
TEST(FloatText, EveryFloatReadsBackExactly) {
    const float edges[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.5f,
                           0.1f,
                           1e-5f,
                           100.0f,
                           123456789.0f,
                           3.4028235e38f,
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           6.2831855f};
    std::mt19937 random(7);
    std::vector<float> values(std::begin(edges), std::end(edges));
    for (int i = 0; i < 20000; ++i) {
        const float v = floatFromBits(static_cast<std::uint32_t>(random()));
        if (std::isfinite(v)) {
            values.push_back(v);
        }
    }
    for (const float v : values) {
        for (const bool portable : {false, true}) {
            const std::string f = text(v, portable);
            const float back = std::strtof(f.c_str(), nullptr);
            ASSERT_EQ(floatBits(back), floatBits(v)) << f << (portable ? " (portable)" : "");
            const double wide = static_cast<double>(v);
            const std::string d = text(wide, portable);
            const double backWide = std::strtod(d.c_str(), nullptr);
            ASSERT_EQ(backWide, wide) << d;
            ASSERT_EQ(std::signbit(backWide), std::signbit(wide)) << d;
        }
        ASSERT_LE(significantDigits(text(v, true)), significantDigits(text(v, false)))
            << text(v, true) << " against " << text(v, false);
    }
}

TEST(FloatText, NonFiniteValuesAreNamed) {
    EXPECT_EQ(text(std::numeric_limits<float>::infinity(), true), "inf");
    EXPECT_EQ(text(-std::numeric_limits<double>::infinity(), true), "-inf");
    EXPECT_EQ(text(std::numeric_limits<float>::quiet_NaN(), true), "nan");
}
