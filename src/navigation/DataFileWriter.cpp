/*
 * Builds the whole text in memory; one flag remembers whether the open line holds a number, so
 * that Number knows when to put a blank first and Line when to close an unfinished line.
 */
#include "navigation/DataFileWriter.h"

#include <charconv>

void CDataFileWriter::Number(double value)
{
    // The largest double printed with six decimals takes 316 characters.
    char buffer[340];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (m_lineStarted)
        m_text += ' ';
    if (error == std::errc())
        m_text.append(buffer, end);
    m_lineStarted = true;
}

void CDataFileWriter::EndLine()
{
    m_text += '\n';
    m_lineStarted = false;
}

void CDataFileWriter::Line(std::string_view text)
{
    if (m_lineStarted)
        EndLine();
    m_text.append(text);
    EndLine();
}
