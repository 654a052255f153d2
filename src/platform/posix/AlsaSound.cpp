#include "platform/posix/AlsaSound.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <sndfile.h>
#include <unistd.h>

#include <mutex>

#include "platform/FileIo.h"

namespace platform {

namespace {

// The decoder and the sound library pull in a dozen codec libraries between
// them. Most drives never sound an alarm, so they are loaded on the first
// sound rather than at start-up, which keeps them out of the program's memory
// and start-up time. The headers still give every entry point its type.
struct SoundLibraries {
    decltype(&sf_open_fd) sfOpenFd = nullptr;
    decltype(&sf_close) sfClose = nullptr;
    decltype(&sf_readf_short) sfReadfShort = nullptr;
    decltype(&snd_lib_error_set_handler) sndLibErrorSetHandler = nullptr;
    decltype(&snd_pcm_open) sndPcmOpen = nullptr;
    decltype(&snd_pcm_nonblock) sndPcmNonblock = nullptr;
    decltype(&snd_pcm_close) sndPcmClose = nullptr;
    decltype(&snd_pcm_set_params) sndPcmSetParams = nullptr;
    decltype(&snd_pcm_writei) sndPcmWritei = nullptr;
    decltype(&snd_pcm_recover) sndPcmRecover = nullptr;
    decltype(&snd_pcm_drain) sndPcmDrain = nullptr;
    bool loaded = false;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& out)
{
    void* symbol = ::dlsym(library, name);
    out = reinterpret_cast<Function>(symbol);
    return symbol != nullptr;
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...);

// Loaded once and kept for the life of the process; a machine without the
// libraries stays silent, as it would without a sound card.
const SoundLibraries& Libraries()
{
    static SoundLibraries libs;
    static std::once_flag once;
    std::call_once(once, [] {
        void* sndfile = ::dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (sndfile == nullptr || alsa == nullptr)
            return;
        SoundLibraries l;
        const bool ok = Resolve(sndfile, "sf_open_fd", l.sfOpenFd)
                        && Resolve(sndfile, "sf_close", l.sfClose)
                        && Resolve(sndfile, "sf_readf_short", l.sfReadfShort)
                        && Resolve(alsa, "snd_lib_error_set_handler", l.sndLibErrorSetHandler)
                        && Resolve(alsa, "snd_pcm_open", l.sndPcmOpen)
                        && Resolve(alsa, "snd_pcm_nonblock", l.sndPcmNonblock)
                        && Resolve(alsa, "snd_pcm_close", l.sndPcmClose)
                        && Resolve(alsa, "snd_pcm_set_params", l.sndPcmSetParams)
                        && Resolve(alsa, "snd_pcm_writei", l.sndPcmWritei)
                        && Resolve(alsa, "snd_pcm_recover", l.sndPcmRecover)
                        && Resolve(alsa, "snd_pcm_drain", l.sndPcmDrain);
        if (!ok)
            return;
        l.sndLibErrorSetHandler(IgnoreAlsaError);
        l.loaded = true;
        libs = l;
    });
    return libs;
}

constexpr int kMaxChannels = 8;
constexpr sf_count_t kFramesPerWrite = 1024;
// Latency the device is asked for, microseconds.
constexpr unsigned kLatencyUs = 200000;

// ALSA reports a missing card on standard error from inside the library; the
// service's contract is to do nothing quietly.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class SoundFile {
public:
    // The descriptor stays ours: the decoder's failures then never leave it
    // unclear who closes it.
    SoundFile(const SoundLibraries& libs, int fd) : m_libs(libs), m_fd(fd)
    {
        m_file = m_libs.sfOpenFd(fd, SFM_READ, &m_info, SF_FALSE);
    }
    ~SoundFile()
    {
        if (m_file != nullptr)
            m_libs.sfClose(m_file);
        ::close(m_fd);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    bool IsPlayable() const
    {
        return m_file != nullptr && m_info.channels > 0 && m_info.channels <= kMaxChannels
               && m_info.samplerate > 0;
    }
    SNDFILE* Get() const { return m_file; }
    const SF_INFO& Info() const { return m_info; }

private:
    const SoundLibraries& m_libs;
    int m_fd;
    SF_INFO m_info{};
    SNDFILE* m_file = nullptr;
};

class PlaybackDevice {
public:
    // Opened without waiting, so a device held by another program fails at
    // once instead of stalling the caller; writes then block as usual.
    explicit PlaybackDevice(const SoundLibraries& libs) : m_libs(libs)
    {
        if (m_libs.sndPcmOpen(&m_pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            m_pcm = nullptr;
            return;
        }
        m_libs.sndPcmNonblock(m_pcm, 0);
    }
    ~PlaybackDevice()
    {
        if (m_pcm != nullptr)
            m_libs.sndPcmClose(m_pcm);
    }
    PlaybackDevice(const PlaybackDevice&) = delete;
    PlaybackDevice& operator=(const PlaybackDevice&) = delete;

    bool Configure(int channels, int rate)
    {
        return m_pcm != nullptr
               && m_libs.sndPcmSetParams(m_pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                                     static_cast<unsigned>(channels),
                                     static_cast<unsigned>(rate), 1, kLatencyUs)
                      == 0;
    }

    bool Write(const short* frames, snd_pcm_uframes_t count)
    {
        while (count > 0) {
            snd_pcm_sframes_t n = m_libs.sndPcmWritei(m_pcm, frames, count);
            if (n < 0)
                n = m_libs.sndPcmRecover(m_pcm, static_cast<int>(n), 1);
            if (n < 0)
                return false;
            frames += static_cast<std::size_t>(n) * m_channels;
            count -= static_cast<snd_pcm_uframes_t>(n);
        }
        return true;
    }

    void SetChannels(int channels) { m_channels = static_cast<std::size_t>(channels); }
    void Drain() { m_libs.sndPcmDrain(m_pcm); }

private:
    const SoundLibraries& m_libs;
    snd_pcm_t* m_pcm = nullptr;
    std::size_t m_channels = 1;
};

}  // namespace

void AlsaSound::PlaySync(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return;
    // The file first: a missing one must not load the libraries.
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return;
    const SoundLibraries& libs = Libraries();
    if (!libs.loaded) {
        ::close(fd);
        return;
    }
    SoundFile file(libs, fd);
    if (!file.IsPlayable())
        return;
    const int channels = file.Info().channels;
    PlaybackDevice device(libs);
    if (!device.Configure(channels, file.Info().samplerate))
        return;
    device.SetChannels(channels);
    short buffer[kFramesPerWrite * kMaxChannels];
    for (;;) {
        const sf_count_t frames = libs.sfReadfShort(file.Get(), buffer, kFramesPerWrite);
        if (frames <= 0)
            break;
        if (!device.Write(buffer, static_cast<snd_pcm_uframes_t>(frames)))
            return;
    }
    device.Drain();
}

}  // namespace platform
