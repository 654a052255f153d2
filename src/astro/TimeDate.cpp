/*
 * Keeps one moment twice, as six numbers and as two ready texts, and a change of the numbers also
 * renews the text that belongs to them. Clock values enter through SetFields; receiver texts enter
 * through FromTexts, which copies whole texts directly and otherwise lays them over the clock's
 * UTC. AddOffset then moves the numbers, carrying or borrowing from the second up to the year.
 * Compare and SecondsSince leave the moment as it is: the first orders date and time as text, the
 * second looks at the time of day alone.
 */
#include "astro/TimeDate.h"
#include "astro/IntFields.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/Clock.h"
#include "platform/posix/SystemClock.h"

namespace {

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Month numbers outside 1..12 come from unchecked date texts; folding them onto
// the calendar keeps the table lookup inside the table.
int MonthLength(int month, int year)
{
    const int index = ((month - 1) % 12 + 12) % 12;
    // The year has two digits here, so 00 counts as a leap year, as 2000 was.
    if (index == 1) {
        return year % 4 == 0 ? 29 : 28;
    }
    return kMonthDays[index];
}

// The year field holds the calendar year modulo 100; a carry past 99 or a
// borrow below 00 stays inside two digits so the date text keeps its shape.
int WrapYear(int year)
{
    // The remainder of a negative number is negative in C++, hence the added 100: -1 becomes 99,
    // and 2026 becomes 26.
    return (year % 100 + 100) % 100;
}

// Three fields of "%02d" joined by the separator (none when it is 0), as the
// formatted print writes them, for the usual values 0..99: the texts are
// made several times at every redraw of the band. False for any other value,
// which the caller formats the slow way.
bool JoinThreeFields(char* out, std::size_t size, int a, int b, int c, char separator)
{
    const std::size_t length = separator != '\0' ? 8 : 6;
    if (size <= length)
        return false;
    char* p = out;
    for (const int value : {a, b, c}) {
        // Giving up here can leave the buffer half written and without a terminator, so the caller
        // has to format the whole text again.
        if (value < 0 || value > 99)
            return false;
        if (p != out && separator != '\0')
            *p++ = separator;
        *p++ = static_cast<char>('0' + value / 10);
        *p++ = static_cast<char>('0' + value % 10);
    }
    *p = '\0';
    return true;
}

void ParseTime(const char* text, int& hour, int& minute, int& second)
{
    if (text == nullptr) {
        return;
    }
    if (std::strlen(text) >= 8) {
        ReadThreeFields(text, ':', hour, minute, second, 2);
    } else {
        // Seeded with the caller's values because unread fields are left alone: "12" sets the hour
        // and keeps the minute, while the second still becomes 0.
        int fields[2] = {hour, minute};
        ReadIntFields(text, ':', fields, 2, 2);
        hour = fields[0];
        minute = fields[1];
        second = 0;
    }
}

// "dd?dd?dd" with the separator at 2 and 5.
bool HasThreeFields(const char* text, char separator)
{
    if (text == nullptr)
        return false;
    // A terminator fails either test, so a short text ends the loop before anything past its end
    // is read. Characters after the eighth are not looked at.
    for (int i = 0; i < 8; ++i) {
        const char c = text[i];
        const bool ok = (i == 2 || i == 5) ? c == separator : c >= '0' && c <= '9';
        if (!ok)
            return false;
    }
    return true;
}

int TwoDigits(const char* text, int at)
{
    // Needs a text that HasThreeFields has accepted, since nothing is checked here.
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

// Compares the concatenation head + tail with whole, as one string comparison
// of the joined text would, without building the joined text.
int CompareJoined(const char* head, const char* tail, const char* whole)
{
    const char* parts[2] = {head, tail};
    for (const char* part : parts) {
        for (; *part != '\0'; ++part, ++whole) {
            // If whole ends first, its terminator differs from the character in part, so the walk
            // cannot run past it.
            if (*part != *whole) {
                return Sign(static_cast<unsigned char>(*part) - static_cast<unsigned char>(*whole));
            }
        }
    }
    // A joined text that is only the beginning of whole orders before it: "260615" with "12:30"
    // comes before "26061512:30:05".
    return *whole == '\0' ? 0 : -1;
}

}  // namespace

CTimeDate::CTimeDate() : CTimeDate(platform::SystemClock()) {}

CTimeDate::CTimeDate(const platform::Clock& clock)
{
    SetFields(clock.LocalNow());
}

void CTimeDate::SetFields(const platform::DateTime& at)
{
    m_hour = at.hour;
    m_minute = at.minute;
    m_second = at.second;
    m_day = at.day;
    m_month = at.month;
    // Wrapped before formatting, because 2026 would make "01/01/2026", which the nine-byte buffer
    // cuts to "01/01/20".
    m_year = WrapYear(at.year);
    FormatTimeText();
    FormatDateText();
}

void CTimeDate::SetDate(int day, int month, int year)
{
    m_day = day;
    m_month = month;
    m_year = year;
    FormatDateText();
}

bool IsCompleteTimeText(const char* text)
{
    if (!HasThreeFields(text, ':'))
        return false;
    return TwoDigits(text, 0) < 24 && TwoDigits(text, 3) < 60 && TwoDigits(text, 6) < 60;
}

bool IsCompleteDateText(const char* text)
{
    // Checks the shape only, so "00/00/00" passes; day and month ranges are not tested.
    return HasThreeFields(text, '/');
}

CTimeDate CTimeDate::FromTexts(const char* timeText, const char* dateText)
{
    return FromTexts(timeText, dateText, platform::SystemClock());
}

CTimeDate CTimeDate::FromTexts(const char* timeText, const char* dateText, const platform::Clock& clock)
{
    if (!IsCompleteTimeText(timeText) || !IsCompleteDateText(dateText)) {
        CTimeDate moment{Unread{}};
        // The clock's fields go in first so that SetTexts overwrites just the ones it can read.
        moment.SetFields(clock.UtcNow());
        moment.SetTexts(timeText, dateText);
        return moment;
    }
    // Every field comes from the texts, read as SetTexts reads them.
    CTimeDate moment{Unread{}};
    moment.m_hour = TwoDigits(timeText, 0);
    moment.m_minute = TwoDigits(timeText, 3);
    moment.m_second = TwoDigits(timeText, 6);
    moment.m_day = TwoDigits(dateText, 0);
    moment.m_month = TwoDigits(dateText, 3);
    moment.m_year = TwoDigits(dateText, 6);
    // The accepted text already has the display shape, so its first eight characters serve as they
    // are, and a longer text is cut there.
    std::memcpy(moment.m_timeText, timeText, 8);
    moment.m_timeText[8] = '\0';
    std::memcpy(moment.m_dateText, dateText, 8);
    moment.m_dateText[8] = '\0';
    return moment;
}

void CTimeDate::SetTimeText(const char* text)
{
    ParseTime(text, m_hour, m_minute, m_second);
    FormatTimeText();
}

void CTimeDate::SetDateText(const char* text)
{
    if (text == nullptr) {
        return;
    }
    ReadThreeFields(text, '/', m_day, m_month, m_year, 2);
    // The text is kept as given, so "1/6/26" stays that way until SetDate or AddOffset formats the
    // date anew.
    std::snprintf(m_dateText, sizeof m_dateText, "%s", text);
}

void CTimeDate::SetTexts(const char* timeText, const char* dateText)
{
    SetTimeText(timeText);
    SetDateText(dateText);
}

void CTimeDate::GetTime(int& hour, int& minute, int& second) const
{
    hour = m_hour;
    minute = m_minute;
    second = m_second;
}

void CTimeDate::GetDate(int& day, int& month, int& year) const
{
    day = m_day;
    month = m_month;
    year = m_year;
}

int CTimeDate::SecondsSince(const char* timeText) const
{
    // Starting from the own fields makes whatever the text leaves out count as no difference. The
    // date plays no part: from 23:59:50 to "00:00:10" is -86380, not 20.
    int hour = m_hour;
    int minute = m_minute;
    int second = m_second;
    ParseTime(timeText, hour, minute, second);
    return (hour * 3600 + minute * 60 + second) - (m_hour * 3600 + m_minute * 60 + m_second);
}

int CTimeDate::Compare(const char* dateText, const char* timeText) const
{
    // A date text that cannot be read orders as the earliest day.
    int day = 0;
    int month = 0;
    int year = 0;
    if (dateText != nullptr) {
        ReadThreeFields(dateText, '/', day, month, year, 2);
    }
    char givenDate[40];
    if (!JoinThreeFields(givenDate, sizeof givenDate, year, month, day, '\0'))
        std::snprintf(givenDate, sizeof givenDate, "%02d%02d%02d", year, month, day);
    char ownKey[80];
    // Year, month, day order makes text order follow time order. The second join starts at index
    // 6, over the first one's terminator, giving for example "26061512:30:05".
    if (!JoinThreeFields(ownKey, sizeof ownKey, m_year, m_month, m_day, '\0') ||
        !JoinThreeFields(ownKey + 6, sizeof ownKey - 6, m_hour, m_minute, m_second, ':')) {
        std::snprintf(ownKey, sizeof ownKey, "%02d%02d%02d%02d:%02d:%02d", m_year, m_month, m_day, m_hour,
                      m_minute, m_second);
    }
    // The given time is compared as written, so it needs two-digit fields: "9:05:00" would order
    // after "09:05:00". A null time orders before the times of its own date.
    return CompareJoined(givenDate, timeText != nullptr ? timeText : "", ownKey);
}

void CTimeDate::AddOffset(int hours, int minutes, int seconds)
{
    // The sign of the hours alone picks the direction; minutes and seconds are amounts to move and
    // must not be negative. Zero hours moves forward.
    if (hours >= 0) {
        m_second += seconds;
        if (m_second >= 60) {
            minutes += m_second / 60;
            m_second %= 60;
        }
        m_minute += minutes;
        if (m_minute >= 60) {
            hours += m_minute / 60;
            m_minute %= 60;
        }
        m_hour += hours;
        if (m_hour >= 24) {
            m_day += m_hour / 24;
            m_hour %= 24;
        }
        // Taken before the month moves, as the day still counts in the old month. 23:30 on
        // 31/12/26 plus one hour gives day 32, then month 13, and ends as 00:30 on 01/01/27.
        const int length = MonthLength(m_month, m_year);
        if (m_day > length) {
            m_month += m_day / length;
            m_day %= length;
        }
        if (m_month > 12) {
            m_year = WrapYear(m_year + 1);
            m_month -= 12;
        }
    } else {
        int h = -hours;
        m_second -= seconds;
        // Each unit borrows at most once on the way back, which is why a single call is limited to
        // less than a day.
        if (m_second < 0) {
            ++minutes;
            m_second += 60;
        }
        m_minute -= minutes;
        if (m_minute < 0) {
            ++h;
            m_minute += 60;
        }
        m_hour -= h;
        if (m_hour < 0) {
            --m_day;
            m_hour += 24;
        }
        if (m_day < 1) {
            --m_month;
            // Day 0 becomes the last day of the month before, so the month must step back first:
            // 00:30 on 01/03/24 minus one hour gives 23:30 on 29/02/24. Month 0 stands for
            // December until the year is borrowed below.
            m_day += m_month == 0 ? 31 : MonthLength(m_month, m_year);
        }
        if (m_month < 1) {
            m_year = WrapYear(m_year - 1);
            m_month += 12;
        }
    }
    FormatTimeText();
    FormatDateText();
}

void CTimeDate::FormatTimeText()
{
    // A value outside 0..99, such as the -5 read from "-5:30:00", takes the snprintf path, which
    // cuts a longer result to fit the buffer.
    if (!JoinThreeFields(m_timeText, sizeof m_timeText, m_hour, m_minute, m_second, ':'))
        std::snprintf(m_timeText, sizeof m_timeText, "%02d:%02d:%02d", m_hour, m_minute, m_second);
}

void CTimeDate::FormatDateText()
{
    if (!JoinThreeFields(m_dateText, sizeof m_dateText, m_day, m_month, m_year, '/'))
        std::snprintf(m_dateText, sizeof m_dateText, "%02d/%02d/%02d", m_day, m_month, m_year);
}
