// The date and time texts are read as the C library's scanner reads them: the
// same texts, odd ones included, must give the same numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "astro/IntFields.h"

namespace {

struct Read {
    int count;
    int values[3];
};

// The library's answer for the format these texts go with; an input failure
// before the first field counts as nothing read.
Read ByLibrary(const char* text, char separator, int fields, int width)
{
    const std::string one = width == 2 ? "%2d" : "%d";
    std::string format = one;
    for (int i = 1; i < fields; ++i)
        format += std::string(1, separator) + one;
    Read r{0, {-7, -7, -7}};
    const int n = std::sscanf(text, format.c_str(), &r.values[0], &r.values[1], &r.values[2]);
    r.count = n < 0 ? 0 : n;
    return r;
}

Read ByFields(const char* text, char separator, int fields, int width)
{
    Read r{0, {-7, -7, -7}};
    r.count = ReadIntFields(text, separator, r.values, fields, width);
    return r;
}

}  // namespace

TEST(IntFields, ReadAsTheLibraryReadsThem)
{
    const char* const texts[] = {
        "12:30:05", "1:2:3", "00:00:00", " 7: 8: 9", "\t07:08", "-1:+2:-03", "12:30", "12:30:", "12::05",
        "12 :30:05", "123:45:67", "1234:5", "+:1:2", "-", "", "   ", "ab:cd", "09:59:60.5", "23:59:59Z",
        "15/06/26", "1/2/3", "31/12/99", "150626", "15/06", "15//26", "+1/-2/+3", "99999999999/1/1", "3/x/1",
    };
    for (const char* text : texts) {
        for (const char separator : {':', '/'}) {
            for (const int fields : {2, 3}) {
                for (const int width : {0, 2}) {
                    const Read want = ByLibrary(text, separator, fields, width);
                    const Read got = ByFields(text, separator, fields, width);
                    const std::string where = std::string("\"") + text + "\" sep " + separator + " fields " +
                                              std::to_string(fields) + " width " + std::to_string(width);
                    ASSERT_EQ(got.count, want.count) << where;
                    // A number too long for an int is left to the range checks.
                    const bool huge = std::string(text).size() > 10 && width == 0;
                    for (int i = 0; i < fields && !huge; ++i)
                        EXPECT_EQ(got.values[i], want.values[i]) << where << " field " << i;
                }
            }
        }
    }
}

TEST(IntFields, AHugeNumberStaysOutOfEveryRange)
{
    int values[3] = {};
    ASSERT_EQ(ReadIntFields("99999999999999999999/1/1", '/', values, 3), 3);
    EXPECT_GT(values[0], 99);
    ASSERT_EQ(ReadIntFields("-99999999999999999999:1", ':', values, 2), 2);
    EXPECT_LT(values[0], -23);
    EXPECT_EQ(ReadIntFields(nullptr, ':', values, 2), 0);
}
