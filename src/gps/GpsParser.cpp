// The NMEA line assembler and the sentence parser: bytes from the port become
// lines at CR LF, lines become values in the store and events for the windows.
#include <algorithm>
#include <cstring>

#include "gps/FieldScan.h"
#include "gps/GpsInterface.h"
#include "gps/GpsMessages.h"
#include "gps/NmeaChecksum.h"

namespace {

// The working copy keeps its last byte for the terminator. A longer line is
// cut here: its sentence still parses when its "*" lies inside the copy.
constexpr int kLineChars = kWorkingCopyBytes - 1;

// Set once more than kCarryBytes characters arrived without a CR LF. That
// line can only end beyond the limit, so its CR LF discards the carry-over
// text; until then the carry holds its first characters and the newest one,
// which may be the CR of that pair.
bool g_carryOverflowed = false;

// Index of the CR of the first CR LF in text[from, size), or -1.
int FindLineEnd(const char* text, int from, int size)
{
    while (from + 1 < size) {
        const void* cr = std::memchr(text + from, '\r', static_cast<std::size_t>(size - from - 1));
        if (cr == nullptr)
            return -1;
        const int at = static_cast<int>(static_cast<const char*>(cr) - text);
        if (text[at + 1] == '\n')
            return at;
        from = at + 1;
    }
    return -1;
}

// Appends what still fits of text to the line being built in dest.
int AppendLine(char* dest, int used, const char* text, int length)
{
    const int take = std::min(length, kLineChars - used);
    if (take <= 0)
        return used;
    std::memcpy(dest + used, text, static_cast<std::size_t>(take));
    return used + take;
}

// No CR LF came: the text waits for the next chunk, and whatever the line
// gains beyond the carry's room is dropped.
void KeepText(const char* chunk, int size, int carried, bool overflowed)
{
    if (!overflowed && carried + size <= kCarryBytes) {
        std::memcpy(g_lineCarry + carried, chunk, static_cast<std::size_t>(size));
        g_lineCarry[carried + size] = '\0';
        return;
    }
    const int fill = std::min(size, kCarryBytes - 1 - carried);
    if (fill > 0)
        std::memcpy(g_lineCarry + carried, chunk, static_cast<std::size_t>(fill));
    if (size > 0)
        g_lineCarry[kCarryBytes - 1] = chunk[size - 1];
    g_lineCarry[kCarryBytes] = '\0';
    g_carryOverflowed = true;
}

// Fills dest from picture: each '#' takes the next character of field, or a
// blank once the field has run out; other picture characters stand as they are.
void Shape(char* dest, const char* picture, const char* field)
{
    for (; *picture != '\0'; ++picture, ++dest) {
        if (*picture != '#') {
            *dest = *picture;
            continue;
        }
        *dest = *field != '\0' ? *field++ : ' ';
    }
    *dest = '\0';
}

// A position text: the field's degree and minute characters, then the
// hemisphere letter (a blank when its field is empty).
void ShapePosition(char* dest, const char* picture, const char* field, const char* hemisphereField)
{
    Shape(dest, picture, field);
    const std::size_t letter = std::strlen(picture);
    dest[letter] = ' ';
    ScanChar(hemisphereField, dest[letter]);
    dest[letter + 1] = '\0';
}

}  // namespace

void CGpsInterface::ProcessChunk(const char* chunk, int length, bool paused)
{
    if (chunk == nullptr || length <= 0)
        return;
    const int size = static_cast<int>(strnlen(chunk, static_cast<std::size_t>(length)));
    const int carried = static_cast<int>(strnlen(g_lineCarry, kCarryBytes));
    const bool overflowed = g_carryOverflowed && carried == kCarryBytes;
    g_carryOverflowed = false;

    // The first line end, counted in the carry-over text followed by the chunk.
    int lineEnd = 0;
    int next = 0;
    if (carried > 0 && g_lineCarry[carried - 1] == '\r' && size > 0 && chunk[0] == '\n') {
        lineEnd = carried - 1;
        next = 1;
    } else {
        const int at = FindLineEnd(chunk, 0, size);
        if (at < 0) {
            KeepText(chunk, size, carried, overflowed);
            return;
        }
        lineEnd = carried + at;
        next = at + 2;
    }
    // A line too long for the carry-over buffer goes with its CR LF. What
    // follows it is kept: dropping the rest of the read as well would make the
    // sentences lost depend on how the bytes happened to be split into reads.
    if (!overflowed && lineEnd < kCarryBytes) {
        int used = AppendLine(m_workCopy, 0, g_lineCarry, std::min(lineEnd, carried));
        used = AppendLine(m_workCopy, used, chunk, std::max(0, lineEnd - carried));
        m_workCopy[used] = '\0';
        ParseWorkCopy(paused);
    }
    g_lineCarry[0] = '\0';

    for (int at = FindLineEnd(chunk, next, size); at >= 0; at = FindLineEnd(chunk, next, size)) {
        m_workCopy[AppendLine(m_workCopy, 0, chunk + next, at - next)] = '\0';
        ParseWorkCopy(paused);
        next = at + 2;
    }
    std::memcpy(g_lineCarry, chunk + next, static_cast<std::size_t>(size - next));
    g_lineCarry[size - next] = '\0';
}

