// Learns which sentence closes a receiver's epoch, so that the events of one
// epoch can reach the windows together and the screen is painted once per fix.
#pragma once

#include <chrono>
#include <cstdint>

class CEpochEnd {
public:
    using Clock = std::chrono::steady_clock;

    // Notes one sentence as it stands in the line ("$GPGSV,3,3,...*hh"; the
    // checksum is not read) and the moment its read ended. True when the
    // sentence is the one that has been seen to close the epochs.
    bool Note(const char* sentence, Clock::time_point at);

    // Known once two epochs in a row have closed with the same sentence; a
    // change in the receiver's order unlearns it after two differing epochs.
    bool Learned() const { return m_votes >= kLearnedVotes; }

    // The learned closing sentence's address, with '+' after a GSV that is
    // the last of its group; empty while nothing is learned.
    const char* Closer() const { return Learned() ? m_closer.text : ""; }

    // True when the sentence last noted began a new epoch while the one
    // before never reached the learned closer (a sentence lost on the line,
    // a log that stops mid-epoch): nothing more is coming for that epoch.
    bool EndedOpen() const { return m_endedOpen; }

private:
    struct Key {
        char text[12] = "";
        bool operator==(const Key& other) const;
    };
    static Key KeyOf(const char* sentence);
    // Milliseconds since midnight, or -1 for a sentence without a whole time.
    static std::int64_t TimeOf(const char* sentence);
    void Vote(const Key& key);
    // How often the key came since the epoch began (0 when the table is full).
    int CountSeen(const Key& key) const;
    void AddSeen(const Key& key);

    static constexpr int kLearnedVotes = 2;
    static constexpr int kMaxVotes = 3;
    static constexpr int kMaxKeys = 32;

    Key m_closer;
    int m_votes = 0;
    // The epoch being read: its time, and the sentence most likely to be its
    // last: the latest one followed by a pause at least half as long as the
    // longest so far (after a burst that is the pause before the next burst;
    // on an evenly paced line every pause is alike and it is the sentence
    // just before the next time).
    std::int64_t m_epochTime = -1;
    bool m_closed = false;
    bool m_endedOpen = false;
    Key m_candidate;
    bool m_haveCandidate = false;
    Clock::duration m_longestPause{0};
    Key m_last;
    Clock::time_point m_lastAt;
    bool m_haveLast = false;
    // Only a sentence that comes once an epoch can close it: a group sent
    // per signal, or a heading sent five times a second, cannot.
    struct Seen {
        Key key;
        int count = 0;
    };
    Seen m_seen[kMaxKeys];
    int m_seenCount = 0;
};
