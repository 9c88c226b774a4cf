// An output stream buffer on a file descriptor that keeps the cause of a failed write, so that
// its owner can tell a reader that has gone (EPIPE) from a full disk or a closed descriptor.
#pragma once

#include <streambuf>
#include <string>

namespace console {

class DescriptorOutput final : public std::streambuf {
 public:
  // Text is held until a flush of the stream, or until this much waits.
  static constexpr std::size_t WriteOutBytes = 64 * 1024;

  explicit DescriptorOutput(int fd) : fd_(fd) {}
  ~DescriptorOutput() override { sync(); }
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;

  // 0, or the platform error number of the first write that failed; nothing is written after it,
  // and the stream shows the failure.
  int failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool writeOut();

  int fd_;
  std::string held_;
  int failure_ = 0;
};

}  // namespace console
