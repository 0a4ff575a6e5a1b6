// Names from the command line and from files reach a terminal with their
// control bytes made visible: a name holding ESC [ 2 J must not clear the
// user's screen. While a tool's standard output or standard error is a
// terminal, every byte below 0x20 but LF and TAB, DEL and the C1 controls
// (U+0080..U+009F) are written as their code page 437 glyph (ESC as '←')
// or U+FFFD; files and pipes get the bytes unchanged.
#pragma once

#include <unistd.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "text/cp437.h"

namespace kw::cli {

class VisibleControlBuffer : public std::streambuf {
 public:
  explicit VisibleControlBuffer(std::streambuf* target) : target_(target) {}
  ~VisibleControlBuffer() override { FlushPending(); }
  VisibleControlBuffer(const VisibleControlBuffer&) = delete;
  VisibleControlBuffer& operator=(const VisibleControlBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return Put(traits_type::to_char_type(c)) ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i)
      if (!Put(s[i])) return i;
    return n;
  }
  int sync() override { return FlushPending() && target_->pubsync() == 0 ? 0 : -1; }

 private:
  bool Send(std::string_view bytes) {
    return target_->sputn(bytes.data(), static_cast<std::streamsize>(bytes.size())) ==
           static_cast<std::streamsize>(bytes.size());
  }
  bool FlushPending() {
    if (!pendingC2_) return true;
    pendingC2_ = false;
    return Send("\xC2");
  }
  bool Put(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (pendingC2_) {
      pendingC2_ = false;
      // A C1 control in UTF-8 (C2 80 .. C2 9F).
      if (u >= 0x80 && u <= 0x9F) return Send("\xEF\xBF\xBD");
      if (!Send("\xC2")) return false;
    }
    if (u == 0xC2) {
      pendingC2_ = true;
      return true;
    }
    if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7F) return Send(Cp437ToUtf8Bytes(std::string_view(&c, 1)));
    return Send(std::string_view(&c, 1));
  }
  std::streambuf* target_;
  bool pendingC2_ = false;
};

// Puts the filter in front of `stream` for the life of the object when the
// descriptor `fd` is a terminal.
class VisibleControlsOnTerminal {
 public:
  VisibleControlsOnTerminal(std::ostream& stream, int fd)
      : stream_(stream), filter_(stream.rdbuf()), active_(::isatty(fd) == 1) {
    if (active_) stream_.rdbuf(&filter_);
  }
  ~VisibleControlsOnTerminal() {
    if (!active_) return;
    stream_.flush();
    stream_.rdbuf(filter_.Target());
  }
  VisibleControlsOnTerminal(const VisibleControlsOnTerminal&) = delete;
  VisibleControlsOnTerminal& operator=(const VisibleControlsOnTerminal&) = delete;

 private:
  struct Filter : VisibleControlBuffer {
    explicit Filter(std::streambuf* target) : VisibleControlBuffer(target), target_(target) {}
    std::streambuf* Target() const { return target_; }
    std::streambuf* target_;
  };
  std::ostream& stream_;
  Filter filter_;
  bool active_;
};

}  // namespace kw::cli
