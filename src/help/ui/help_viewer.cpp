/*
 * Shows help pages in modal windows, one at a time, and reports pages that cannot be found.
 * ShowHelpPage looks the topic up, loads its bytes and runs one PageWindow for each page. A run
 * ends with a PageResult that either leaves the viewer or carries the next page, already loaded,
 * so a missing target is noticed while the old page is still open. The shared HelpState supplies
 * the index, the page texts and the history, which a page enters when it is left other than by
 * going back.
 */
#include "help/ui/help_viewer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "help/help_page.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/command_rows.h"
#include "ui/dialog_rows.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/menu.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/errors.h"
#include "ui/toolkit.h"
#include "ui/keys.h"

namespace kw {

namespace {

// Longest topic taken from a caller, and longest part of a link target quoted in a message; the
// lookup of a link uses its whole target.
constexpr std::size_t kMaxTopic = 81;
constexpr int kErrorX1 = 20, kErrorY1 = 10, kErrorX2 = 50, kErrorY2 = 15;

std::string MissingPageText(std::string_view name) {
  return "Hilfsseite " + std::string(name) + " nicht vorhanden.";
}

// The message cut into lines of at most `width` characters at blanks (a
// longer word is cut where the line ends).
std::vector<std::string> WrapText(std::string_view text, std::size_t width) {
  // With width 5, "ab cdefghij k" gives "ab", "cdefg" and "hij k". The width must be at least 1,
  // since a width of 0 would never shorten a long word. Repeated blanks give empty words, which
  // are skipped.
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t blank = text.find(' ', i);
    std::string_view word = text.substr(i, blank == std::string_view::npos ? std::string_view::npos : blank - i);
    i = blank == std::string_view::npos ? text.size() : blank + 1;
    while (!word.empty()) {
      const std::size_t need = line.empty() ? word.size() : line.size() + 1 + word.size();
      if (need <= width) {
        if (!line.empty()) line += ' ';
        line += word;
        word = {};
      } else if (line.empty()) {
        lines.emplace_back(word.substr(0, width));
        word.remove_prefix(width);
      } else {
        // The word is kept for the next pass, which meets an empty line and either places the word
        // or cuts it. The clear gives the moved-from string a known state.
        lines.push_back(std::move(line));
        line.clear();
      }
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

int RunColor(HelpRunKind kind) {
  switch (kind) {
    case HelpRunKind::kLink: return kHelpLinkColor;
    case HelpRunKind::kHighlight: return kHelpHighlightColor;
    case HelpRunKind::kPlain: break;
  }
  return kHelpTextColor;
}

// Writes the page's lines into the output window; lines beyond its height
// are not drawn (there is no scrolling).
void DrawPage(Toolkit& tk, const HelpPage& page, int height) {
  // Runs are written at the columns ReadHelpPage gave them, the same numbers the links carry, so a
  // click is tested against the picture drawn here.
  const int rows = std::min(static_cast<int>(page.lines.size()), height);
  for (int r = 0; r < rows; ++r) {
    SetTextColor(tk, kHelpTextColor);
    WriteAt(tk, 0, r, " ");
    for (const HelpRun& run : page.lines[static_cast<std::size_t>(r)].runs) {
      SetTextColor(tk, RunColor(run.kind));
      WriteAt(tk, run.column, r, run.text);
    }
  }
  SetTextColor(tk, kHelpTextColor);
}

// The links a click can follow: the first 200 of the page, on rows the
// window shows, their columns cut at the window's right edge as the text is.
std::vector<HelpLink> ClickableLinks(const HelpPage& page, int width, int height) {
  std::vector<HelpLink> links;
  const std::size_t n = std::min(page.links.size(), kMaxHelpLinks);
  for (std::size_t i = 0; i < n; ++i) {
    HelpLink link = page.links[i];
    if (link.row >= height) continue;
    // In a window 30 columns wide a link on columns 25 to 34 becomes 25 to 29. One on 32 to 40
    // becomes 30 to 29, an empty range that LinkAt never matches.
    link.firstColumn = std::min(link.firstColumn, width);
    link.lastColumn = std::min(link.lastColumn, width - 1);
    links.push_back(std::move(link));
  }
  return links;
}

// The result points into the given vector and holds only while that vector is unchanged.
const HelpLink* LinkAt(const std::vector<HelpLink>& links, int x, int y) {
  for (const HelpLink& link : links)
    if (link.row == y && link.firstColumn <= x && x <= link.lastColumn) return &link;
  return nullptr;
}

// A page that can be shown: its entry and its bytes.
struct ResolvedPage {
  HelpIndexEntry entry;
  std::string bytes;
};

// A failed lookup needs no check of its own: its empty entry has a negative position, for which
// ReadHelpPageBytes gives nullopt.
std::optional<ResolvedPage> Resolve(HelpState& help, const HelpIndexEntry& entry) {
  auto bytes = ReadHelpPageBytes(help, entry);
  if (!bytes) return std::nullopt;
  return ResolvedPage{entry, std::move(*bytes)};
}

// A page that is not there: the end of the program for its own help, the
// "Fehler" window for a map's information files.
void MissingPage(Toolkit& tk, const HelpState& help, std::string_view name) {
  if (help.owner == HelpFileOwner::kProgram) {
    ShutdownScreen(tk);
    FatalError(tk, MissingPageText(name));
  }
  ShowHelpError(tk, MissingPageText(name));
}

enum class PageExit : std::uint8_t { kLeave, kBack, kFollow };

// `next` is filled only for kBack and kFollow. The default kLeave lets Esc, the close box and F4
// end the window by setting done_ alone.
struct PageResult {
  PageExit exit = PageExit::kLeave;
  ResolvedPage next;
};

// The keys of a page window. The help keys are the viewer's own here: F1
// explains the viewer, Alt+F1 goes back a page.
enum class PageCommand { kHelpOnHelp, kIndex, kBack, kLeave };

// Made anew on each call: a function-local static of these rows crashes clang 14
// (the fuzz build), so the rows are returned by value.
CommandRows<PageCommand> PageRows() {
  using C = PageCommand;
  return {{
      {C::kHelpOnHelp, {kKeyF1}, {}, {1, "F1", "Hilfe"}},
      {C::kIndex, {kKeyF4}, {}, {2, "F4", "Index"}},
      {C::kBack, {kKeyAltF1}, {}, {3, "Alt-F1", u8"Zurück"_cp}},
      {C::kLeave, {kKeyEsc}, {}, {4, "Esc", "Abbruch"}},
  }};
}

// The page about the viewer closes on any key.
enum class HelpOnHelpCommand { kClose };

// One page window from its creation to its disposal.
class PageWindow {
 public:
  PageWindow(Toolkit& tk, HelpState& help, const ResolvedPage& shown) : tk_(tk), help_(help), shown_(shown) {}
  PageResult Run();

 private:
  EventUse Handle(const Event& ev);
  void Do(PageCommand command);
  // The page `next` is shown instead, or its absence reported.
  void GoTo(PageExit exit, std::optional<ResolvedPage> next, std::string_view name);

  Toolkit& tk_;
  HelpState& help_;
  // A reference, so the page must outlive the window; ShowHelpPage replaces its page only after
  // Run has returned.
  const ResolvedPage& shown_;
  CommandTable<PageCommand> commands_ = PageRows().Table();
  std::vector<HelpLink> links_;
  PageResult result_;
  bool done_ = false;
};

PageResult PageWindow::Run() {
  const HelpWindowRect r = FitHelpWindow(tk_, shown_.entry);
  Window* win = CreateWindow(tk_, r.x1, r.y1, r.x2, r.y2, kHelpFrameColor, kHelpBackground, shown_.entry.name);
  PageRows().AddHints(tk_);
  SetTextColor(tk_, kHelpTextColor);
  HideCursor(tk_);
  // True only if the mouse was hidden before, so the end of Run hides it again just in that case.
  const bool mouseShownHere = !MouseShown(tk_);
  if (mouseShownHere) ShowMouse(tk_);

  const int width = r.x2 - r.x1 + 1;
  const int height = r.y2 - r.y1 + 1;
  const HelpPage page = ReadHelpPage(shown_.bytes);
  DrawPage(tk_, page, height);
  links_ = ClickableLinks(page, width, height);

  RunModalLoop(tk_, ModalLoop{.handle = [this](Event& ev) { return Handle(ev); },
                              .settle = [this] { return done_; }});

  if (mouseShownHere) HideMouse(tk_);
  // After following links from A to B to C the history is A, B. Going back from C pops B and does
  // not push C, so the next step back reaches A. Leaving by Esc does push the page, which lets
  // ReopenLastHelpPage find it.
  if (result_.exit != PageExit::kBack) help_.history.Push(shown_.entry.record);
  DisposeWindow(tk_, win);
  return result_;
}

// Only moving the window is dispatched; other events end here.
EventUse PageWindow::Handle(const Event& ev) {
  // Commands are matched first; the switch below sees only events that belong to none of them.
  if (const std::optional<PageCommand> command = commands_.Find(ev)) {
    Do(*command);
    return EventUse::kTaken;
  }
  switch (ev.kind) {
    case evCloseBox: done_ = true; break;
    case evDragWindow: return EventUse::kPass;
    case evMouse:
      if (const HelpLink* link = LinkAt(links_, ev.x, ev.y))
        GoTo(PageExit::kFollow, Resolve(help_, FindHelpEntry(help_, link->target)),
             link->target.substr(0, kMaxTopic));
      break;
    default: break;
  }
  return EventUse::kTaken;
}

void PageWindow::Do(PageCommand command) {
  switch (command) {
    case PageCommand::kHelpOnHelp: HelpOnHelp(tk_, help_); break;
    case PageCommand::kIndex:
      // With the index already open, F4 just ends the viewer and control returns to it. Otherwise
      // the index is opened on top of this page, which stays open; an empty function leaves F4
      // without effect.
      if (help_.infoIndexOpen) done_ = true;
      else if (help_.openInformationIndex) help_.openInformationIndex();
      break;
    case PageCommand::kBack:
      if (!help_.history.empty()) {
        // The record leaves the history even if its page then proves missing, so another Alt+F1
        // tries the one before it.
        const HelpIndexEntry previous = ReadHelpRecord(help_, *help_.history.Pop());
        GoTo(PageExit::kBack, Resolve(help_, previous), previous.name);
      }
      break;
    case PageCommand::kLeave: done_ = true; break;
  }
}

void PageWindow::GoTo(PageExit exit, std::optional<ResolvedPage> next, std::string_view name) {
  // After the report, result_ and done_ are untouched and the current page stays open.
  if (!next) {
    MissingPage(tk_, help_, name);
    return;
  }
  result_.exit = exit;
  result_.next = std::move(*next);
  done_ = true;
}

PageResult RunPage(Toolkit& tk, HelpState& help, const ResolvedPage& shown) {
  PageWindow window(tk, help, shown);
  return window.Run();
}

}  // namespace

HelpWindowRect FitHelpWindow(const Toolkit& tk, const HelpIndexEntry& entry) {
  const int maxColumn = MaxColumn(tk);
  const int maxRow = MaxRow(tk);
  // Size is limited before position, because the room left for the corner depends on it. With
  // maxColumn 79, an entry of width 100 at column 50 gets width 78, then x 1 and right edge 78.
  // The inner max keeps each upper bound at 1 or more, as std::clamp needs.
  const int width = std::clamp<int>(entry.width, 1, std::max(1, maxColumn - 1));
  const int height = std::clamp<int>(entry.height, 1, std::max(1, maxRow - 2));
  const int x = std::clamp<int>(entry.column, 1, std::max(1, maxColumn - width));
  const int y = std::clamp<int>(entry.row, 1, std::max(1, maxRow - 1 - height));
  return {x, y, x + width - 1, y + height - 1};
}

void ShowHelpError(Toolkit& tk, std::string_view message) {
  OpenWindow(tk, kErrorX1, kErrorY1, kErrorX2, kErrorY2, palette::kGreyWindow, "Fehler");
  const std::vector<std::string> lines = WrapText(message, static_cast<std::size_t>(kErrorX2 - kErrorX1 + 1));
  // The window has 31 columns and 6 rows; further lines are dropped. An unbroken name of 81
  // characters makes the missing page message five lines long.
  for (std::size_t i = 0; i < lines.size() && i <= static_cast<std::size_t>(kErrorY2 - kErrorY1); ++i)
    WriteAt(tk, 0, static_cast<int>(i), lines[i]);
  WaitCloseWindow(tk);
}

void ShowHelpPage(Toolkit& tk, HelpState& help, std::string_view topic) {
  // Both tests are needed: helpFilesMissing is also false when no files have been opened yet.
  if (help.helpFilesMissing || !help.index.IsOpen()) {
    ShowHelpError(tk, "Hilfe-Datei nicht gefunden");
    return;
  }
  const std::string name(topic.substr(0, kMaxTopic));
  // Resolved before the menu bar, blinking or cursor is touched, so a missing topic leaves the
  // screen setup as it was.
  auto first = Resolve(help, FindHelpEntry(help, name));
  if (!first) {
    MissingPage(tk, help, name);
    return;
  }
  MenuBar* bar = tk.menuBar;
  if (bar) RemoveMenuBar(tk);
  DisableBlinking(tk);
  // Read before the first page, since every page window hides the cursor.
  const bool cursorWasShown = CursorShown(tk);

  ResolvedPage page = std::move(*first);
  for (;;) {
    PageResult r = RunPage(tk, help, page);
    if (r.exit == PageExit::kLeave) break;
    // The old window is already disposed here, so following many links neither stacks windows nor
    // deepens the call stack.
    page = std::move(r.next);
  }

  // The cursor comes back as it was before the viewer.
  if (cursorWasShown) ShowCursor(tk);
  if (bar) SetMenuBar(tk, *bar);
}

void ReopenLastHelpPage(Toolkit& tk, HelpState& help) {
  if (help.history.empty()) return;
  // The page is taken out of the history here and enters it again when the viewer is left from it,
  // so the same key can reopen it repeatedly.
  const std::string name = PopLastHelpPage(help);
  ShowHelpPage(tk, help, name);
}

void HelpOnHelp(Toolkit& tk, const HelpState& help) {
  OpenWindow(tk, 5, 5, 70, 15, palette::kGreyWindow, "Hilfe zum Informationssystem");
  const CommandRows<HelpOnHelpCommand> rows{{SpaceCloseRow(HelpOnHelpCommand::kClose, u8"Fenster schließen"_cp)}};
  rows.AddHints(tk);
  SetTextColor(tk, kHelpTextColor);
  // Only the file name is shown, in capitals: "data/help/city" becomes "CITY". A name without a
  // slash is kept whole.
  std::string base = help.baseName;
  const std::size_t slash = base.rfind('/');
  if (slash != std::string::npos) base.erase(0, slash + 1);
  UpperCaseString(base);
  WriteLine(tk, "Sie befinden sich im Informationssystem " + base);
  WriteLine(tk, "");
  WriteLine(tk, u8"Diese Seite wird durch beliebigen Tastendruck geschlossen."_cp);
  WriteLine(tk, u8"Danach haben Sie folgende Tasten zur Auswahl:"_cp);
  WriteLine(tk, u8"F4 Index               Alt+F1 Letzte Seite wiederholen"_cp);
  WriteLine(tk, u8"F1 Diese Seite         Esc    Informationssystem verlassen"_cp);
  WriteLine(tk, "");
  WriteLine(tk, u8"Alle gelb gekennzeichneten Begriffe führen zu weiteren"_cp);
  WriteLine(tk, u8"Fenstern, wenn sie mit der Maus angeklickt werden."_cp);
  WaitCloseWindow(tk);
}

std::function<void(Toolkit&, std::uint16_t, std::string_view, int)> HelpKeyHandler(HelpState& help) {
  // The handler holds a reference, so the HelpState must outlive it. Keys other than F1 and Alt+F1
  // are ignored.
  return [&help](Toolkit& tk, std::uint16_t key, std::string_view topic, int) {
    if (key == kKeyF1)
      ShowHelpPage(tk, help, topic);
    else if (key == kKeyAltF1)
      ReopenLastHelpPage(tk, help);
  };
}

}  // namespace kw
