#include "platform/audio/sdl_mixer_device.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include <dlfcn.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <fmt/format.h>

namespace platform {

namespace {
// Frames per mixing pass: about 23 ms at 44.1 kHz, short enough that a click lands with its tap.
constexpr int kChunkFrames = 1024;
// Far beyond any real need; a runaway caller gets refused voices instead of unbounded channels.
constexpr int kMaxChannels = 1024;
// The mix's headroom before the limiter. Every clip peaks near -1 dBFS and the music plays under the
// effects, so an effect over the music sums past full scale; 1.5 dB down, a 30 s round with the
// autopilot needs the limiter about 6 % of the time, mostly by under half a decibel.
constexpr float kMixHeadroomDb = -1.5f;

bool deviceOpen = false;

void LimitMix(void* limiter, Uint8* stream, int len) {
  static_cast<MixLimiter*>(limiter)->Process(
      std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / sizeof(float)));
}

// ALSA's library prints its own errors on standard error: eight lines or more when there is no
// sound card, before SDL reports the failure once. Its handler takes them instead, counting them
// and keeping the first and the last; the device writes them as one note in its log once it has
// opened (or failed to) and again when it closes. SDL's device-watching thread calls ALSA too, so
// the handler only records, under a lock, and never writes to the log itself.
struct AlsaMessages {
  std::mutex mutex;
  int count = 0;
  std::string first;
  std::string last;
} alsa;

void AlsaMessage(const char* file, int line, const char* function, int, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string message = fmt::format("{} ({}:{}, {})", text, file ? file : "", line, function ? function : "");
  std::lock_guard lock(alsa.mutex);
  if (++alsa.count == 1) alsa.first = message;
  alsa.last = std::move(message);
}

// SDL loads libasound itself when it tries the ALSA driver; the handler is set in that same library
// (one copy per process), which is loaded here the same way so that the game needs no link to it.
void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static const SetHandler setHandler = []() -> SetHandler {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    return library ? reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")) : nullptr;
  }();
  if (setHandler) setHandler(&AlsaMessage);
}

// Writes what ALSA reported since the last call as one note, and forgets it.
void NoteAlsaMessages(Log* log, std::string_view when) {
  std::lock_guard lock(alsa.mutex);
  if (log && alsa.count > 0) {
    log->Info(fmt::format("Audio: ALSA reported {} errors {}; the first: {}; the last: {}", alsa.count, when,
                          alsa.first, alsa.last));
  }
  alsa.count = 0;
  alsa.first.clear();
  alsa.last.clear();
}

