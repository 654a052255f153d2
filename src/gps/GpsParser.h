// The NMEA sentence parser: a line's checksum, then the fields of GGA, GSV
// (of GPS alone or of every system) and RMC, checked for damage and handed
// to the store; the sink hears of each sentence stored.
#pragma once

#include "gps/GpsStore.h"
#include "platform/WindowHandles.h"

// Where the parser's news goes; called on the parsing thread, a few times a
// sentence at most.
class CSentenceSink {
public:
    // An RMC arrived, whether or not its fields were taken.
    virtual void RmcSeen() = 0;
    // The store took a sentence: WM_GPS_GGA or WM_GPS_RMC with its fix,
    // WM_GPS_GSV with 0. Never while paused.
    virtual void SentenceStored(unsigned event, platform::WParam fix) = 0;
    // The same news while paused: no event goes out for it now.
    virtual void StoredWhilePaused(unsigned event, platform::WParam fix) = 0;

protected:
    ~CSentenceSink() = default;
};

class CGpsParser {
public:
    CGpsParser(CGpsStore& store, CSentenceSink& sink) : m_store(store), m_sink(sink) {}
    CGpsParser(const CGpsParser&) = delete;
    CGpsParser& operator=(const CGpsParser&) = delete;

    enum class Verdict {
        NoSentence,  // no "*": nothing to check
        BadMessage,  // a "*" but no "$"
        BadChecksum,
        Good,
    };
    // Checks one line; a bad message or checksum is counted in the store. On
    // Good, Sentence() is where the sentence begins, until Parse cuts it apart.
    Verdict Check(char* line);
    const char* Sentence() const { return m_dollar; }
    // Parses the fields of the line Check found good, in place.
    void Parse(bool allSystems, bool paused);

private:
    char* NextField();
    void Stored(unsigned event, platform::WParam fix, bool paused);
    void ParseGga(bool paused);
    void ParseGsv(bool paused);
    void ParseGsvAllSystems(const char* talker, bool paused);
    void ParseRmc(bool paused);

    CGpsStore& m_store;
    CSentenceSink& m_sink;
    char* m_line = nullptr;
    char* m_star = nullptr;
    const char* m_dollar = nullptr;
    char* m_fieldCursor = nullptr;
};
