// The serial link to the receiver: opening a port and testing it with a
// read that must find one good sentence, the search over ports and baud
// rates, the reads of the open port and the pause before a port that failed
// or went away is tried again. Worker thread only, except Status().
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/SerialPort.h"

class CSettings;

class CGpsLink {
public:
    // Told before a port is let go, whoever lets it go: what was read from it
    // is still to be handed on.
    class Owner {
    public:
        virtual void LinkClosing() = 0;

    protected:
        ~Owner() = default;
    };

    CGpsLink(platform::SerialPortOpener& ports, CSettings& settings, Owner& owner)
        : m_ports(ports), m_settings(settings), m_owner(owner)
    {
    }
    CGpsLink(const CGpsLink&) = delete;
    CGpsLink& operator=(const CGpsLink&) = delete;

    // At most this many bytes are read by the port test.
    static constexpr int kTestBytes = 400;

    bool TryPort(int portNumber, int baud);
    // The configured port at the configured rate; closed again if it fails.
    bool Open();
    void Close();
    bool AutoDetectStep(int& step);
    // Whether a search can start from this rate (it is in the search's list).
    static bool IsAutoDetectBaud(int baud);
    bool IsOpen() const { return m_port != nullptr; }
    // Set when a read of the open port failed; cleared by the next open.
    bool IsLost() const { return m_portLost; }

    // One read of the open port; a failed one marks the port lost.
    int Read(char* dest, int capacity, int wakeFd, int waitMs, bool bytesDue);
    // The bytes of a port test that passed, not yet handed on, and when the
    // test ended; taken once (count 0 when there are none).
    struct TestRead {
        const char* bytes = nullptr;
        int count = 0;
        std::chrono::steady_clock::time_point endedAt;
    };
    TestRead TakeTestRead();

    // The pause between attempts to open a lost or missing port again.
    void SetReopenInterval(std::chrono::milliseconds interval) { m_reopenInterval = interval; }
    std::chrono::steady_clock::time_point ReopenAt(std::chrono::steady_clock::time_point now) const
    {
        return now + m_reopenInterval;
    }
    // How long the port test waits on the clock for a good sentence.
    void SetTestReadLimit(std::chrono::milliseconds limit) { m_testReadLimit = limit; }

    // The stages the last port test passed; any thread.
    std::uint32_t Status() const { return m_interfaceStatus.load(); }

private:
    platform::SerialPortOpener& m_ports;
    CSettings& m_settings;
    Owner& m_owner;

    std::unique_ptr<platform::SerialPort> m_port;
    platform::LineSettings m_portSettings;
    bool m_portLost = false;
    std::chrono::milliseconds m_reopenInterval{1000};
    // A line that never completes a good sentence is given up after this long.
    std::chrono::milliseconds m_testReadLimit{1500};
    // The bytes of a port test that passed, not yet parsed and recorded.
    char m_testBytes[kTestBytes + 1] = {};
    int m_testCount = 0;
    std::chrono::steady_clock::time_point m_testEndedAt;
    // Written by the worker, read by the GPS Setup dialog's lamp at any time.
    std::atomic<std::uint32_t> m_interfaceStatus{0xFFFFFFFFu};

    // The search over ports and baud rates; it survives between searches.
    struct AutoDetectState {
        int baudIndex = 0;
        int portUnderTest = 1;
        int tries = 0;
        int passes = 0;
        int startBaud = 0;
    };
    AutoDetectState m_autoDetect;
};
