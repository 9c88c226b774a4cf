// The console beep through OpenAL Soft, with silence as the fallback on a machine without sound.
// OpenAL Soft reads its backend list once, at its first call, so the choice is made up front.
#include "console/window/tone_beeper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace console::window {

namespace {

constexpr int SampleRate = 44100;
constexpr double ToneHertz = 783.99;
constexpr double ToneSeconds = 0.2;

// True when a sound server or a playback device is there to be found. Without one, the
// sound backends would only fail to open (and some print their complaints to stderr).
bool SoundOutputLikely() {
  namespace fs = std::filesystem;
  std::error_code ignored;
  if (std::getenv("PULSE_SERVER")) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    if (fs::exists(fs::path(runtime) / "pulse" / "native", ignored)) return true;
    if (fs::exists(fs::path(runtime) / "pipewire-0", ignored)) return true;
  }
  for (const auto& entry : fs::directory_iterator("/dev/snd", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("pcmC") && name.ends_with("p")) return true;
  }
  return false;
}

// One tone as 16-bit mono samples; short ramps at both ends keep it free of clicks.
std::vector<int16_t> ToneSamples() {
  const int count = static_cast<int>(SampleRate * ToneSeconds);
  const int ramp = SampleRate / 500;  // 2 ms
  std::vector<int16_t> samples(count);
  for (int i = 0; i < count; ++i) {
    const double envelope = std::min({1.0, double(i) / ramp, double(count - 1 - i) / ramp});
    const double wave = std::sin(2.0 * std::numbers::pi * ToneHertz * i / SampleRate);
    samples[i] = static_cast<int16_t>(std::lround(12000.0 * envelope * wave));
  }
  return samples;
}

}  // namespace

ToneBeeper::ToneBeeper() {
  // A user's own choice of backend stands; otherwise a machine with no sound output gets
  // OpenAL Soft's null output, which accepts the tone and plays it to nowhere.
  if (!std::getenv("ALSOFT_DRIVERS") && !SoundOutputLikely()) setenv("ALSOFT_DRIVERS", "null", 1);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return;
  }
  device_ = device;
  context_ = context;
  const auto samples = ToneSamples();
  alGenBuffers(1, &buffer_);
  alBufferData(buffer_, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
               SampleRate);
  alGenSources(1, &source_);
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
  if (alGetError() != AL_NO_ERROR) source_ = 0;  // silence from here on
  // An open output mixes silence all the time; paused between tones it costs nothing.
  if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
    pauseDevice_ = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
    resumeDevice_ = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
    if (pauseDevice_ && resumeDevice_) pauseDevice_(device_);
  }
}

ToneBeeper::~ToneBeeper() {
  if (!context_) return;
  if (source_) alDeleteSources(1, &source_);
  if (buffer_) alDeleteBuffers(1, &buffer_);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void ToneBeeper::start() {
  if (!source_) return;
  std::lock_guard lock(mutex_);
  if (!sounding_ && resumeDevice_) resumeDevice_(device_);
  sounding_ = true;
  alSourceStop(source_);
  alSourceRewind(source_);
  alSourcePlay(source_);
}

void ToneBeeper::pauseWhenQuiet() {
  std::lock_guard lock(mutex_);
  if (!sounding_ || !pauseDevice_) return;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return;
  pauseDevice_(device_);
  sounding_ = false;
}

}  // namespace console::window
