/*
 * Reduces each sentence to a short key and a time of day, and learns from the pauses between reads
 * which key ends an epoch. Note drives it all: a new time of day ends the running epoch, whose
 * candidate then goes to Vote if the tally in m_seen shows its key came exactly once. Sentences
 * must be noted in the order they arrived, because the pause, the tally and the running epoch
 * carry over from one call to the next.
 */
#include "gps/EpochEnd.h"

#include <algorithm>
#include <cstring>

namespace {

// The i-th comma-separated field (the address is field 0), up to the next
// comma or '*'; nullptr when the sentence has fewer fields.
const char* Field(const char* sentence, int index, int& length)
{
    const char* at = sentence;
    for (int i = 0; i < index; ++i) {
        at = std::strpbrk(at, ",*");
        if (at == nullptr || *at == '*')
            return nullptr;
        ++at;
    }
    // Two commas in a row give a valid pointer with length 0, so a caller has to check the length
    // too.
    length = static_cast<int>(std::strcspn(at, ",*"));
    return at;
}

// Fields in the sentence, the address among them, up to the '*'.
int FieldCount(const char* sentence)
{
    int count = 1;
    for (const char* at = sentence; *at != '\0' && *at != '*'; ++at)
        count += *at == ',' ? 1 : 0;
    return count;
}

bool SameText(const char* a, int aLength, const char* b, int bLength)
{
    return aLength == bLength && std::memcmp(a, b, static_cast<std::size_t>(aLength)) == 0;
}

}  // namespace

bool CEpochEnd::Key::operator==(const Key& other) const
{
    return std::strcmp(text, other.text) == 0;
}

CEpochEnd::Key CEpochEnd::KeyOf(const char* sentence)
{
    Key key;
    int length = 0;
    const char* address = Field(sentence, 0, length);
    if (address == nullptr)
        return key;
    if (*address == '$')
        ++address, --length;
    // At most 10 characters are kept, so the 12 bytes still hold a GSV marker and the terminator.
    const int kept = std::clamp(length, 0, static_cast<int>(sizeof key.text) - 2);
    std::memcpy(key.text, address, static_cast<std::size_t>(kept));
    key.text[kept] = '\0';
    const bool gsv = kept >= 3 && std::strcmp(key.text + kept - 3, "GSV") == 0;
    const bool gsa = kept >= 3 && std::strcmp(key.text + kept - 3, "GSA") == 0;
    int used = kept;
    // A group of GSV sentences shares its address; only its last one can
    // close an epoch.
    if (gsv) {
        int countLength = 0;
        int numberLength = 0;
        const char* count = Field(sentence, 1, countLength);
        const char* number = Field(sentence, 2, numberLength);
        const bool last = count != nullptr && number != nullptr && SameText(count, countLength, number, numberLength);
        key.text[used++] = last ? '+' : '-';
    }
    // Receivers of several systems send a GSV group per signal and a GSA
    // per system, told apart by a last field of their own (NMEA 4.10);
    // one of each comes once an epoch.
    const int fields = FieldCount(sentence);
    // A GSV has 4 fields plus 4 per satellite: 20 fields leave remainder 0, while 21 leave 1, the
    // extra tag. A GSA has 18 fields without its tag.
    const bool tagged = (gsv && fields >= 4 && (fields - 4) % 4 == 1) || (gsa && fields == 19);
    int tagLength = 0;
    const char* tag = tagged ? Field(sentence, fields - 1, tagLength) : nullptr;
    if (tag != nullptr && tagLength > 0 && tagLength <= 2 && used + tagLength < static_cast<int>(sizeof key.text)) {
        std::memcpy(key.text + used, tag, static_cast<std::size_t>(tagLength));
        used += tagLength;
    }
    key.text[used] = '\0';
    return key;
}

