// The field readers must behave exactly as sscanf with one conversion: they
// are compared with it on every short text over an alphabet of number-like
// characters, and on longer texts that real and broken receivers send. The
// one difference: a float that is not a finite number is not read at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gps/FieldScan.h"

namespace {

// Builds the input the four scanf comparisons share: a fixed list, then every text of one, two and
// three characters over the alphabet. Its 23 characters add 23 + 529 + 12,167 = 12,719 texts. A
// few repeat the list, such as "inf", which only checks them twice.
std::vector<std::string> Texts()
{
    // Characters at which a number reader changes course: digits, point, signs, exponent and hex
    // marks, the letters of nan and infinity, and separators. The last loop grows with the cube of
    // their number.
    static const char kAlphabet[] = "0159.eE+-xXpPaAfinty ,\t";
    const int n = static_cast<int>(std::strlen(kAlphabet));
    // Besides everyday fields, the list holds limits that three characters cannot reach:
    // 2147483648 is one past the largest int, 16777217 (2^24 + 1) the first whole number a float
    // cannot hold, 3.4028236e38 rounds past the largest float, and 1e-50 underflows to zero.
    std::vector<std::string> texts = {"",
                                      "123519",
                                      "123519.00",
                                      "000000.000",
                                      "545.4",
                                      "-12.5",
                                      "022.4",
                                      " 7",
                                      "+7",
                                      "07",
                                      "1e",
                                      "1e+",
                                      "1e5",
                                      "1.5e-3",
                                      "1e50",
                                      "1e-50",
                                      "-1e-50",
                                      "inf",
                                      "infinity",
                                      "infinit",
                                      "nan",
                                      "nan(12)",
                                      "0x1p3",
                                      "0x1.8P-1",
                                      "0x",
                                      "0xg",
                                      "47",
                                      "6b",
                                      "0x47",
                                      "FFFFFFFFFF",
                                      "2147483647",
                                      "2147483648",
                                      "-2147483649",
                                      "99999999999999999999999",
                                      "3.4028236e38",
                                      "16777217",
                                      "0.1",
                                      "12abc",
                                      "5.",
                                      ".5",
                                      "-.",
                                      "M",
                                      "\xff\x80"};
    for (int a = 0; a < n; ++a) {
        texts.push_back(std::string(1, kAlphabet[a]));
        for (int b = 0; b < n; ++b) {
            texts.push_back(std::string{kAlphabet[a], kAlphabet[b]});
            for (int c = 0; c < n; ++c)
                texts.push_back(std::string{kAlphabet[a], kAlphabet[b], kAlphabet[c]});
        }
    }
    return texts;
}

bool SameFloat(float a, float b)
{
    // NaNs may differ in sign and payload, so two of them match whatever their bits.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // Comparing bits keeps -0.0 apart from 0.0, which == would not: "-1e-50" underflows to -0.0,
    // and losing its sign counts as a difference.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(FieldScan, IntegersAsScanfReadsThem)
{
    int differences = 0;
    for (const std::string& text : Texts()) {
        // Both sides start from the same marker and are compared even when both reads fail, so a
        // reader that returns false after writing to its output is still reported.
        int expected = -77;
        const bool expectedOk = std::sscanf(text.c_str(), "%d", &expected) == 1;
        std::int32_t got = -77;
        const bool ok = ScanInt(text.c_str(), got);
        if (ok != expectedOk || got != expected) {
            ADD_FAILURE() << "\"" << text << "\": " << ok << " " << got << " instead of " << expectedOk
                          << " " << expected;
            ++differences;
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(FieldScan, FloatsAsScanfReadsThem)
{
    int differences = 0;
    int notFinite = 0;
    for (const std::string& text : Texts()) {
        float expected = -77.0f;
        bool expectedOk = std::sscanf(text.c_str(), "%f", &expected) == 1;
        // sscanf has accepted and stored the value by now, so result and marker are both set back
        // to those of a failed read: "1e50" overflows to infinity and becomes false with -77.
        if (expectedOk && !std::isfinite(expected)) {
            ++notFinite;
            expectedOk = false;
            expected = -77.0f;
        }
        float got = -77.0f;
        const bool ok = ScanFloat(text.c_str(), got);
        if (ok != expectedOk || !SameFloat(got, expected)) {
            ADD_FAILURE() << "\"" << text << "\": " << ok << " " << got << " instead of " << expectedOk
                          << " " << expected;
            ++differences;
        }
    }
    EXPECT_EQ(differences, 0);
    EXPECT_GE(notFinite, 5) << "inf, infinity, nan, nan(12) and 1e50 at least";
}

// The 0x prefix is optional for %x, so "47" and "0x47" both have to give 71.
TEST(FieldScan, HexAsScanfReadsIt)
{
    int differences = 0;
    for (const std::string& text : Texts()) {
        unsigned expected = 777;
        const bool expectedOk = std::sscanf(text.c_str(), "%x", &expected) == 1;
        unsigned got = 777;
        const bool ok = ScanHex(text.c_str(), got);
        if (ok != expectedOk || got != expected) {
            ADD_FAILURE() << "\"" << text << "\": " << ok << " " << got << " instead of " << expectedOk
                          << " " << expected;
            ++differences;
        }
    }
    EXPECT_EQ(differences, 0);
}

// Unlike the number conversions, %c skips no white space: " 7" yields the space. Only the empty
// text fails, and it must leave the '?' in place.
TEST(FieldScan, CharactersAsScanfReadsThem)
{
    for (const std::string& text : Texts()) {
        char expected = '?';
        const bool expectedOk = std::sscanf(text.c_str(), "%c", &expected) == 1;
        char got = '?';
        EXPECT_EQ(ScanChar(text.c_str(), got), expectedOk) << text;
        EXPECT_EQ(got, expected) << text;
    }
}

TEST(FieldScan, FloatIsRoundedToSinglePrecision)
{
    float value = 0.0f;
    ASSERT_TRUE(ScanFloat("545.4", value));
    EXPECT_EQ(value, 545.4f);
    // 545.4 has no exact binary form; as a float it is about 545.400024. This shows that the
    // sample really needs rounding.
    EXPECT_NE(static_cast<double>(value), 545.4);
}

}  // namespace
