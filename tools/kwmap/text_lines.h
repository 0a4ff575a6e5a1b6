// Line-by-line reading of the tools' text inputs (map text, substitution
// source, the town list): lines end at '\n', a '\r' before it is dropped, and
// fields within a line are separated by tabs.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kw {

class TextLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}

  // The next line without its line end; false after the last one. A last
  // line without '\n' is a line; nothing after a final '\n' is.
  bool Next(std::string_view& line);
  // The number (from 1) of the line Next gave last.
  std::size_t number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t number_ = 0;
};

// The tab-separated fields of a line; a line without a tab is one field.
std::vector<std::string_view> SplitTabs(std::string_view line);

}  // namespace kw