std::int64_t CEpochEnd::TimeOf(const char* sentence)
{
    int length = 0;
    const char* address = Field(sentence, 0, length);
    if (address == nullptr || length < 3)
        return -1;
    const char* type = address + length - 3;
    int index = 0;
    for (const char* timed : {"RMC", "GGA", "GNS", "ZDA", "GST", "GBS", "GRS"}) {
        if (std::memcmp(type, timed, 3) == 0)
            index = 1;
    }
    // In GLL the latitude, longitude and their hemisphere letters come before the time.
    if (std::memcmp(type, "GLL", 3) == 0)
        index = 5;
    if (index == 0)
        return -1;
    const char* time = Field(sentence, index, length);
    if (time == nullptr || length < 6)
        return -1;
    std::int64_t digits[6];
    for (int i = 0; i < 6; ++i) {
        if (time[i] < '0' || time[i] > '9')
            return -1;
        digits[i] = time[i] - '0';
    }
    // "123519.25" gives 45319 seconds, so 45319000 here, and the fraction below adds 200 and 50.
    std::int64_t ms = ((digits[0] * 10 + digits[1]) * 3600 + (digits[2] * 10 + digits[3]) * 60 +
                       digits[4] * 10 + digits[5]) * 1000;
    if (length > 6 && time[6] == '.') {
        std::int64_t scale = 100;
        // The scale reaches 0 after three decimals, so later digits are neither added nor checked.
        for (int i = 7; i < length && scale > 0; ++i, scale /= 10) {
            if (time[i] < '0' || time[i] > '9')
                return -1;
            ms += (time[i] - '0') * scale;
        }
    }
    return ms;
}

void CEpochEnd::Vote(const Key& key)
{
    // An empty key is an epoch without a closer of its own: it only argues
    // against what was learned.
    const bool none = key.text[0] == '\0';
    if (!none && key == m_closer) {
        // The cap bounds how long an old closer survives: from 3 votes, one differing epoch leaves
        // 2 (still learned), a second leaves 1, and a third replaces it.
        m_votes = std::min(m_votes + 1, kMaxVotes);
    } else if (--m_votes <= 0) {
        m_closer = key;
        m_votes = none ? 0 : 1;
    }
}

int CEpochEnd::CountSeen(const Key& key) const
{
    for (int i = 0; i < m_seenCount; ++i) {
        if (m_seen[i].key == key)
            return m_seen[i].count;
    }
    return 0;
}

void CEpochEnd::AddSeen(const Key& key)
{
    for (int i = 0; i < m_seenCount; ++i) {
        if (m_seen[i].key == key) {
            ++m_seen[i].count;
            return;
        }
    }
    // A key that finds the table full is not stored, so CountSeen gives 0 and Note votes with an
    // empty key instead.
    if (m_seenCount < kMaxKeys)
        m_seen[m_seenCount++] = {key, 1};
}

bool CEpochEnd::Note(const char* sentence, Clock::time_point at)
{
    const Key key = KeyOf(sentence);
    if (m_haveLast) {
        const Clock::duration pause = at - m_lastAt;
        // This runs before the time is looked at, so the pause ahead of a new epoch's first
        // sentence still counts for the old epoch's last one.
        if (pause >= m_longestPause / 2) {
            m_candidate = m_last;
            m_haveCandidate = true;
        }
        m_longestPause = std::max(m_longestPause, pause);
    }
    const std::int64_t time = TimeOf(sentence);
    m_endedOpen = false;
    // Sentences without a time yield -1 and stay in the running epoch.
    if (time >= 0 && time != m_epochTime) {
        // Has to be read before m_closed is cleared and before Vote can change Learned().
        m_endedOpen = m_epochTime >= 0 && Learned() && !m_closed;
        m_closed = false;
        if (m_epochTime >= 0 && m_haveCandidate)
            Vote(CountSeen(m_candidate) == 1 ? m_candidate : Key{});
        m_epochTime = time;
        m_haveCandidate = false;
        m_longestPause = Clock::duration{0};
        m_seenCount = 0;
    }
    // Comes after the reset, so the sentence that opens an epoch is tallied in that epoch.
    AddSeen(key);
    m_last = key;
    m_lastAt = at;
    m_haveLast = true;
    const bool closes = Learned() && key == m_closer;
    m_closed = m_closed || closes;
    return closes;
}
