// The toolkit's text output as the itinerary lines and the cost analysis
// write it: into the output window, or onto the screen when no window is
// open.
#pragma once

#include <cstdint>
#include <string_view>

#include "output/output.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

class ToolkitScreen final : public ScreenOutput {
 public:
  explicit ToolkitScreen(Toolkit& tk) : tk_(tk) {}
  void WriteText(std::string_view text) override { kw::WriteText(tk_, text); }
  void WriteLine(std::string_view text) override { kw::WriteLine(tk_, text); }
  void GotoXY(int column, int row) override { kw::GotoXY(tk_, column, row); }
  int CursorColumn() const override { return WhereX(tk_); }
  int LastRow() const override { return WindowHeight(tk_) - 1; }
  void SetTextColour(std::uint8_t colour) override { SetTextColor(tk_, colour); }

 private:
  Toolkit& tk_;
};

}  // namespace kw
