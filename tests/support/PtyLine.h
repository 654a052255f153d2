// A serial line for tests: a pseudo-terminal whose slave path the program
// opens as its port while the test plays the receiver on the master. The
// test keeps a descriptor of its own on the slave to read back the line
// settings the program chose.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/posix/PseudoTerminal.h"

namespace testsupport {

class PtyLine {
public:
    PtyLine();
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    bool IsOpen() const { return m_pty && m_pty->IsOpen() && m_probe >= 0; }
    const std::string& SlavePath() const { return m_path; }
    int SlaveFd() const { return m_probe; }

    // Bytes the receiver sends to the program.
    bool Send(std::string_view bytes);
    // What the program wrote: waits up to `wait` for the first byte, then
    // collects until the line has been quiet for 50 ms.
    std::string Receive(std::chrono::milliseconds wait);

    // The line's output speed as a number (38400); -1 for a rate without a
    // standard constant.
    int SlaveBaud() const;
    bool SlaveExclusive() const;

    // The receiver goes away: the program's side sees a hang-up.
    void HangUp();

private:
    std::unique_ptr<platform::PseudoTerminal> m_pty;
    std::string m_path;
    int m_probe = -1;
};

}  // namespace testsupport
