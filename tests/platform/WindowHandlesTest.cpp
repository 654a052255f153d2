#include <gtest/gtest.h>

#include <vector>

#include "platform/WindowHandles.h"

namespace {

struct Recorder : platform::EventReceiver {
    std::vector<platform::Message> received;
    void OnPosted(const platform::Message& m) override { received.push_back(m); }
};

}  // namespace

TEST(WindowTable, PostReachesARegisteredWindowAndFailsSafelyAfterwards)
{
    platform::WindowTable table;
    Recorder a;
    const auto h = table.Register(&a);
    ASSERT_NE(h, platform::kNoWindow);
    EXPECT_TRUE(table.Post(h, 1028, 7, -1));
    ASSERT_EQ(a.received.size(), 1u);
    EXPECT_EQ(a.received[0].id, 1028u);
    EXPECT_EQ(a.received[0].wParam, 7u);
    EXPECT_EQ(a.received[0].lParam, -1);

    table.Unregister(h);
    EXPECT_FALSE(table.Post(h, 1028));
    EXPECT_FALSE(table.Post(platform::kNoWindow, 1028));

    Recorder b;
    const auto h2 = table.Register(&b);
    EXPECT_NE(h2, h) << "a stale handle must never reach a newer window";
    EXPECT_FALSE(table.Post(h, 1028));
    EXPECT_TRUE(b.received.empty());
}

TEST(WindowTable, AFullTableRefusesRegistration)
{
    platform::WindowTable table;
    Recorder r;
    for (int i = 0; i < platform::WindowTable::kCapacity; ++i)
        ASSERT_NE(table.Register(&r), platform::kNoWindow);
    EXPECT_EQ(table.Register(&r), platform::kNoWindow);
}
