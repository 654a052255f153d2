// A receiver log as --replay reads it: cut into epochs (the sentences up to
// and including an RMC), every line sent with CR LF, and fed to the parser in
// the reads the serial link makes. No byte but line ends is lost or added,
// every epoch but the last ends at its RMC and holds no other, and the
// epochs read as a log again are the same epochs.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/cli/LogPlayer.h"
#include "replay/ReplayFeeder.h"

namespace {

std::string WithoutLineEnds(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

bool IsRmcLine(std::string_view line)
{
    return line.size() >= 6 && line[0] == '$' && line.substr(3, 3) == "RMC";
}

std::vector<std::string> EpochsOf(const CReplayFeeder& feeder)
{
    std::vector<std::string> epochs;
    for (int i = 0; i < feeder.EpochCount(); ++i)
        epochs.push_back(feeder.Epoch(i));
    return epochs;
}

void CheckEpoch(std::string_view epoch, bool last)
{
    fuzz::Check(epoch.size() >= 3 && epoch.ends_with("\r\n"), "an epoch is whole lines ending CR LF");
    std::size_t start = 0;
    while (start < epoch.size()) {
        const std::size_t end = epoch.find("\r\n", start);
        fuzz::Check(end != std::string_view::npos, "every line of an epoch ends CR LF");
        const std::string_view line = epoch.substr(start, end - start);
        fuzz::Check(!line.empty(), "no empty line is sent");
        fuzz::Check(line.find('\n') == std::string_view::npos, "a line end inside a sent line");
        start = end + 2;
        if (start < epoch.size())
            fuzz::Check(!IsRmcLine(line), "an RMC ends its epoch");
        else if (!last)
            fuzz::Check(IsRmcLine(line), "an epoch that is not the last ends at an RMC");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // One feeder for the run: each holds a pseudo-terminal, and a load starts afresh.
    static CReplayFeeder feeder;
    std::string error;
    const bool loaded = feeder.LoadText(text, error);
    fuzz::Check(loaded == !WithoutLineEnds(text).empty(), "a log is refused exactly when it holds no sentence");
    if (!loaded) {
        fuzz::Check(!error.empty(), "a refused log says why");
        return 0;
    }
    const std::vector<std::string> epochs = EpochsOf(feeder);
    std::string sent;
    for (std::size_t i = 0; i < epochs.size(); ++i) {
        CheckEpoch(epochs[i], i + 1 == epochs.size());
        sent += epochs[i];
    }
    fuzz::Check(WithoutLineEnds(sent) == WithoutLineEnds(text), "bytes other than line ends are kept, in order");

    fuzz::Check(feeder.LoadText(sent, error), "what is sent loads as a log");
    fuzz::Check(EpochsOf(feeder) == epochs, "what is sent, read as a log, gives the same epochs");

    // What the program on the other side of the terminal makes of it.
    cli::LogPlayer player([](unsigned, platform::WParam) {});
    for (const std::string& epoch : epochs)
        player.Feed(epoch.data(), epoch.size());
    return 0;
}