int MixerVolume(float volume) {
  if (!(volume > 0)) return 0;  // also NaN
  return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlMixerAudioDevice::Converted::~Converted() {
  if (chunk) Mix_FreeChunk(chunk);
}

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Create(Log& log) {
  if (deviceOpen) {
    log.Error("SdlMixerAudioDevice::Create: a mixer device is already open; use that one");
    return nullptr;
  }
  QuietAlsa();
  NoteAlsaMessages(nullptr, {});
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Warning(fmt::format("Audio: no audio device ({}); playing without sound", SDL_GetError()));
    NoteAlsaMessages(&log, "while the device opened");
    return nullptr;
  }
  // Floating point, and no format change allowed (SDL converts for the hardware after us): the
  // mixer's sum may then go past full scale without being cut off, and the limiter brings it back
  // smoothly instead of the hard clipping an integer mix would do.
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_F32SYS, 2, kChunkFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    log.Warning(
        fmt::format("Audio: the audio device would not open ({}); playing without sound", Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    NoteAlsaMessages(&log, "while the device opened");
    return nullptr;
  }
  // The mixer may have settled for another rate or channel count than asked; clips follow it.
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  NoteAlsaMessages(&log, "while the device opened");
  return std::unique_ptr<SdlMixerAudioDevice>(new SdlMixerAudioDevice(log, frequency, format, channels));
}

SdlMixerAudioDevice::SdlMixerAudioDevice(Log& log, int frequency, std::uint16_t format, int channels)
    : log_(log),
      frequency_(frequency),
      format_(format),
      outputChannels_(channels),
      frameBytes_(static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels) {
  deviceOpen = true;
  channelCount_ = Mix_AllocateChannels(kInitialChannels);
  channelOwner_.assign(static_cast<std::size_t>(channelCount_), 0);
  if (format == AUDIO_F32SYS) {
    limiter_ =
        std::make_unique<MixLimiter>(frequency, channels, MixLimiterSettings{.inputGainDb = kMixHeadroomDb});
    Mix_SetPostMix(LimitMix, limiter_.get());
  } else {
    log_.Warning(
        fmt::format("Audio: the mixer opened with sample format {:#x}, not floating point; the mix "
                    "is not limited",
                    format));
  }
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  // Chunks may only be freed once no channel reads them, and only while the mixer is open.
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  for (auto& [id, voice] : voices_) {
    if (voice.ownChunk) Mix_FreeChunk(voice.ownChunk);
  }
  voices_.clear();
  clips_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  NoteAlsaMessages(&log_, "while the device was open");
  deviceOpen = false;
}

std::vector<std::uint8_t> SdlMixerAudioDevice::Convert(const AudioClip& clip) const {
  const int channels = clip.channels();
  if (clip.sampleRate() <= 0 || channels <= 0) {
    log_.Error(fmt::format("SdlMixerAudioDevice: clip \"{}\" has {} Hz and {} channels; it stays silent",
                           clip.name(), clip.sampleRate(), channels));
    return {};
  }
  const std::size_t frames = clip.samples().size() / static_cast<std::size_t>(channels);
  if (frames == 0) return {};
  std::vector<float> samples(clip.samples().begin(),
                             clip.samples().begin() + static_cast<std::ptrdiff_t>(frames * channels));
  // A stray sample beyond full scale would wrap or crack in integer formats.
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;

  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), clip.sampleRate(),
                                               format_, static_cast<Uint8>(outputChannels_), frequency_);
  if (!stream) {
    log_.Error(fmt::format("SdlMixerAudioDevice: clip \"{}\" cannot be converted ({}); it stays silent",
                           clip.name(), SDL_GetError()));
    return {};
  }
  std::vector<std::uint8_t> out;
  if (SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(float))) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
    out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  SDL_FreeAudioStream(stream);
  out.resize(out.size() - out.size() % static_cast<std::size_t>(frameBytes_));
  return out;
}

std::shared_ptr<SdlMixerAudioDevice::Converted> SdlMixerAudioDevice::ConvertedFor(const AudioClip& clip) {
  auto it = clips_.find(&clip);
  // The same address with another life token is a new clip where a destroyed one used to be.
  if (it != clips_.end() && it->second->life == clip.life()) return it->second;
  auto converted = std::make_shared<Converted>();
  converted->life = clip.life();
  converted->pcm = Convert(clip);
  if (!converted->pcm.empty()) {
    converted->chunk = Mix_QuickLoad_RAW(converted->pcm.data(), static_cast<Uint32>(converted->pcm.size()));
    if (!converted->chunk) {
      log_.Error(fmt::format("SdlMixerAudioDevice: clip \"{}\" cannot be loaded ({}); it stays silent",
                             clip.name(), Mix_GetError()));
    }
  }
  clips_[&clip] = converted;
  return converted;
}

int SdlMixerAudioDevice::FreeChannel() {
  int channel = -1;
  for (int c = 0; c < channelCount_ && channel < 0; ++c) {
    if (!Mix_Playing(c)) channel = c;
  }
  if (channel < 0 && channelCount_ < kMaxChannels) {
    channel = channelCount_;
    channelCount_ = Mix_AllocateChannels(std::min(channelCount_ * 2, kMaxChannels));
    channelOwner_.resize(static_cast<std::size_t>(channelCount_), 0);
    if (channel >= channelCount_) channel = -1;
  }
  if (channel < 0) {
    log_.Error(
        fmt::format("SdlMixerAudioDevice: all {} channels are busy; a voice is dropped", channelCount_));
    return -1;
  }
  return channel;
}

