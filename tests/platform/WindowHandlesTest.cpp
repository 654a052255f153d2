/*
 * Registers recording receivers in a window table and checks which posted messages reach them. A
 * handle works from Register until Unregister; after that a post returns false and delivers
 * nothing. Batches, the refusal of bad arguments and the limit on registrations are covered too.
 */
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

    // A second window is registered straight after the first has gone, the moment at which a table
    // that simply reused its slots would hand out the same handle again.
    Recorder b;
    const auto h2 = table.Register(&b);
    EXPECT_NE(h2, h) << "a stale handle must never reach a newer window";
    EXPECT_FALSE(table.Post(h, 1028));
    EXPECT_TRUE(b.received.empty());
}

TEST(WindowTable, PostManyDeliversAllAtOnceInOrderOrNothing)
{
    platform::WindowTable table;
    struct Batches : Recorder {
        int deliveries = 0;
        void OnPostedMany(const platform::Message* m, int n) override
        {
            ++deliveries;
            // The base version passes the messages on to OnPosted one by one, which fills
            // received, while deliveries counts how often the table called.
            EventReceiver::OnPostedMany(m, n);
        }
    } a;
    const auto h = table.Register(&a);
    const platform::Message batch[3] = {{1025, 1, 0}, {1026, 2, 0}, {1042, 3, 0}};
    EXPECT_TRUE(table.PostMany(h, batch, 3));
    EXPECT_EQ(a.deliveries, 1);
    ASSERT_EQ(a.received.size(), 3u);
    EXPECT_EQ(a.received[0].id, 1025u);
    EXPECT_EQ(a.received[2].id, 1042u);
    EXPECT_EQ(a.received[2].wParam, 3u);

    EXPECT_TRUE(table.PostMany(h, batch, 0)) << "nothing to deliver is not a failure";
    EXPECT_FALSE(table.PostMany(h, nullptr, 2));
    EXPECT_FALSE(table.PostMany(h, batch, -1));
    table.Unregister(h);
    EXPECT_FALSE(table.PostMany(h, batch, 3));
    // Still 1, so the empty batch succeeded without calling the receiver, and the refused ones did
    // not reach it either.
    EXPECT_EQ(a.deliveries, 1);
    EXPECT_EQ(a.received.size(), 3u);
}

TEST(WindowTable, AFullTableRefusesRegistration)
{
    platform::WindowTable table;
    Recorder r;
    // One receiver may be registered many times, and each registration takes up a place.
    for (int i = 0; i < platform::WindowTable::kCapacity; ++i)
        ASSERT_NE(table.Register(&r), platform::kNoWindow);
    EXPECT_EQ(table.Register(&r), platform::kNoWindow);
}
