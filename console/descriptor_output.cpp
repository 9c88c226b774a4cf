// Text to a file descriptor, written out at a flush, with the cause of a failure kept.
#include "console/descriptor_output.h"

#include <cerrno>

#include "console/regular_file.h"

namespace console {

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char one = traits_type::to_char_type(c);
  return xsputn(&one, 1) == 1 ? c : traits_type::eof();
}

std::streamsize DescriptorOutput::xsputn(const char* text, std::streamsize count) {
  if (failure_ != 0) return 0;
  held_.append(text, static_cast<std::size_t>(count));
  if (held_.size() >= WriteOutBytes && !writeOut()) return 0;
  return count;
}

int DescriptorOutput::sync() { return writeOut() ? 0 : -1; }

bool DescriptorOutput::writeOut() {
  if (failure_ == 0 && !WriteAll(fd_, held_)) failure_ = errno;
  held_.clear();
  return failure_ == 0;
}

}  // namespace console
