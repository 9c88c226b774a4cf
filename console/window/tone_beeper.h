// The console beep through OpenAL Soft: a 0.2 s tone of 783.99 Hz.
// A machine without a sound device gets silence; nothing here can fail the program.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <mutex>

namespace console::window {

class ToneBeeper {
 public:
  // Chooses OpenAL Soft's output before its first call and prepares the tone. Must run on
  // the main thread before any other thread starts, since it may set an environment variable.
  ToneBeeper();
  ~ToneBeeper();
  ToneBeeper(const ToneBeeper&) = delete;
  ToneBeeper& operator=(const ToneBeeper&) = delete;

  // Starts the tone and returns at once; a tone still sounding starts again.
  void start();
  // Pauses the sound output once the tone has ended, so that no mixing runs while the program
  // is quiet. Called now and then from the window thread.
  void pauseWhenQuiet();

 private:
  LPALCDEVICEPAUSESOFT pauseDevice_ = nullptr;  // the output pause and resume, when OpenAL offers them
  LPALCDEVICERESUMESOFT resumeDevice_ = nullptr;
  std::mutex mutex_;
  bool sounding_ = false;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  ALuint buffer_ = 0;
  ALuint source_ = 0;
};

}  // namespace console::window
