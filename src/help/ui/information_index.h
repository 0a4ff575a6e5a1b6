// The "Informationsindex": every page name of the current help files in
// index order, with a cursor moved by keys, the mouse, the scroll column and
// a quick search on typed letters; Return or "Anzeigen" shows the page under
// the cursor. Over the program's help it lists the help topics, over a
// map's information files the places that have a page.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "help/help_files.h"

namespace kw {

struct Toolkit;

// Cursor steps of the scroll column, by the row clicked (the location index
// uses the same steps).
extern const std::array<std::int32_t, 41> kInfoScrollSteps;

// The cursor of the index: the record under it (1..count; 1 while the index
// is empty) and the typed prefix (at most 40 characters).
struct InfoIndexCursor {
  std::uint64_t record = 1;
  std::string prefix;
};

// The quick search after a key (0: no new key, the prefix is searched as it
// stands). Backspace drops the prefix's last character, a character 32..254
// is appended. The cursor goes to the first record whose name begins with
// the prefix (case and accents ignored). A typed character that no name
// continues is refused: the prefix and the cursor stay as they were; with
// key 0 the prefix is shortened until it matches or is empty. An empty
// prefix after Backspace puts the cursor on record 1.
void InfoQuickSearch(HelpState& help, InfoIndexCursor& cursor, std::uint16_t key);

// Runs the index over the current help files until the user leaves it;
// pages are shown from inside it, and F4 on such a page comes back to the
// index. Missing files show "Hilfe-Datei nicht gefunden" and nothing else.
// A record without a page and an empty index are not faults: Return does
// nothing then.
void InformationIndex(Toolkit& tk, HelpState& help);

}  // namespace kw
