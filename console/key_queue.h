// The key queue between the presentation (which pushes keys and the window's closing) and the
// program thread (which takes them). The one object both threads share besides the screen model.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace console {

class KeyQueue {
 public:
  static constexpr std::size_t Capacity = 15;

  // Adds a key; a key pushed while 15 are waiting is dropped (returns false).
  bool push(std::string key);
  // The window was closed: every wait ends, and the program ends at its next console call.
  void close();
  bool closed() const;
  bool empty() const;

  std::optional<std::string> pop();  // the oldest key, if any
  // Blocks without spinning until a key is there or the window is closed (then empty).
  std::optional<std::string> waitPop();
  // The same, giving up after `seconds` (real time) with nothing.
  std::optional<std::string> waitPopFor(double seconds);
  void clear();

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> keys_;
  bool closed_ = false;
};

}  // namespace console