void SdlMixerAudioDevice::StartVoice(VoiceId id, const AudioClip& clip, const PlayedClip& play, float volume,
                                     double offsetSeconds) {
  StopVoice(id);  // the same id again restarts the voice
  std::shared_ptr<Converted> converted = ConvertedFor(clip);
  if (!converted->chunk) return;

  const std::size_t total = converted->pcm.size();
  std::size_t offset = 0;
  if (offsetSeconds > 0 && std::isfinite(offsetSeconds)) {
    double bytes = std::floor(offsetSeconds * frequency_) * frameBytes_;
    if (play.loop) bytes = std::fmod(bytes, static_cast<double>(total));
    offset = static_cast<std::size_t>(std::min(bytes, static_cast<double>(total)));
  }
  // A one-shot moved over just as it ended has nothing left to play.
  if (offset >= total) return;

  Voice voice;
  voice.clip = converted;
  if (offset > 0) {
    if (play.loop) {
      // Looping the clip rotated to start at the offset sounds exactly like looping from there.
      voice.ownPcm.reserve(total);
      voice.ownPcm.insert(voice.ownPcm.end(), converted->pcm.begin() + static_cast<std::ptrdiff_t>(offset),
                          converted->pcm.end());
      voice.ownPcm.insert(voice.ownPcm.end(), converted->pcm.begin(),
                          converted->pcm.begin() + static_cast<std::ptrdiff_t>(offset));
      voice.ownChunk = Mix_QuickLoad_RAW(voice.ownPcm.data(), static_cast<Uint32>(total));
    } else {
      voice.ownChunk = Mix_QuickLoad_RAW(converted->pcm.data() + offset, static_cast<Uint32>(total - offset));
    }
    if (!voice.ownChunk) {
      log_.Error(fmt::format("SdlMixerAudioDevice: \"{}\" cannot start part-way ({}); it stays silent",
                             clip.name(), Mix_GetError()));
      return;
    }
  }
  Mix_Chunk* chunk = voice.ownChunk ? voice.ownChunk : converted->chunk;
  const int channel = FreeChannel();
  bool playing = false;
  if (channel >= 0) {
    // Before playing: the channel still has the volume of whatever played on it last.
    Mix_Volume(channel, MixerVolume(volume));
    playing = Mix_PlayChannel(channel, chunk, play.loop ? -1 : 0) >= 0;
    if (!playing)
      log_.Error(fmt::format("SdlMixerAudioDevice: \"{}\" would not play ({})", clip.name(), Mix_GetError()));
  }
  if (!playing) {
    if (voice.ownChunk) Mix_FreeChunk(voice.ownChunk);
    return;
  }
  if (VoiceId previous = channelOwner_[static_cast<std::size_t>(channel)]; previous != 0) {
    if (auto stale = voices_.find(previous); stale != voices_.end()) Forget(stale);
  }
  channelOwner_[static_cast<std::size_t>(channel)] = id;
  voice.channel = channel;
  voices_.emplace(id, std::move(voice));
}

void SdlMixerAudioDevice::Forget(std::map<VoiceId, Voice>::iterator it) {
  Voice& voice = it->second;
  auto& owner = channelOwner_[static_cast<std::size_t>(voice.channel)];
  if (owner == it->first) owner = 0;
  // Freeing a chunk halts whatever channel still plays it.
  if (voice.ownChunk) Mix_FreeChunk(voice.ownChunk);
  voices_.erase(it);
}

void SdlMixerAudioDevice::StopVoice(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  Mix_HaltChannel(it->second.channel);
  Forget(it);
}

void SdlMixerAudioDevice::SetVoiceVolume(VoiceId id, float volume) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  Mix_Volume(it->second.channel, MixerVolume(volume));
}

void SdlMixerAudioDevice::Update() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    auto next = std::next(it);
    if (!it->second.clip->life->alive) {
      StopVoice(it->first);
    } else if (!Mix_Playing(it->second.channel)) {
      Forget(it);
    }
    it = next;
  }
  std::erase_if(clips_, [](const auto& entry) { return !entry.second->life->alive; });
}

std::optional<int> SdlMixerAudioDevice::ChannelOf(VoiceId id) const {
  auto it = voices_.find(id);
  if (it == voices_.end()) return std::nullopt;
  return it->second.channel;
}

}  // namespace platform
