// The bounded, thread-safe key queue.
// The window thread pushes, the program thread waits; closing wakes every waiter.
#include "console/key_queue.h"

#include <chrono>

namespace console {

// The notify comes after the lock is released, so a woken waiter need not block on the mutex; a
// refused push wakes no one.
bool KeyQueue::push(std::string key) {
  {
    std::lock_guard lock(mutex_);
    if (keys_.size() >= Capacity) return false;
    keys_.push_back(std::move(key));
  }
  changed_.notify_all();
  return true;
}

void KeyQueue::close() {
  {
    std::lock_guard lock(mutex_);
    // Setting the flag under the lock means a waiter cannot check its predicate between the change
    // and the notify and then sleep through it.
    closed_ = true;
  }
  changed_.notify_all();
}

bool KeyQueue::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

bool KeyQueue::empty() const {
  std::lock_guard lock(mutex_);
  return keys_.empty();
}

std::optional<std::string> KeyQueue::pop() {
  std::lock_guard lock(mutex_);
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::optional<std::string> KeyQueue::waitPop() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return closed_ || !keys_.empty(); });
  // Keys queued before the close are still handed out; only an empty queue gives nothing.
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::optional<std::string> KeyQueue::waitPopFor(double seconds) {
  std::unique_lock lock(mutex_);
  // The predicate guards against spurious wakeups, and a timeout with no key gives nothing.
  changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return closed_ || !keys_.empty(); });
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void KeyQueue::clear() {
  std::lock_guard lock(mutex_);
  keys_.clear();
}

}  // namespace console
