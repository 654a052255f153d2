// The GPS worker thread: one read, one thread message, one diagnostic tick and
// one auto-detect attempt per iteration, then the reply to whoever registered.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>

#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "gps/ReceiverRecorder.h"
#include "platform/StartTrace.h"

namespace {

// With nothing to read and nothing running, only a message can change what the
// loop does, and a post wakes it at once: the wait is as long as can be, so a
// program at rest does not wake at all.
constexpr std::chrono::hours kIdleWait{1};

constexpr int kDiagnosticIterations = 40;
// A read's wait on a silent line: the port's own time-out, or, while a
// message wakes the wait anyway, long enough that a receiver's once-a-second
// burst ends it first. A line that goes away ends it at once.
constexpr int kShortReadMs = 100;
constexpr int kLongReadMs = 1500;
constexpr int kIdle = 0;  // countdown and auto-detect step when nothing runs
// A read that took this long slept until the line spoke: its bytes arrived
// then. A read of bytes already waiting returns within microseconds.
constexpr std::chrono::microseconds kWaitedForBytes{500};

bool Searching(int autoDetectStep)
{
    return autoDetectStep == 1 || autoDetectStep == 3;
}

}  // namespace

struct CGpsInterface::WorkerState {
    bool running = true;
    bool reading = false;
    bool paused = true;
    platform::WindowHandle owner = platform::kNoWindow;
    platform::WindowHandle replyWindow = platform::kNoWindow;
    unsigned pendingEvent = 0;  // 0 = no reply pending
    platform::WParam pendingCode = 0;
    int diagCountdown = kIdle;
    bool diagRunning = false;
    int autoDetectStep = kIdle;
    // The configured port should be open (TM_OPEN_PORT or TM_REOPEN_PORT,
    // until TM_CLOSE_PORT): while it is not (it failed its test, it is not
    // there yet, it went away) and no search runs, it is tried again at
    // reopenAt, once a second, as a receiver may bond or enumerate late.
    bool wantOpen = false;
    std::chrono::steady_clock::time_point reopenAt;
    // The last open's answer was WM_GPS_FAIL: the first open that works is
    // answered with WM_GPS_FOUND.
    bool notFound = false;
};

void CGpsInterface::TakeBytes(const char* bytes, int count, bool paused)
{
    // In the pieces a read gives, so the diagnostic log shows them as read.
    for (int at = 0; at < count; at += kReadChunk) {
        char piece[kReadChunk + 1] = {};
        const int n = std::min(kReadChunk, count - at);
        std::memcpy(piece, bytes + at, static_cast<std::size_t>(n));
        if (CReceiverRecorder* recorder = m_recorder.load(std::memory_order_acquire))
            recorder->Take(piece, static_cast<std::size_t>(n));
        DiagLogChunk(piece);
        ProcessChunk(piece, n, paused);
    }
}

