/*
 * Shows a page of key descriptions for one numbered section of the program and waits for an event
 * that closes it. OverviewLines only collects texts with their cells, from the constant tables and
 * the section builders, and DrawOverview puts them on the screen. KeyboardOverview draws on a page
 * other than the one on display, so the covered screen need not be drawn again. It notes the
 * pages, cursor and menu bar beforehand and puts them back at the end.
 */
#include "shell/keyboard_overview.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "text/cp437.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

namespace {

constexpr int kLeft = 1;
// Texts of the left column have cells 1 to 40 before they run into the right one.
constexpr int kRight = 41;
constexpr int kFirstRow = 4;
constexpr unsigned char kUnderline = 0xDF;
// As long as the longest title: "Tastaturbelegung " has 17 characters and a name such as "bei der
// Eingabe" has 15, together 32.
constexpr int kUnderlineLength = 32;
constexpr int kOverviewPage = 2;

// Section numbers start at 1, so section 5 is entry 4. The order must agree with the section
// numbers tested in FurtherKeys and AddTextInputSection, and with constants such as
// overview::kSpeeds.
constexpr std::array<std::string_view, kOverviewSectionCount> kSectionNames = {
    "bei der Eingabe", "bei der Ausgabe", "im Indexfenster", "im Suchfenster", "Geschwindigkeit",
    "Pausenzeiten",    u8"Straßen"_cp,    "Informationen",   "Kosten",         "Weiter fahren",
};

// Keys of the input lines, left column from row 4 (the Esc line follows).
constexpr std::array<std::string_view, 11> kEditingKeys = {
    u8"→         Zeichen rechts"_cp,
    u8"←         Zeichen links"_cp,
    "Pos1      Zeilenanfang",
    "Ende      Zeilenende",
    u8"Zurück    Zeichen links löschen"_cp,
    u8"Entf      Zeichen löschen"_cp,
    u8"Strg+←    Zeile löschen"_cp,
    u8"Strg+→    Vorgabe zurückholen"_cp,
    u8"Strg+Entf ab Position löschen"_cp,
    u8"Einfg     Einfügen/Überschreiben"_cp,
    u8"Return    Eingabe bestätigen"_cp,
};

constexpr std::array<std::string_view, 2> kFieldKeys = {
    u8"Tab       nächstes Eingabefeld"_cp,
    "Shift+Tab vorheriges Eingabefeld",
};

constexpr std::array<std::string_view, 5> kPrefixKeys = {
    u8"Strg+O    nächste Taste ergibt Ortsname"_cp,
    "Strg+U    Sonderzeichen schreiben",
    u8"          danach a=å, A=Å, ä=æ, Ä=Æ,"_cp,
    u8"            c=ç, C=Ç, e=ë, i=ï, n=ñ,"_cp,
    u8"            N=Ñ, ö=φ, y=ÿ"_cp,
};

constexpr std::array<std::string_view, 3> kHelpKeys = {
    "F1        Hilfe",
    "Alt+F1    Letzte Hilfsseite",
    u8"Shift+F1  diese Übersicht"_cp,
};

// The further keys of the text-input sections in the right column, from
// row 7 (section 1) or row 8 (the others).
std::vector<std::string_view> FurtherKeys(int section) {
  switch (section) {
    case 1:
      // These 18 lines start at row 7 and end at row 24, so one more would land on row 25.
      return {"F3        Karte laden",
              "F4        Index der Orte",
              "Strg+F4   Index an aktueller Position",
              "Shift+F4  Orte auf Tasten speichern",
              "F5        alle Konfigurationen",
              "Shift+F5  Suchoptionen einstellen",
              u8"F6        Straßenverbindungen anzeigen"_cp,
              "F7        Informationen zu Orten",
              u8"F8        Geschwindigkeiten ändern"_cp,
              u8"Shift+F8  Kostenfaktoren ändern"_cp,
              "F9        Wegberechnung starten",
              "F10       Programm-Info",
              "Shift+F10 DOS Shell",
              "Alt+F2    Konfiguration speichern",
              "Alt+F3    Konfiguration laden",
              "Alt+#     Bildschirmmodus",
              "Alt+X     Programm beenden",
              "Shift+F9  Start und Ziel tauschen"};
    case 4: return {"F5        Suchoptionen einstellen"};
    case 5: return {"F2        Geschwindigkeiten speichern", "F3        Geschwindigkeiten laden"};
    case 6: return {"F2        Pausenzeiten speichern", "F3        Pausenzeiten laden"};
    case 7:
      return {"F4        Index der Orte", "Strg+F4   Index an aktueller Position",
              "F5        Suchoptionen einstellen"};
    case 8: return {"F4        Informationsindex"};
    case 9: return {"F2        Kostenfaktoren speichern", "F3        Kostenfaktoren laden"};
    case 10:
      return {"F4        Index der Orte", "Strg+F4   Index an aktueller Position",
              "F5        Suchoptionen einstellen", "F9        Wegberechnung starten"};
    default: return {};
  }
}

void AddColumn(std::vector<OverviewLine>& out, int column, int row, std::initializer_list<std::string_view> texts) {
  for (std::string_view t : texts) out.push_back({column, row++, t, false});
}

// The constant tables are arrays and do not convert to an initializer_list, so they need this
// overload. A braced list picks the other one, because N cannot be deduced from it.
template <std::size_t N>
void AddColumn(std::vector<OverviewLine>& out, int column, int row, const std::array<std::string_view, N>& texts) {
  for (std::string_view t : texts) out.push_back({column, row++, t, false});
}

void AddTextInputSection(std::vector<OverviewLine>& out, int section) {
  out.push_back({kLeft, 3, "Texteingabe", true});
  out.push_back({kRight, 3, "weitere Tasten", true});
  // The rows below are fixed numbers that rest on the table sizes: 11 keys fill rows 4 to 14, Esc
  // takes 15, the field keys 16 and 17, the prefix keys 19 to 23. A twelfth editing key would be
  // overwritten by the Esc line.
  AddColumn(out, kLeft, kFirstRow, kEditingKeys);
  out.push_back({kLeft, 15, section == 1 ? "Esc       Programm beenden" : "Esc       Abbruch", false});
  // The search window, the road connections and the place information have
  // a single input line: no field keys there.
  if (section != 4 && section != 7 && section != 8) AddColumn(out, kLeft, 16, kFieldKeys);
  // The speeds and the pauses are numbers: no place keys, no special
  // characters.
  if (section != 5 && section != 6) AddColumn(out, kLeft, 19, kPrefixKeys);
  AddColumn(out, kRight, kFirstRow, kHelpKeys);
  // The help keys end at row 6. Section 1 needs the space and goes on directly at row 7; the
  // others leave that row blank.
  int row = section == 1 ? 7 : 8;
  for (std::string_view t : FurtherKeys(section)) out.push_back({kRight, row++, t, false});
}

// A line's row follows from its place in the list, so inserting an entry moves those after it
// down. The help lines come from kHelpKeys, which keeps their wording the same in each section.
void AddRouteOutputSection(std::vector<OverviewLine>& out) {
  out.push_back({kLeft, 3, "Steuertasten", true});
  out.push_back({kRight, 3, "weitere Tasten", true});
  AddColumn(out, kLeft, kFirstRow,
            {"Pos1      Streckenanfang", u8"Bild↑     eine Seite höher"_cp, u8"Alt+↑     10 Zeilen höher"_cp,
             u8"↑         eine Zeile höher"_cp, u8"↓         eine Zeile tiefer"_cp, u8"Alt+↓     10 Zeilen tiefer"_cp,
             u8"Bild↓     eine Seite tiefer"_cp, "Ende      Streckenende"});
  // The route display changes the overnight stay with Shift+F7, and so the
  // overview names that key.
  AddColumn(out, kRight, kFirstRow,
            {"Return    Strecke fortsetzen", "Entf      Letzte Teilstrecke neu", "Esc       Neue Strecke eingeben",
             "P         Strecke drucken", "Alt+P     Druckoptionen", kHelpKeys[0], kHelpKeys[1], kHelpKeys[2],
             "F2        Strecke speichern", "F4        Kostenanalyse", "F5        Ausgabeoptionen festlegen",
             u8"F7        Pausenzeiten ändern"_cp, u8"Shift+F7  Übernachtung ändern"_cp,
             u8"Shift+F8  Kostenfaktoren ändern"_cp, "F10       Programm-Info", "Alt+X     Programm beenden",
             "K         Strecke auf der Karte", u8"Shift+F9  Rückweg berechnen"_cp,
             u8"Einfg     Zwischenziel einfügen"_cp});
}

void AddLocationIndexSection(std::vector<OverviewLine>& out) {
  out.push_back({kLeft, 3, "Steuertasten", true});
  out.push_back({kRight, 3, "weitere Tasten", true});
  AddColumn(out, kLeft, kFirstRow,
            {"Pos1      Indexanfang", u8"Alt+↑     100 Zeilen höher"_cp, u8"Bild↑     eine Seite höher"_cp,
             "Strg+Pos1 Seitenanfang", u8"↑         eine Zeile höher"_cp, u8"↓         eine Zeile tiefer"_cp,
             "Strg+Ende Seitenende", u8"Bild↓     eine Seite tiefer"_cp, u8"Alt+↓     100 Zeilen tiefer"_cp,
             "Ende      Indexende"});
  AddColumn(out, kRight, kFirstRow,
            {u8"Return    Schalter betätigen"_cp, "Tab       Schalter wechseln", "Esc       Abbruch"});
  // The right column has three blocks with fixed first rows: 4 to 6, 8 to 15 and 17 to 18. One
  // more entry here would use up the blank row 16, and a second would collide with the block at
  // row 17.
  AddColumn(out, kRight, 8,
            {kHelpKeys[0], kHelpKeys[1], kHelpKeys[2], "F4        Suchen eines Ortes", "F5        Suchoptionen",
             u8"F6        Straßen anzeigen"_cp, "F7        Informationen zum Ort", "Alt+X     Programm beenden"});
  AddColumn(out, kRight, 17,
            {"A .. Z    Schnelle Suche im Index", u8"Zurück    Schnelle Suche löschen"_cp});
}

// The only keys the overview takes; it closes on any other.
enum class OverviewCommand { kHelp };

// A page other than the one on display, 2 where the mode has it.
int OverviewPage(const Toolkit& tk, int shown) {
  int page = std::min(kOverviewPage, MaxPage(tk));
  // The page on display must not be drawn over. With page 2 on display the result is 0; with page
  // 0 on display and a highest page of 1 it is 1.
  if (page == shown) page = shown == 0 ? 1 : 0;
  return page;
}

// Draws on the page that is current for writing, so the caller has to switch pages first.
void DrawOverview(Toolkit& tk, int section) {
  SetColors(tk, palette::kPageText);
  ClearScreen(tk, ' ');
  SetTextColor(tk, kRed);
  GotoXY(tk, 0, 1);
  WriteCentred(tk, "Tastaturbelegung " + std::string(OverviewSectionName(section)));
  GotoXY(tk, 0, 2);
  WriteCentred(tk, std::string(kUnderlineLength, static_cast<char>(kUnderline)));
  for (const OverviewLine& line : OverviewLines(section)) {
    SetTextColor(tk, line.header ? 4 : 0);
    WriteAt(tk, line.column, line.row, line.text);
  }
}

}  // namespace

