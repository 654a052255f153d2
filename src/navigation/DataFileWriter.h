// Writes the waypoint and route files: numbers as "%f" would print them in the
// C locale (whatever locale the windows run in) and texts one per line.
#pragma once

#include <string>
#include <string_view>

class CDataFileWriter {
public:
    // Appends the number with six decimals, after a blank when the line has one already.
    void Number(double value);
    // Ends the current line.
    void EndLine();
    // Appends the text as a line of its own.
    void Line(std::string_view text);

    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    bool m_lineStarted = false;
};
