// The console beep through OpenAL Soft: a 0.2 s tone of 783.99 Hz.
// A machine without a sound device gets silence; nothing here can fail the program.
#pragma once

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
  bool audible() const { return source_ != 0; }

 private:
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  unsigned buffer_ = 0;
  unsigned source_ = 0;
};

}  // namespace console::window
