// Reads the waypoint and route files: whitespace-separated numbers taken as
// 32-bit floats, and texts that fill whole lines. The text comes whole from a
// bounded read, so nothing here can run past it; LF and CR LF line ends alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class CDataFileReader {
public:
    enum class Result { Read, End, Bad };

    // cut: the text is the first part of a longer file, so running out of it
    // inside an item is not the end of the file.
    explicit CDataFileReader(std::string_view text, bool cut = false);

    // Reads the file of path whole (within a bound no file of ours comes near);
    // empty when it cannot be opened.
    static std::optional<std::string> ReadFile(const std::string& path, bool& cut);

    // Skips white space, line ends included, then reads one number. End when
    // only white space is left; Bad when the token is not wholly a finite number.
    Result ReadNumber(double& out);

    // The rest of the current line must be blank; the next line starts after it.
    bool EndOfLine();

    // The next line, as it stands, without its line end. False at the end of
    // the text.
    bool ReadLine(std::string_view& out);

    // True when the text was cut and the reader has reached the cut: what is
    // missing is unknown, so the caller must not treat it as an end.
    bool AtCut() const { return m_cut && m_pos >= m_text.size(); }

private:
    void SkipSpace(bool lineEnds);

    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_cut = false;
};
