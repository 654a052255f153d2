#include "platform/posix/AlsaSound.h"

#include <alsa/asoundlib.h>
#include <sndfile.h>
#include <sys/stat.h>

namespace platform {

namespace {

constexpr int kMaxChannels = 8;
constexpr sf_count_t kFramesPerWrite = 1024;
// Latency the device is asked for, microseconds.
constexpr unsigned kLatencyUs = 200000;

// ALSA reports a missing card on standard error from inside the library; the
// service's contract is to do nothing quietly.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

bool IsRegularFile(const char* path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

class SoundFile {
public:
    explicit SoundFile(const char* path) { m_file = sf_open(path, SFM_READ, &m_info); }
    ~SoundFile()
    {
        if (m_file != nullptr)
            sf_close(m_file);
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
    SF_INFO m_info{};
    SNDFILE* m_file = nullptr;
};

class PlaybackDevice {
public:
    // Opened without waiting, so a device held by another program fails at
    // once instead of stalling the caller; writes then block as usual.
    PlaybackDevice()
    {
        if (snd_pcm_open(&m_pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            m_pcm = nullptr;
            return;
        }
        snd_pcm_nonblock(m_pcm, 0);
    }
    ~PlaybackDevice()
    {
        if (m_pcm != nullptr)
            snd_pcm_close(m_pcm);
    }
    PlaybackDevice(const PlaybackDevice&) = delete;
    PlaybackDevice& operator=(const PlaybackDevice&) = delete;

    bool Configure(int channels, int rate)
    {
        return m_pcm != nullptr
               && snd_pcm_set_params(m_pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                                     static_cast<unsigned>(channels),
                                     static_cast<unsigned>(rate), 1, kLatencyUs)
                      == 0;
    }

    bool Write(const short* frames, snd_pcm_uframes_t count)
    {
        while (count > 0) {
            snd_pcm_sframes_t n = snd_pcm_writei(m_pcm, frames, count);
            if (n < 0)
                n = snd_pcm_recover(m_pcm, static_cast<int>(n), 1);
            if (n < 0)
                return false;
            frames += static_cast<std::size_t>(n) * m_channels;
            count -= static_cast<snd_pcm_uframes_t>(n);
        }
        return true;
    }

    void SetChannels(int channels) { m_channels = static_cast<std::size_t>(channels); }
    void Drain() { snd_pcm_drain(m_pcm); }

private:
    snd_pcm_t* m_pcm = nullptr;
    std::size_t m_channels = 1;
};

}  // namespace

AlsaSound::AlsaSound()
{
    snd_lib_error_set_handler(IgnoreAlsaError);
}

void AlsaSound::PlaySync(const char* path)
{
    if (path == nullptr || path[0] == '\0' || !IsRegularFile(path))
        return;
    SoundFile file(path);
    if (!file.IsPlayable())
        return;
    const int channels = file.Info().channels;
    PlaybackDevice device;
    if (!device.Configure(channels, file.Info().samplerate))
        return;
    device.SetChannels(channels);
    short buffer[kFramesPerWrite * kMaxChannels];
    for (;;) {
        const sf_count_t frames = sf_readf_short(file.Get(), buffer, kFramesPerWrite);
        if (frames <= 0)
            break;
        if (!device.Write(buffer, static_cast<snd_pcm_uframes_t>(frames)))
            return;
    }
    device.Drain();
}

}  // namespace platform
