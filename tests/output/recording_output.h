// Output targets for tests: a screen that keeps the written characters and
// colours in rows of 80 cells, and a byte device that keeps what it got.
#pragma once

#include <string>
#include <vector>

#include "output/output.h"

namespace kw::test {

class RecordingScreen final : public ScreenOutput {
 public:
  explicit RecordingScreen(int rows = 25) : rows_(rows, std::string(80, '.')), colours_(rows, std::string(80, '-')) {}

  void WriteText(std::string_view text) override {
    for (char c : text) {
      if (row_ >= 0 && row_ < static_cast<int>(rows_.size()) && column_ >= 0 && column_ < 80) {
        rows_[row_][column_] = c;
        colours_[row_][column_] = colour_ < 0 ? '-' : static_cast<char>('a' + colour_);
      }
      ++column_;
    }
  }
  void WriteLine(std::string_view text) override {
    WriteText(text);
    column_ = 0;
    ++row_;
    ++lineEnds_;
  }
  void GotoXY(int column, int row) override {
    column_ = column;
    row_ = row;
  }
  int CursorColumn() const override { return column_; }
  int LastRow() const override { return static_cast<int>(rows_.size()) - 1; }
  void SetTextColour(std::uint8_t colour) override { colour_ = colour; }

  // Untouched cells read '.'; colours read '-' before any colour was set,
  // else 'a' + colour.
  const std::string& Row(int r) const { return rows_[r]; }
  const std::string& Colours(int r) const { return colours_[r]; }
  int lineEnds() const { return lineEnds_; }
  int row() const { return row_; }

 private:
  std::vector<std::string> rows_;
  std::vector<std::string> colours_;
  int row_ = 0;
  int column_ = 0;
  int colour_ = -1;
  int lineEnds_ = 0;
};

class StringDevice final : public ByteOutput {
 public:
  bool Write(std::string_view bytes) override {
    if (failAfter_ >= 0 && static_cast<int>(bytes_.size() + bytes.size()) > failAfter_) return false;
    bytes_ += bytes;
    return true;
  }
  const std::string& bytes() const { return bytes_; }
  // Refuses every write that would take the total beyond n bytes.
  void FailAfter(int n) { failAfter_ = n; }

 private:
  std::string bytes_;
  int failAfter_ = -1;
};

}  // namespace kw::test