// An empty result marks a number outside the range, and KeyboardOverview relies on that to
// recognise a section it cannot show.
std::string_view OverviewSectionName(int section) {
  if (section < 1 || section > kOverviewSectionCount) return {};
  return kSectionNames[static_cast<std::size_t>(section - 1)];
}

// Sections 2 and 3 have layouts of their own and the rest share the text input layout. A number
// outside the range, such as 0, gives an empty list.
std::vector<OverviewLine> OverviewLines(int section) {
  std::vector<OverviewLine> out;
  if (section == 2) AddRouteOutputSection(out);
  else if (section == 3) AddLocationIndexSection(out);
  else if (section >= 1 && section <= kOverviewSectionCount) AddTextInputSection(out, section);
  return out;
}

void KeyboardOverview(Toolkit& tk, int section) {
  // Leaves before anything is changed, so there is nothing to restore.
  if (OverviewSectionName(section).empty()) return;
  // The menu bar would take its hotkeys and clicks while the overview waits.
  MenuBar* bar = tk.menuBar;
  if (bar) RemoveMenuBar(tk);
  HideMouse(tk);
  // These values must be read before the page is switched and the cursor hidden, since they are
  // what the end of the function restores.
  const int shown = ActivePage(tk);
  const int written = WritePage(tk);
  const bool cursor = CursorShown(tk);
  const int page = OverviewPage(tk, shown);
  // The overview keeps the colours of the window it covers.
  tk.pages[static_cast<std::size_t>(page)].blink = tk.pages[static_cast<std::size_t>(shown)].blink;
  SetActivePage(tk, page);
  HideCursor(tk);
  DrawOverview(tk, section);
  // F1 and Alt+F1 open the help over the overview; any other event, Shift+F1
  // too, closes it.
  const CommandTable<OverviewCommand> commands{
      .keys = {{kKeyF1, OverviewCommand::kHelp}, {kKeyAltF1, OverviewCommand::kHelp}}};
  // Shared by the two lambdas below: handle sets it and settle reports it to the loop. Capturing
  // by reference is enough because the loop ends before this function returns.
  bool closing = false;
  RunModalLoop(tk, ModalLoop{.handle =
                                 [&](Event& ev) {
                                   // The 0 is no valid section, so an overview requested with this
                                   // context would return at once instead of opening over this
                                   // one.
                                   if (commands.Find(ev)) OfferHelpKey(tk, ev, HelpContext{"Tastaturbelegung", 0});
                                   else closing = true;
                                   // Reported as taken even when it closes the overview, so the
                                   // same key or click does not also act on the window underneath.
                                   return EventUse::kTaken;
                                 },
                             .settle = [&] { return closing; }});
  // The active page goes back first and the write page after it, because the two may have differed
  // when the overview was opened.
  SetActivePage(tk, shown);
  SetWritePage(tk, written);
  // A cursor that was hidden before stays hidden.
  if (cursor) ShowCursor(tk);
  ShowMouse(tk);
  if (bar) SetMenuBar(tk, *bar);
}

}  // namespace kw
