#include "search/ui/place_line_search.h"

#include <cstdint>
#include <string>

#include "search/ui/not_found_box.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

namespace kw {

int SearchPlaceOfLine(Toolkit& tk, PlaceSelection& selection, WindowLayout& layout, Control* line,
                      std::string_view message) {
  ShowMessage(tk, kMessageInfo, message);
  const SelectedPlace found = SelectPlace(tk, selection, line->Input().text);
  if (found.outcome == SelectOutcome::kChosen) {
    CloseWindow(tk);
    return found.place;
  }
  if (found.outcome == SelectOutcome::kNotFound) {
    NotFoundBox(tk, layout, line);
  } else {
    CloseWindow(tk);
    SetFocus(tk, line);
  }
  return 0;
}

PlaceId SearchPlaceWithStatus(Toolkit& tk, PlaceSelection& selection, std::string_view text,
                              const SearchStatusField& field) {
  constexpr std::string_view kSearching = "Ort wird gesucht";
  const std::string blank(static_cast<std::size_t>(field.width), ' ');
  SetColors(tk, palette::kDialog);
  WriteAt(tk, field.left, field.row, blank);
  WriteAt(tk, field.messageColumn, field.row, kSearching);
  // The search's progress dots follow the message, not the input line's
  // cursor (they would overwrite the typed name).
  GotoXY(tk, field.messageColumn + static_cast<int>(kSearching.size()), field.row);
  const SelectedPlace found = SelectPlace(tk, selection, text);
  // A place taken ends the search: the message goes, also from a window that
  // stays on the screen behind the next one.
  if (found.outcome == SelectOutcome::kChosen) {
    SetColors(tk, palette::kDialog);
    WriteAt(tk, field.left, field.row, blank);
    return found.place;
  }
  if (found.outcome == SelectOutcome::kNotFound) {
    SetColors(tk, palette::kNotFoundField);
    WriteAt(tk, field.left, field.row, CentreText("Ort nicht gefunden", static_cast<std::uint8_t>(field.width)));
  } else {
    SetColors(tk, palette::kDialog);
    WriteAt(tk, field.left, field.row, blank);
  }
  SetColors(tk, palette::kInputField);
  return 0;
}

}  // namespace kw
