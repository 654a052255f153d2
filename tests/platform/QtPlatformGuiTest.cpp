/*
 * Checks the Qt side of the platform layer: what a surface paints, how posted messages reach a
 * QObject and how file filters are translated. The receiver tests post through a WindowTable, from
 * the test's thread or another, and then turn the Qt event loop until a collecting object has seen
 * the messages. Their wParam values number the messages, so order and loss can be read from what
 * was collected. Each such loop has a time limit, so a lost message ends in a failed check instead
 * of a hang.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/qt/QtSurface.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/QtWindowReceiver.h"
#include "support/QtApp.h"

using platform::Point;
using platform::Rect;

namespace {

// Rebuilds a Colour from Qt's channels, so that comparisons do not depend on how the two types
// order their bytes.
Colour PixelAt(const platform::QtSurface& s, int x, int y)
{
    const QRgb p = s.Image().pixel(x, y);
    return Rgb(qRed(p), qGreen(p), qBlue(p));
}

// Records posted messages in order of arrival and leaves all other events to QObject.
class Collector : public QObject {
public:
    std::vector<platform::Message> got;
    bool event(QEvent* e) override
    {
        if (e->type() != platform::PostedMessageEvent::EventType())
            return QObject::event(e);
        // The cast relies on the type check above; returning true tells Qt that the event was
        // handled.
        got.push_back(static_cast<platform::PostedMessageEvent*>(e)->message());
        return true;
    }
};

}  // namespace

TEST(QtSurface, ShapesCoverTheDevicesPixels)
{
    testsupport::QtApp();
    platform::QtSurface s(240, 180);
    s.FillRect({0, 0, 240, 180}, Rgb(0, 0, 0));
    s.FillRect({10, 10, 20, 20}, Rgb(255, 0, 0));
    EXPECT_EQ(PixelAt(s, 10, 10), Rgb(255, 0, 0));
    EXPECT_EQ(PixelAt(s, 19, 19), Rgb(255, 0, 0));
    EXPECT_EQ(PixelAt(s, 20, 20), Rgb(0, 0, 0)) << "right and bottom are exclusive";

    s.SetPen({platform::PenStyle::Solid, 1, Rgb(0, 255, 0)});
    s.SetNullBrush();
    s.Rectangle({4, 38, 26, 142});
    EXPECT_EQ(PixelAt(s, 4, 38), Rgb(0, 255, 0));
    // The outline follows the same exclusive rule: for a right of 26 and a bottom of 142 the last
    // pixel drawn is (25, 141).
    EXPECT_EQ(PixelAt(s, 25, 141), Rgb(0, 255, 0));
    EXPECT_EQ(PixelAt(s, 26, 142), Rgb(0, 0, 0));
    EXPECT_EQ(PixelAt(s, 15, 90), Rgb(0, 0, 0)) << "a null brush leaves the inside";

    s.SetPixel({100, 100}, Rgb(1, 2, 3));
    EXPECT_EQ(PixelAt(s, 100, 100), Rgb(1, 2, 3));
    s.SetPixel({-1, 500}, Rgb(1, 2, 3));  // outside: ignored, no crash
    // Column 240 is the first one outside a surface 240 wide; (239, 179) is the last valid pixel.
    s.SetPixel({240, 0}, Rgb(1, 2, 3));
    s.SetPixel({239, 179}, Rgb(4, 5, 6));
    EXPECT_EQ(PixelAt(s, 239, 179), Rgb(4, 5, 6));
    s.FillRect({99, 99, 102, 102}, Rgb(7, 8, 9));
    EXPECT_EQ(PixelAt(s, 100, 100), Rgb(7, 8, 9)) << "the painter draws over a set pixel";
}

TEST(QtSurface, TextLandsInItsRectangleInTheTextColour)
{
    testsupport::QtApp();
    platform::QtSurface s(240, 100);
    s.FillRect({0, 0, 240, 100}, Rgb(0, 0, 0));
    s.SetTextColour(Rgb(0, 255, 255));
    s.SetBackgroundOpaque(false);
    s.SelectFont(platform::FontId::Large);
    s.DrawText("88", {100, 20, 140, 60}, platform::kTextCenter | platform::kTextVCenter | platform::kTextSingleLine);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 240; ++x) {
            // Counts only pixels of exactly the text colour; blended ones at the glyph edges are
            // not seen by either counter.
            if (PixelAt(s, x, y) != Rgb(0, 255, 255))
                continue;
            // The text's rectangle widened by 5 pixels on each side: 100 to 140 becomes 95 to 144,
            // and 20 to 60 becomes 15 to 64.
            const bool in = x >= 95 && x < 145 && y >= 15 && y < 65;
            (in ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST(QtWindowReceiver, EventsFromAnotherThreadArriveInOrderOnTheLoop)
{
    testsupport::QtApp();
    platform::WindowTable table;
    Collector target;
    platform::WindowHandle handle;
    {
        // Lives in an inner scope so that its destruction can be observed: the handle must refuse
        // posts afterwards.
        platform::QtWindowReceiver receiver(&target, table);
        handle = receiver.Handle();
        ASSERT_NE(handle, platform::kNoWindow);
        std::thread worker([&] {
            // Ids cycle through 1025 to 1028 while wParam counts up, so the order must hold across
            // different ids.
            for (unsigned i = 0; i < 50; ++i)
                table.Post(handle, 1025 + (i % 4), i);
        });
        // All 50 posts are finished before the loop turns, so they have to be kept until then.
        worker.join();
        QElapsedTimer timer;
        timer.start();
        while (target.got.size() < 50 && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_EQ(target.got.size(), 50u);
        for (unsigned i = 0; i < 50; ++i)
            EXPECT_EQ(target.got[i].wParam, i);
    }
    EXPECT_FALSE(table.Post(handle, 1025)) << "the window is gone";
}

// A delivery of several events wakes the loop once; a handler that opens a
// loop of its own (a modal window) still gets what is delivered after it,
// and the rest of its own delivery, in order.
TEST(QtWindowReceiver, ADeliveryOfSeveralEventsReachesANestedLoopInOrder)
{
    testsupport::QtApp();
    platform::WindowTable table;
    struct Nesting : Collector {
        bool nestedEnded = false;
        bool event(QEvent* e) override
        {
            const bool ours = e->type() == platform::PostedMessageEvent::EventType();
            const bool result = Collector::event(e);
            // The size is 1 only for the first message, since the base class has just stored it;
            // later messages, which arrive while this call is still running, open no further loop.
            if (ours && got.size() == 1) {
                QEventLoop loop;
                // Ends the nested loop if the messages fail to come; nestedEnded then stays false.
                QTimer::singleShot(5000, &loop, &QEventLoop::quit);
                QTimer poll;
                // Polls the count rather than quitting from the handler: messages 1 to 5 are
                // expected inside this loop, and at six collected it ends.
                QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                    if (got.size() >= 6)
                        loop.quit();
                });
                poll.start(5);
                loop.exec();
                nestedEnded = got.size() >= 6;
            }
            return result;
        }
    } target;
    platform::QtWindowReceiver receiver(&target, table);
    const platform::Message first[3] = {{1025, 0, 0}, {1026, 1, 0}, {1027, 2, 0}};
    const platform::Message second[3] = {{1025, 3, 0}, {1026, 4, 0}, {1042, 5, 0}};
    ASSERT_TRUE(table.PostMany(receiver.Handle(), first, 3));
    std::thread later([&] {
        // The pause is meant to let the nested loop start first, so that the second delivery has
        // to wake that loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        table.PostMany(receiver.Handle(), second, 3);
    });
    QElapsedTimer timer;
    timer.start();
    while (target.got.size() < 6 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    later.join();
    EXPECT_TRUE(target.nestedEnded) << "the nested loop never saw the later delivery";
    ASSERT_EQ(target.got.size(), 6u);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(target.got[i].wParam, i);
}

TEST(QtWindowReceiver, AFullRingDropsTheNewestAndCountsThem)
{
    testsupport::QtApp();
    platform::WindowTable table;
    Collector target;
    platform::QtWindowReceiver receiver(&target, table);
    // No events are processed between these posts, so the ring fills up and the last 44 find no
    // room.
    const int posted = platform::QtWindowReceiver::kCapacity + 44;
    for (int i = 0; i < posted; ++i)
        table.Post(receiver.Handle(), 1025, static_cast<platform::WParam>(i));
    EXPECT_EQ(receiver.Dropped(), 44);
    QElapsedTimer timer;
    timer.start();
    while (target.got.size() < platform::QtWindowReceiver::kCapacity && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(target.got.size(), static_cast<std::size_t>(platform::QtWindowReceiver::kCapacity));
    // The newest kept message is number kCapacity - 1, which shows that overflow did not overwrite
    // older entries.
    EXPECT_EQ(target.got.back().wParam, static_cast<platform::WParam>(platform::QtWindowReceiver::kCapacity - 1))
        << "what was queued keeps its order";
}

TEST(QtUi, DeviceFiltersBecomeQtFilters)
{
    // The device form alternates captions and patterns, separated by bars. The result keeps the
    // captions, whose parentheses already carry the pattern, and joins them with two semicolons.
    EXPECT_EQ(platform::QtFilterFromDeviceFilter("Alarms (*.alm)|*.alm||"), "Alarms (*.alm)");
    EXPECT_EQ(platform::QtFilterFromDeviceFilter("Trak (*.trk)|*.trk|All (*.*)|*.*||"), "Trak (*.trk);;All (*.*)");
    EXPECT_EQ(platform::QtFilterFromDeviceFilter(""), "");
}