char* CGpsInterface::NextField()
{
    char* field = m_fieldCursor;
    char* comma = std::strchr(field, ',');
    if (comma == nullptr)
        return field;
    *comma = '\0';
    m_fieldCursor = comma + 1;
    return field;
}

void CGpsInterface::ParseSentence(const char* line, bool paused)
{
    if (line == nullptr)
        return;
    const int length = static_cast<int>(strnlen(line, kLineChars));
    m_workCopy[AppendLine(m_workCopy, 0, line, length)] = '\0';
    ParseWorkCopy(paused);
}

void CGpsInterface::ParseWorkCopy(bool paused)
{
    char* star = std::strchr(m_workCopy, '*');
    if (star == nullptr)
        return;
    const char* dollar = std::strchr(m_workCopy, '$');
    if (dollar == nullptr) {
        std::lock_guard lock(m_storeMutex);
        ++m_badMessages;
        return;
    }
    const unsigned sum = NmeaChecksumBetween(dollar, star);
    unsigned stated = 0xFF;
    ScanHex(star + 1, stated);
    if ((stated & 0xFFu) != sum) {
        std::lock_guard lock(m_storeMutex);
        ++m_badChecksums;
    }

    *star = ',';
    m_fieldCursor = m_workCopy;
    struct Handler {
        const char* name;
        void (CGpsInterface::*parse)(bool paused);
    };
    static constexpr Handler kHandlers[] = {
        {"$GPGGA", &CGpsInterface::ParseGga},
        {"$GPGSV", &CGpsInterface::ParseGsv},
        {"$GPRMC", &CGpsInterface::ParseRmc},
    };
    const char* name = NextField();
    for (const Handler& handler : kHandlers) {
        if (std::strcmp(name, handler.name) == 0) {
            (this->*handler.parse)(paused);
            return;
        }
    }
}

// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
//        1      2        3 4         5 6 7  8   9     10 11  12 13 14
void CGpsInterface::ParseGga(bool paused)
{
    {
        std::lock_guard lock(m_storeMutex);
        Shape(m_timeText, "##:##:##", NextField());
        for (int skipped = 2; skipped <= 8; ++skipped)
            NextField();
        ScanFloat(NextField(), m_altitude);
    }
    if (!paused)
        Post(m_hUpdateWnd, WM_GPS_GGA);
}

// $GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75
//        1 2 3  4  5  6   7  8  9  10  11 12 13 14  15 16 17 18  19
// Fields 4 to 7 are the first satellite block: prn, elevation, azimuth, SNR.
void CGpsInterface::ParseGsv(bool paused)
{
    std::int32_t count = 0;
    std::int32_t number = 0;
    {
        std::lock_guard lock(m_storeMutex);
        ScanInt(NextField(), count);
        ScanInt(NextField(), number);
        if (number == 1) {
            for (SatInfo& sat : m_sats)
                sat.prn = 0;
        }
        ScanInt(NextField(), m_satsInView);
        const bool last = number == count;
        const int blocks = last && m_satsInView % 4 != 0 ? m_satsInView % 4 : 4;
        for (int j = 0; j < blocks; ++j) {
            // Messages below 1 or above 7 name slots beyond the table; those
            // satellites are read past and dropped.
            const long long slot = (static_cast<long long>(number) - 1) * 4 + j;
            SatInfo dropped;
            SatInfo& sat = slot >= 0 && slot < kSatSlots ? m_sats[slot] : dropped;
            ScanInt(NextField(), sat.prn);
            ScanInt(NextField(), sat.elevation);
            ScanInt(NextField(), sat.azimuth);
            ScanInt(NextField(), sat.snr);
            BringSatelliteIntoRange(sat);
        }
    }
    if (number == count && !paused)
        Post(m_hUpdateWnd, WM_GPS_GSV);
}

// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//        1      2 3        4 5         6 7     8     9      10    11
void CGpsInterface::ParseRmc(bool paused)
{
    if (m_hRmcWnd != platform::kNoWindow)
        Post(m_hRmcWnd, WM_GPS_RMC_SEEN);
    {
        std::lock_guard lock(m_storeMutex);
        const char* time = NextField();
        Shape(m_timeText, "##:##:##", time);
        ScanFloat(time, m_utcTime);
        std::int32_t whole = 0;
        if (m_utcTime < 0.001 && ScanInt(time, whole))
            m_utcTime = static_cast<float>(whole);

        ScanChar(NextField(), g_rmcStatus);
        m_bFixValid = g_rmcStatus == 'A';

        const char* latitude = NextField();
        ShapePosition(m_latText, "## #######", latitude, NextField());
        const char* longitude = NextField();
        ShapePosition(m_lonText, "### #######", longitude, NextField());

        ScanFloat(NextField(), m_speedKnots);
        ScanFloat(NextField(), m_course);
        Shape(m_dateText, "##/##/##", NextField());
    }
    if (!paused)
        Post(m_hUpdateWnd, WM_GPS_RMC);
}
