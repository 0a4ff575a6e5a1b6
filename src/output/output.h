// Where itinerary and cost text goes: the screen, the printer or a text file.
// All of it is written through OutText and OutLine, so one routine produces
// the same lines for all three.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "route/road_avoidance.h"
#include "settings/settings.h"

namespace kw {

enum class OutputMode : std::uint8_t { kScreen = 0, kPrinter = 1, kFile = 2 };

// The window text primitives the screen variant writes through; the toolkit
// provides them for the window the itinerary is shown in.
class ScreenOutput {
 public:
  virtual ~ScreenOutput() = default;
  // Writes at the cursor, which moves on.
  virtual void WriteText(std::string_view text) = 0;
  // Writes at the cursor and moves the cursor to column 0 of the next row.
  virtual void WriteLine(std::string_view text) = 0;
  virtual void GotoXY(int column, int row) = 0;
  virtual int CursorColumn() const = 0;
  // Last row of the output window.
  virtual int LastRow() const = 0;
  virtual void SetTextColour(std::uint8_t colour) = 0;
};

// The printer device or the open text file.
class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  // Returns false when the bytes could not be written.
  virtual bool Write(std::string_view bytes) = 0;
};

// A device that keeps every byte written to it: a print job or the text of a
// file is made in memory first and then handed on whole.
class ByteBuffer final : public ByteOutput {
 public:
  bool Write(std::string_view bytes) override {
    bytes_ += bytes;
    return true;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Line end of the printer and of text files.
inline constexpr std::string_view kLineEnd = "\r\n";

// A print job for a spooler whose text filter reads UTF-8 (the default
// printer): the CP437 text in UTF-8 with LF line ends; form feeds stay.
class Utf8TextBuffer final : public ByteOutput {
 public:
  bool Write(std::string_view bytes) override;
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

struct Output {
  OutputMode mode = OutputMode::kScreen;
  ScreenOutput* screen = nullptr;  // for kScreen
  ByteOutput* device = nullptr;    // for kPrinter and kFile
  // A printer that takes text only: the underlined rule of the cost
  // analysis is a row of '-' (the caller gives empty printer codes).
  bool plainText = false;
  // Set when a write to the device failed; later text is dropped, and the
  // caller reports the failure once everything is written.
  bool failed = false;
};

void OutText(Output& out, std::string_view text);
void OutLine(Output& out, std::string_view text);

// "100% Zeit, 0% Strecke, 0% Kosten", with " mit Zwischenziel" for a
// continued route; at most 54 characters. Road classes the search left out
// follow after "; " ("; ohne Autobahn").
std::string WeightsText(const RouteWeights& weights, int partialRoutes, const RoadAvoidance& avoided = {});

}  // namespace kw
