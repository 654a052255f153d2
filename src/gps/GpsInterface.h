// The one GPS interface the program sees. It owns the pieces, each with a
// job of its own: the serial link to the receiver (GpsLink.h), the line
// framer (LineFramer.h), the sentence parser (GpsParser.h), the store every
// screen reads (GpsStore.h) and the pacing of epochs with their held events
// (EpochPacer.h); itself it runs the worker thread, turns the parser's news
// into window events and keeps the diagnostic log. Only the GPS worker
// thread writes; the accessors hand out whole values to any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "gps/EpochEnd.h"
#include "gps/EpochPacer.h"
#include "gps/GpsLink.h"
#include "gps/GpsParser.h"
#include "gps/GpsStore.h"
#include "gps/LineFramer.h"
#include "platform/MessageQueue.h"
#include "platform/SerialPort.h"
#include "platform/WindowHandles.h"

class CSettings;
class CReceiverRecorder;
namespace platform {
class Registry;
class Clock;
}  // namespace platform

class CGpsInterface : private CSentenceSink, private CGpsLink::Owner {
public:
    CGpsInterface(platform::SerialPortOpener& ports, CSettings& settings,
                  platform::WindowTable& windows);
    CGpsInterface(const CGpsInterface&) = delete;
    CGpsInterface& operator=(const CGpsInterface&) = delete;

    // Where the diagnostic log goes and what its header reads.
    void SetDiagnostics(platform::Registry* registry, const platform::Clock* clock,
                        std::string logPath);

    // Serial link, worker thread only.
    bool TryPort(int portNumber, int baud);
    bool OpenPort(platform::WindowHandle window);
    void ClosePort();
    void SetRmcWindow(platform::WindowHandle window);
    // Receiver of the sentence events when a log is fed without a port.
    void SetUpdateWindow(platform::WindowHandle window) { m_hUpdateWnd = window; }
    bool AutoDetectStep(int& step);
    // Whether a search can start from this rate (it is in the search's list).
    static bool IsAutoDetectBaud(int baud);
    bool IsPortOpen() const { return m_link.IsOpen(); }
    // Set when a read of the open port failed: the device went away (pulled
    // out, hung up, closed by the far end). Cleared by the next open.
    bool IsPortLost() const { return m_link.IsLost(); }
    // Where every byte read from the port is kept as well; null for none.
    void SetRecorder(CReceiverRecorder* recorder) { m_recorder.store(recorder, std::memory_order_release); }
    // The worker's pause between attempts to open a lost or missing port again.
    void SetReopenInterval(std::chrono::milliseconds interval) { m_link.SetReopenInterval(interval); }
    // How long the port test waits on the clock for a good sentence (a
    // scripted line answers at once, so its tests need not wait the whole time).
    void SetTestReadLimit(std::chrono::milliseconds limit) { m_link.SetTestReadLimit(limit); }
    // At most this many bytes are read by the port test.
    static constexpr int kTestBytes = CGpsLink::kTestBytes;

    // The worker thread's body: runs until TM_QUIT, returns 1.
    int RunWorker(platform::MessageQueue& queue);

    // Line assembly and parsing, worker thread only.
    void ReadStep(bool paused);
    // While on, the update window's events of an epoch that the calling
    // thread reads are held until the epoch's last sentence and then posted
    // together, followed by WM_GPS_EPOCH_END. The worker turns it on for
    // itself; any other caller of ProcessChunk gets each event as its
    // sentence is parsed.
    void SetEpochHolding(bool on);
    // The events go out again (TM_RESUME): those of the epoch read while
    // they were paused, if it is still the one in hand, go out at once, when
    // the calling thread holds events.
    void ResumeEvents();
    const CEpochEnd& EpochEnd() const { return m_epochEnd; }
    // Feeds bytes as if one read had returned them (also used by ReadStep).
    void ProcessChunk(const char* chunk, int length, bool paused);
    void ParseSentence(const char* line, bool paused);
    // The line framer, for a look at its carry-over text.
    const CLineFramer& Framer() const { return m_framer; }

    // Diagnostic log, worker thread only.
    void DiagStart(platform::WindowHandle window);
    void DiagLogChunk(const char* text);
    void DiagFinish();

