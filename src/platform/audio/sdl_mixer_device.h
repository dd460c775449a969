#pragma once
// SdlMixerAudioDevice: the sound hardware through SDL2_mixer. Each clip is converted once to the
// mixer's format and kept as a chunk while the clip lives; each voice plays on a mixer channel. The
// mixer sums in floating point and the whole mix goes through a MixLimiter before the hardware.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/mix_limiter.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

struct Mix_Chunk;

namespace platform {

class SdlMixerAudioDevice final : public AudioDevice {
 public:
  static constexpr int kFrequency = 44100;
  static constexpr int kInitialChannels = 32;

  // Opens the audio device; null (and one log line) when there is none, or when another mixer
  // device is still open (the mixer's channels are process-wide, so two would fight over them).
  static std::unique_ptr<SdlMixerAudioDevice> Create(Log& log);
  ~SdlMixerAudioDevice() override;
  SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
  SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

  void StartVoice(VoiceId id, const AudioClip& clip, const PlayedClip& play, float volume,
                  double offsetSeconds) override;
  void StopVoice(VoiceId id) override;
  void SetVoiceVolume(VoiceId id, float volume) override;
  // Forgets voices whose channel fell silent and clips that are gone.
  void Update() override;

  // The mixer channel a voice plays on; none once it has stopped or ended.
  std::optional<int> ChannelOf(VoiceId id) const;
  int channelCount() const { return channelCount_; }
  int cachedClipCount() const { return static_cast<int>(clips_.size()); }
  // The device's format as the mixer opened it.
  int frequency() const { return frequency_; }
  int outputChannels() const { return outputChannels_; }
  // SDL's sample format (AUDIO_F32SYS when the mix is limited).
  std::uint16_t format() const { return format_; }
  // Whether the whole mix passes through the limiter.
  bool limited() const { return limiter_ != nullptr; }

 private:
  // A clip in the mixer's format; shared by the voices that play it so that it outlives them.
  struct Converted {
    std::shared_ptr<detail::Life> life;
    std::vector<std::uint8_t> pcm;
    Mix_Chunk* chunk = nullptr;
    ~Converted();
  };
  struct Voice {
    int channel = -1;
    std::shared_ptr<Converted> clip;
    // Set when the voice plays something other than the whole cached chunk (a start part-way in).
    Mix_Chunk* ownChunk = nullptr;
    std::vector<std::uint8_t> ownPcm;
  };

  SdlMixerAudioDevice(Log& log, int frequency, std::uint16_t format, int channels);
  std::shared_ptr<Converted> ConvertedFor(const AudioClip& clip);
  std::vector<std::uint8_t> Convert(const AudioClip& clip) const;
  // A silent channel, made by allocating more when all are busy; -1 (and a log line) at the cap.
  int FreeChannel();
  void Forget(std::map<VoiceId, Voice>::iterator voice);

  Log& log_;
  int frequency_;
  std::uint16_t format_;
  int outputChannels_;
  int frameBytes_;
  int channelCount_ = 0;
  std::map<const AudioClip*, std::shared_ptr<Converted>> clips_;
  std::map<VoiceId, Voice> voices_;
  // The voice each channel was last given, so that a voice that ended on its own cannot stop the
  // voice that took its channel over.
  std::vector<VoiceId> channelOwner_;
  // Runs on the audio thread, inside the mixer's pass.
  std::unique_ptr<MixLimiter> limiter_;
};

}  // namespace platform