void CGpsInterface::ReadStep(bool paused)
{
    if (!m_link.IsOpen())
        return;
    if (const CGpsLink::TestRead test = m_link.TakeTestRead(); test.count > 0) {
        // The port test's bytes came first; the line holds what followed them.
        // They count as one read that ended with the test.
        m_chunkAt = test.endedAt;
        TakeBytes(test.bytes, test.count, paused);
    }
    char chunk[kReadChunk + 1] = {};
    bool bytesDue = false;
    // A full chunk may have left more of the last read in the port's buffer:
    // that is read at once, not after a nap, or an epoch already in hand
    // would wait a whole period for each close before it.
    if (m_readWaitMs == kLongReadMs && m_wakeFd >= 0 && !m_chunkFull) {
        // Events held from the last read go out by their deadline, nap or not.
        const auto now = std::chrono::steady_clock::now();
        const int napMs = m_pacer.HeldWaitMs(m_epochEnd.Learned() ? m_pacer.NapMs(now) : 0, now);
        if (napMs > 0) {
            // Only a message ends the nap early; the line is left alone. A nap
            // that ran its course ends when the epoch is due, so the line is
            // read before it is waited on.
            pollfd wake{m_wakeFd, POLLIN, 0};
            bytesDue = ::poll(&wake, 1, napMs) == 0;
        }
    }
    // Held events must not wait on a line that has gone quiet.
    const int waitMs = m_pacer.HeldWaitMs(m_readWaitMs, std::chrono::steady_clock::now());
    const auto readFrom = std::chrono::steady_clock::now();
    const int count = m_link.Read(chunk, kReadChunk, m_wakeFd, waitMs, bytesDue);
    m_chunkAt = std::chrono::steady_clock::now();
    m_chunkFull = count == kReadChunk;
    if (m_chunkAt - readFrom >= kWaitedForBytes)
        m_waitEndedAt = m_chunkAt;
    if (count > 0) {
        m_chunkClosed = false;
        TakeBytes(chunk, count, paused);
        // The rest of a read that waited comes from the port's buffer at once.
        if (m_chunkClosed)
            m_pacer.NoteClose(m_chunkAt, m_chunkAt - m_waitEndedAt < kWaitedForBytes);
    }
    // Until the epoch's last sentence is known, a read's events go out at
    // its end, as the burst that it most likely is.
    if (!m_epochEnd.Learned() || count < 0 || m_pacer.HoldExpired(m_chunkAt))
        FlushHeld();
}

int CGpsInterface::RunWorker(platform::MessageQueue& queue)
{
    WorkerState state;
    m_wakeFd = queue.WakeFd();
    SetEpochHolding(true);
    while (state.running) {
        // A port that can wait on the line and the messages at once sleeps
        // until either speaks; only a diagnostic run, which counts passes, and
        // a search keep to the short read.
        const bool counting = state.diagRunning || Searching(state.autoDetectStep);
        m_readWaitMs = counting || m_wakeFd < 0 ? kShortReadMs : kLongReadMs;
        if (state.reading)
            ReadStep(state.paused);
        if (state.reading && m_link.IsLost()) {
            // Holding a device that is gone would keep its node busy, and a
            // replugged receiver could not be opened under the same name.
            ClosePort();
            state.reading = false;
            state.wantOpen = true;
            state.reopenAt = m_link.ReopenAt(std::chrono::steady_clock::now());
        }
        platform::Message message;
        if (queue.PeekRemove(kFirstThreadMessage, kLastThreadMessage, message))
            TakeThreadMessage(message, state);
        ReopenLostPort(state);
        CountDiagnostic(state);
        StepAutoDetect(state);
        DeliverReply(state);
        if (state.running)
            Rest(queue, state);
    }
    // A run cut short by the end of the program still leaves its log.
    if (state.diagRunning)
        DiagFinish();
    SetEpochHolding(false);
    m_wakeFd = -1;
    m_readWaitMs = kShortReadMs;
    return 1;
}

void CGpsInterface::TakeThreadMessage(const platform::Message& message, WorkerState& state)
{
    switch (message.id) {
    case TM_QUIT:
        ClosePort();
        state.running = false;
        state.wantOpen = false;
        break;
    case TM_CLOSE_PORT:
        ClosePort();
        state.reading = false;
        state.wantOpen = false;
        break;
    case TM_OPEN_PORT:
        platform::TraceMark("worker: opening the port");
        state.owner = message.wParam;
        state.reading = OpenPort(state.owner);
        platform::TraceMark(state.reading ? "worker: port passed its test" : "worker: port failed its test");
        state.wantOpen = true;
        state.notFound = !state.reading;
        state.reopenAt = m_link.ReopenAt(std::chrono::steady_clock::now());
        state.pendingEvent = state.reading ? WM_GPS_FOUND : WM_GPS_FAIL;
        state.pendingCode = 0;
        break;
    case TM_DIAG_START:
        DiagStart(message.wParam);
        state.diagRunning = m_pDiagFile != nullptr;
        state.diagCountdown = 0;
        break;
    case TM_REOPEN_PORT:
        ClosePort();
        state.reading = OpenPort(state.owner);
        state.wantOpen = true;
        state.notFound = state.notFound && !state.reading;
        state.reopenAt = m_link.ReopenAt(std::chrono::steady_clock::now());
        break;
    case TM_PAUSE:
        if (!state.paused) {
            state.paused = true;
            m_pacer.ForgetPaused();
            Post(state.owner, WM_GPS_PAUSED, message.wParam);
        }
        break;
    case TM_RESUME:
        platform::TraceMark("worker: resumed");
        if (state.paused)
            ResumeEvents();
        state.paused = false;
        break;
    case TM_AUTODETECT:
        state.autoDetectStep = 1;
        break;
    case TM_REGISTER:
        state.replyWindow = message.wParam;
        SetRmcWindow(message.wParam);
        if (message.lParam != 0)
            state.autoDetectStep = 1;
        break;
    default:  // 1030 and any other number of the range: taken and ignored
        break;
    }
}

