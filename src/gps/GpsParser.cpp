// The sentence parser: lines become values in the store and news for the sink.
#include "gps/GpsParser.h"

#include <algorithm>
#include <cstring>

#include "gps/FieldScan.h"
#include "gps/GpsMessages.h"
#include "gps/NmeaChecksum.h"
#include "settings/Settings.h"

namespace {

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

bool IsTalkerLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The number of fields from text on; each ends with a comma, since the "*"
// has become one, and what follows the last comma is the checksum.
int CountFields(const char* text)
{
    int fields = 0;
    for (const char* comma = std::strchr(text, ','); comma != nullptr; comma = std::strchr(comma + 1, ','))
        ++fields;
    return fields;
}

// Where a GGA or RMC value enters, a figure outside these bounds is damage
// (a field shifted by a lost comma, a digit changed on the line): the whole
// sentence is dropped rather than clamped into a plausible figure.
// Receivers stop giving fixes above 1000 knots (515 m/s, the export limit
// built into GPS receivers); that is also well above any road vehicle (the
// land speed record is about 660 knots), so no real drive is cut off.
constexpr float kMaxSpeedKnots = 1000.0f;
// The same limit ends fixes above 18000 m; the lowest land lies about 430 m
// below the sea, and a fix may stray below it.
constexpr float kLowestAltitude = -1000.0f;
constexpr float kHighestAltitude = 18000.0f;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A time (hhmmss[.sss]) or date (ddmmyy) field: three digit pairs, each
// within its bounds. A short field is checked as far as it goes; only a time
// may go on past its six digits, with a fraction of a second. Empty is no
// damage: a receiver without a fix leaves its fields empty.
bool PairsInRange(const char* field, const int (&low)[3], const int (&high)[3], bool fraction)
{
    for (int pair = 0; pair < 3; ++pair) {
        const char* at = field + pair * 2;
        if (at[0] == '\0')
            return true;
        if (!IsDigit(at[0]))
            return false;
        if (at[1] == '\0')
            return true;
        if (!IsDigit(at[1]))
            return false;
        const int value = (at[0] - '0') * 10 + (at[1] - '0');
        if (value < low[pair] || value > high[pair])
            return false;
    }
    const char* rest = field + 6;
    if (*rest == '\0')
        return true;
    if (!fraction || *rest != '.')
        return false;
    for (++rest; *rest != '\0'; ++rest) {
        if (!IsDigit(*rest))
            return false;
    }
    return true;
}

bool TimeInRange(const char* field)
{
    // A second of 60 is a leap second.
    return PairsInRange(field, {0, 0, 0}, {23, 59, 60}, true);
}

bool DateInRange(const char* field)
{
    return PairsInRange(field, {1, 1, 0}, {31, 12, 99}, false);
}

// A position field, degrees then minutes (ddmm.mmmm, dddmm.mmmm): degrees up
// to maxDegrees, minutes below 60 (none past maxDegrees). Checked as far as
// a short field goes; empty is no damage.
bool PositionInRange(const char* field, int degreeDigits, int maxDegrees)
{
    int degrees = 0;
    int i = 0;
    for (; i < degreeDigits && field[i] != '\0'; ++i) {
        if (!IsDigit(field[i]))
            return false;
        degrees = degrees * 10 + (field[i] - '0');
    }
    int wholeMinutes = 0;  // stops counting at 60
    bool anyMinutes = false;  // a minute digit other than 0
    bool point = false;
    for (const char* at = field + i; *at != '\0'; ++at) {
        if (*at == '.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(*at))
            return false;
        if (!point)
            wholeMinutes = std::min(wholeMinutes * 10 + (*at - '0'), 60);
        anyMinutes = anyMinutes || *at != '0';
    }
    return wholeMinutes < 60 && (degrees < maxDegrees || (degrees == maxDegrees && !anyMinutes));
}

// A hemisphere letter, or nothing.
bool HemisphereIn(const char* field, char positive, char negative)
{
    return field[0] == '\0' || ((field[0] == positive || field[0] == negative) && field[1] == '\0');
}

// A number field within [low, high], or one that holds no number: that is
// unknown, and the stored value stays.
bool FloatInRange(const char* field, float low, float high, float& value, bool& read)
{
    read = ScanFloat(field, value);
    return !read || (value >= low && value <= high);
}

// A field read as a whole number within [low, high]; anything else is absent.
std::int32_t FieldInRange(const char* field, std::int32_t low, std::int32_t high, std::int32_t absent)
{
    std::int32_t value = 0;
    if (!ScanInt(field, value) || value < low || value > high)
        return absent;
    return value;
}

}  // namespace

char* CGpsParser::NextField()
{
    char* field = m_fieldCursor;
    char* comma = std::strchr(field, ',');
    if (comma == nullptr)
        return field;
    *comma = '\0';
    m_fieldCursor = comma + 1;
    return field;
}

CGpsParser::Verdict CGpsParser::Check(char* line)
{
    m_line = line;
    m_star = std::strchr(line, '*');
    if (m_star == nullptr)
        return Verdict::NoSentence;
    m_dollar = std::strchr(line, '$');
    if (m_dollar == nullptr) {
        m_store.CountBadMessage();
        return Verdict::BadMessage;
    }
    const unsigned sum = NmeaChecksumBetween(m_dollar, m_star);
    unsigned stated = 0xFF;
    ScanHex(m_star + 1, stated);
    if ((stated & 0xFFu) != sum) {
        m_store.CountBadChecksum();
        return Verdict::BadChecksum;
    }
    return Verdict::Good;
}

void CGpsParser::Stored(unsigned event, platform::WParam fix, bool paused)
{
    if (paused)
        m_sink.StoredWhilePaused(event, fix);
    else
        m_sink.SentenceStored(event, fix);
}

void CGpsParser::Parse(bool allSystems, bool paused)
{
    struct Handler {
        const char* name;
        void (CGpsParser::*parse)(bool paused);
    };
    static constexpr Handler kHandlers[] = {
        {"$GPGGA", &CGpsParser::ParseGga},
        {"$GPGSV", &CGpsParser::ParseGsv},
        {"$GPRMC", &CGpsParser::ParseRmc},
    };
    // The "*" becomes a field end, so the checksum is the last field.
    *m_star = ',';
    m_fieldCursor = m_line;
    const char* name = NextField();
    m_store.UseAllSystems(allSystems);
    if (!allSystems) {
        for (const Handler& handler : kHandlers) {
            if (std::strcmp(name, handler.name) == 0) {
                (this->*handler.parse)(paused);
                return;
            }
        }
        return;
    }
    // "$", a talker of two letters, the sentence type. Talkers beginning with
    // P are makers' own sentences, whose fields follow no common layout.
    if (std::strlen(name) != 6 || name[0] != '$' || !IsTalkerLetter(name[1]) || !IsTalkerLetter(name[2]) ||
        name[1] == 'P')
        return;
    const char* type = name + 3;
    if (std::strcmp(type, "GGA") == 0)
        ParseGga(paused);
    else if (std::strcmp(type, "GSV") == 0)
        ParseGsvAllSystems(name + 1, paused);
    else if (std::strcmp(type, "RMC") == 0)
        ParseRmc(paused);
}

// $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
//        1      2        3 4         5 6 7  8   9     10 11  12 13 14
void CGpsParser::ParseGga(bool paused)
{
    const char* time = NextField();
    for (int skipped = 2; skipped <= 8; ++skipped)
        NextField();
    Reading<float> altitude;
    if (!TimeInRange(time) ||
        !FloatInRange(NextField(), kLowestAltitude, kHighestAltitude, altitude.value, altitude.given))
        return;
    char timeText[9];
    Shape(timeText, "##:##:##", time);
    const std::uint32_t fix = m_store.TakeGga(timeText, altitude);
    Stored(WM_GPS_GGA, fix, paused);
}

// $GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75
//        1 2 3  4  5  6   7  8  9  10  11 12 13 14  15 16 17 18  19
// Fields 4 to 7 are the first satellite block: prn, elevation, azimuth, SNR.
void CGpsParser::ParseGsv(bool paused)
{
    std::int32_t count = 0;
    std::int32_t number = 0;
    ScanInt(NextField(), count);
    ScanInt(NextField(), number);
    Reading<std::int32_t> inView;
    inView.given = ScanInt(NextField(), inView.value);
    // A count left out keeps the one stored, and that decides how many
    // blocks the last message holds.
    int shownInView = inView.value;
    if (!inView.given)
        m_store.GetLinkState(shownInView);
    const bool last = number == count;
    const int blocks = last && shownInView % 4 != 0 ? shownInView % 4 : 4;
    const char* fields[kGsvBlockFields];
    for (int i = 0; i < blocks * 4; ++i)
        fields[i] = NextField();
    m_store.TakeGpsGsv(number, inView, blocks, fields);
    if (number == count)
        Stored(WM_GPS_GSV, 0, paused);
}

// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//        1      2 3        4 5         6 7     8     9      10    11
void CGpsParser::ParseRmc(bool paused)
{
    m_sink.RmcSeen();
    const char* time = NextField();
    const char* status = NextField();
    const char* latitude = NextField();
    const char* north = NextField();
    const char* longitude = NextField();
    const char* east = NextField();
    const char* speed = NextField();
    const char* heading = NextField();
    const char* date = NextField();
    CGpsStore::RmcFix rmc;
    if (!TimeInRange(time) || !PositionInRange(latitude, 2, 90) || !HemisphereIn(north, 'N', 'S') ||
        !PositionInRange(longitude, 3, 180) || !HemisphereIn(east, 'E', 'W') ||
        !FloatInRange(speed, 0.0f, kMaxSpeedKnots, rmc.knots.value, rmc.knots.given) ||
        !FloatInRange(heading, 0.0f, 360.0f, rmc.course.value, rmc.course.given) || !DateInRange(date))
        return;
    Shape(rmc.timeText, "##:##:##", time);
    rmc.utcTime.given = ScanFloat(time, rmc.utcTime.value);
    // A time read as no more than a thousandth of a second is taken whole.
    if (!rmc.utcTime.given || rmc.utcTime.value < 0.001)
        rmc.wholeSeconds.given = ScanInt(time, rmc.wholeSeconds.value);
    rmc.status.given = ScanChar(status, rmc.status.value);
    ShapePosition(rmc.latText, "## #######", latitude, north);
    ShapePosition(rmc.lonText, "### #######", longitude, east);
    Shape(rmc.dateText, "##/##/##", date);
    bool aged = false;
    const std::uint32_t fix = m_store.TakeRmc(rmc, aged);
    Stored(WM_GPS_RMC, fix, paused);
    // The satellite screens draw on GSV: without this a sky whose every
    // system fell silent would keep its last picture.
    if (aged)
        Stored(WM_GPS_GSV, 0, paused);
}

// $GLGSV,3,3,10,83,52,346,29,84,05,307,,1*72
//        1 2 3  4  5  6   7  8  9  10 11 12
// The fields of a GSV are those of the GPS-only form; from NMEA 4.10 on one
// more field, the signal, follows the last block.
void CGpsParser::ParseGsvAllSystems(const char* talker, bool paused)
{
    const int fields = CountFields(m_fieldCursor);
    if (fields < 3)
        return;
    std::int32_t count = 0;
    CGpsStore::SystemGroup group;
    group.talker = talker;
    const bool haveCount = ScanInt(NextField(), count);
    group.haveNumber = ScanInt(NextField(), group.number);
    group.inView = FieldInRange(NextField(), 0, 999, -1);
    const int rest = fields - 3;
    group.blocks = std::min(rest / 4, kGsvBlocks);
    if (rest == group.blocks * 4 + 1) {
        // The signal field stands after the blocks; look ahead without moving.
        const char* at = m_fieldCursor;
        for (int skip = 0; skip < group.blocks * 4; ++skip)
            at = std::strchr(at, ',') + 1;
        unsigned value = 0;
        if (ScanHex(at, value) && value < 32)
            group.signal = value;
    }
    for (int j = 0; j < group.blocks; ++j) {
        SatInfo& sat = group.sats[j];
        sat.prn = FieldInRange(NextField(), 1, 999, 0);
        sat.elevation = FieldInRange(NextField(), 0, 90, kNoPosition);
        sat.azimuth = FieldInRange(NextField(), 0, 360, kNoPosition) % 360;
        std::int32_t snr = 0;
        if (ScanInt(NextField(), snr))
            sat.snr = snr < 0 ? 0 : snr > 100 ? 101 : snr;
    }
    if (!m_store.TakeSystemGsv(group))
        return;
    if (haveCount && group.haveNumber && group.number == count)
        Stored(WM_GPS_GSV, 0, paused);
}
