// One point of a ".trk" file as a line of text, and the reader of such lines.
// Numbers are written and read with to_chars and from_chars, not printf and
// scanf, so that a desktop's decimal comma (the windowing toolkit adopts the
// user's locale) cannot change the file. The track file, the drive journal and
// the GPX converter share these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/TrakStore.h"

// A typical line is about 75 characters.
inline constexpr std::size_t kTrakLineBytes = 96;

// printf's "%<width>.<precision>f", independent of the locale.
void AppendFixed(std::string& out, double value, int precision, int width = 0);

// "%11.4f %s %f %f %f %f %f\n": time, date, latitude, longitude, speed,
// course, altitude. A missing date is written as "-" so that the line keeps
// its seven tokens.
void AppendTrakLine(std::string& out, const TrakPoint& point);

bool IsTrakBlank(char c);

// Whitespace-separated tokens; CR is whitespace, so CR LF and LF lines read
// alike.
class TrakTokenReader {
public:
    explicit TrakTokenReader(std::string_view text) : m_rest(text) {}

    bool Next(std::string_view& token);
    // The whole token must be the number; "0.83x" is unreadable, not 0.83.
    bool NextNumber(double& out);
    // An over-long text is cut to fit dest.
    bool NextText(char* dest, std::size_t capacity);
    bool AtEnd() const;

private:
    std::string_view m_rest;
};

// All seven fields, or false.
bool ReadTrakPoint(TrakTokenReader& reader, TrakPoint& point);

// Every point of a ".trk" text in file order (newest first), however many;
// reading stops at the first unreadable point, as Load does.
void ReadTrakPoints(std::string_view text, std::vector<TrakPoint>& out);
