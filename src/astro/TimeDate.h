// One wall-clock moment: a time of day and a date with a two-digit year, with
// the two display texts that belong to it. Built from the device clock or from
// the receiver's texts, moved by the local time offset, compared and measured.
#pragma once

#include "astro/LocalTimeOffset.h"

namespace platform {
class Clock;
struct DateTime;
}

class CTimeDate {
public:
    // The device's local date and time now, as the constructor below.
    CTimeDate();
    // The device's local date and time now; the year keeps its last two digits.
    explicit CTimeDate(const platform::Clock& clock);
    virtual ~CTimeDate() = default;

    // The receiver's UTC texts as a moment, SetTexts(timeText, dateText) over
    // the clock's UTC now: the clock is read only when the texts leave a
    // field to it (a whole time and a whole date name the moment by
    // themselves), and what it fills is UTC like the texts, so that the
    // local time offset applies to the whole moment alike.
    static CTimeDate FromTexts(const char* timeText, const char* dateText, const platform::Clock& clock);
    // As above with the device clock.
    static CTimeDate FromTexts(const char* timeText, const char* dateText);

    void SetDate(int day, int month, int year);
    // "hh:mm:ss" when the text has 8 characters or more, otherwise "hh:mm" with
    // the second set to 0. Fields the text does not supply keep their values.
    void SetTimeText(const char* text);
    // "dd/mm/yy"; the text itself (at most 8 characters) becomes the date text.
    void SetDateText(const char* text);
    void SetTexts(const char* timeText, const char* dateText);

    void GetTime(int& hour, int& minute, int& second) const;
    void GetDate(int& day, int& month, int& year) const;
    const char* TimeText() const { return m_timeText; }
    const char* DateText() const { return m_dateText; }

    // Seconds of the day of the given time text (read as SetTimeText reads it)
    // minus those of this value: positive when the given time is later.
    int SecondsSince(const char* timeText) const;
    // Negative, zero or positive as the moment given by the texts is earlier
    // than, equal to or later than this value (textual, so within one century).
    int Compare(const char* dateText, const char* timeText) const;
    // Negative hours move the value backwards by |hours|, minutes and seconds;
    // a backward move is at most 23:59:59.
    void AddOffset(int hours, int minutes, int seconds);

private:
    struct Unread {};
    explicit CTimeDate(Unread) {}
    void SetFields(const platform::DateTime& at);
    void FormatTimeText();
    void FormatDateText();

    char m_timeText[9] = "00:00:00";
    char m_dateText[9] = "01/01/00";
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    int m_day = 1;
    int m_month = 1;
    int m_year = 0;
};

// True when the text begins with a whole time of day "hh:mm:ss" (two digits
// each, within the day). A receiver without a time yet sends an empty field,
// stored as blanks around the colons, which reads as no time at all.
bool IsCompleteTimeText(const char* text);
// True when the text begins with a whole date "dd/mm/yy" (two digits each).
bool IsCompleteDateText(const char* text);