void CGpsInterface::CountDiagnostic(WorkerState& state)
{
    if (!state.diagRunning)
        return;
    if (++state.diagCountdown > kDiagnosticIterations) {
        DiagFinish();
        state.diagRunning = false;
        state.diagCountdown = kIdle;
    }
}

void CGpsInterface::StepAutoDetect(WorkerState& state)
{
    if (state.autoDetectStep != 1 && state.autoDetectStep != 3)
        return;
    const bool found = AutoDetectStep(state.autoDetectStep);
    // An attempt opens and closes ports, so whether to read follows the port.
    state.reading = IsPortOpen();
    if (state.autoDetectStep >= 0)
        return;
    // Whatever the outcome, a failed configured port is tried again a
    // second from now.
    state.reopenAt = m_link.ReopenAt(std::chrono::steady_clock::now());
    if (found) {
        state.notFound = false;
        state.pendingEvent = WM_GPS_FOUND;
        state.pendingCode = 1;
    } else {
        state.pendingEvent = WM_GPS_FAIL;
        state.pendingCode = static_cast<platform::WParam>(-state.autoDetectStep);
    }
}

// One attempt a second, in the same way as the first open; the test read of
// the attempt shows whether data flows (again). A search, while it runs,
// decides which port is open.
void CGpsInterface::ReopenLostPort(WorkerState& state)
{
    if (!state.wantOpen || state.reading || Searching(state.autoDetectStep) ||
        std::chrono::steady_clock::now() < state.reopenAt)
        return;
    state.reading = OpenPort(state.owner);
    state.reopenAt = m_link.ReopenAt(std::chrono::steady_clock::now());
    if (state.reading && state.notFound) {
        // Replaces the failure if that still waits for a window.
        state.notFound = false;
        state.pendingEvent = WM_GPS_FOUND;
        state.pendingCode = 0;
    }
}

void CGpsInterface::DeliverReply(WorkerState& state)
{
    if (state.pendingEvent == 0 || state.replyWindow == platform::kNoWindow)
        return;
    Post(state.replyWindow, state.pendingEvent, state.pendingCode);
    state.pendingEvent = 0;
    state.pendingCode = 0;
}

// The loop never spins: an open port's read has already paced the iteration,
// a diagnostic run or a search runs its iterations back to back (each is
// bounded), and otherwise the thread sleeps until the next message.
void CGpsInterface::Rest(platform::MessageQueue& queue, const WorkerState& state)
{
    // Numbers outside 1029..1038 are never taken; left in the queue they would
    // keep every wait returning at once.
    platform::Message stray;
    while (queue.PeekRemove(0, kFirstThreadMessage - 1, stray) ||
           queue.PeekRemove(kLastThreadMessage + 1, UINT_MAX, stray)) {
    }
    if (state.reading || state.diagRunning || Searching(state.autoDetectStep))
        return;
    if (state.wantOpen) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(state.reopenAt - std::chrono::steady_clock::now());
        if (left.count() > 0)
            queue.WaitForMessage(left);
        return;
    }
    queue.WaitForMessage(kIdleWait);
}