    // Accessors, any thread. Text destinations hold at least the stated sizes.
    void GetTimeText(char* dest) const;  // 9
    void GetDateText(char* dest) const;  // 9
    void GetLatText(char* dest) const;  // 12
    void GetLonText(char* dest) const;  // 13
    double GetUtcTime() const;
    double GetSpeedMps() const;
    double GetCourse() const;
    double GetAltitude() const;
    bool IsFixValid() const;
    // The fix that WM_GPS_RMC or WM_GPS_GGA carries in its wParam; 0 stands
    // for the store as it is now. False when so many sentences came since
    // that the fix is no longer kept (dest is then left alone).
    bool GetFix(platform::WParam sequence, FixSnapshot& dest) const;
    // The twelve satellites of the signal bars: with GPS alone the first
    // twelve slots, with every system the twelve strongest in table order.
    bool GetSatellites(SatInfo* dest) const;  // kShownSats slots
    // The satellites of the sky plot: the first twelve slots with GPS alone,
    // every satellite of the table with every system. Returns how many.
    int GetSatelliteTable(SatInfo* dest) const;  // kSatSlots slots
    bool GetLinkState(int& inView) const;
    std::uint32_t GetInterfaceStatus() const;
    int GetBadMessages() const;
    int GetBadChecksums() const;

private:
    // Checks, names and parses one line; its fields are cut apart in place.
    void ParseLine(char* line, bool paused);
    // The parser's news: events for the windows.
    void RmcSeen() override;
    void SentenceStored(unsigned event, platform::WParam fix) override;
    void StoredWhilePaused(unsigned event, platform::WParam fix) override;
    // The link lets its port go: the epoch read so far goes out.
    void LinkClosing() override;
    void Post(platform::WindowHandle window, unsigned event, platform::WParam wParam = 0);
    // Held events go out now, when this thread holds them.
    void FlushHeld();
    void Deliver(platform::WindowHandle window, const platform::Message* batch, int count);
    // Records, logs and parses bytes as they came from the port.
    void TakeBytes(const char* bytes, int count, bool paused);
    bool HoldsHere() const { return m_holdingThread.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

    // The worker loop's locals and the steps of one iteration.
    struct WorkerState;
    void TakeThreadMessage(const platform::Message& message, WorkerState& state);
    void CountDiagnostic(WorkerState& state);
    void StepAutoDetect(WorkerState& state);
    void DeliverReply(WorkerState& state);
    void ReopenLostPort(WorkerState& state);
    void Rest(platform::MessageQueue& queue, const WorkerState& state);

    CSettings& m_settings;
    platform::WindowTable& m_windows;

    // The worker's message queue's wake descriptor and the wait of its reads.
    int m_wakeFd = -1;
    int m_readWaitMs = 100;
    std::atomic<CReceiverRecorder*> m_recorder{nullptr};
    platform::WindowHandle m_hUpdateWnd = platform::kNoWindow;
    platform::WindowHandle m_hRmcWnd = platform::kNoWindow;
    platform::WindowHandle m_hDiagWnd = platform::kNoWindow;

    CGpsStore m_store;
    CGpsParser m_parser{m_store, *this};
    CGpsLink m_link;

    // The running log's text, written out whole when the run ends so a power
    // cut leaves the last complete log; null when no run is active.
    std::unique_ptr<std::string> m_pDiagFile;
    platform::Registry* m_diagRegistry = nullptr;
    const platform::Clock* m_diagClock = nullptr;
    std::string m_diagPath;

    // Parser working state (worker thread only).
    std::atomic<std::thread::id> m_holdingThread{};
    CEpochEnd m_epochEnd;
    CEpochPacer m_pacer;
    CLineFramer m_framer;
    std::chrono::steady_clock::time_point m_chunkAt;
    // When the epochs' last sentence has come at a steady pace, the worker
    // sleeps from one to just after the next and reads the epoch whole; the
    // bytes wait in the driver. A close read after a nap came at an unknown
    // moment, so the pace is kept by closes whose arrival the read waited
    // for: every few epochs the nap ends a little before the close instead.
    bool m_chunkClosed = false;
    bool m_chunkFull = false;  // the last read filled its chunk: the port may hold more
    std::chrono::steady_clock::time_point m_waitEndedAt;  // a read that waited for its bytes
};
