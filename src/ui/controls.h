// Controls: the interactive elements of a window — input lines, lists, check
// boxes, buttons, slider groups and file lists.
//
// Each window (and the bare screen of each page) has one control list whose
// head is the focused control. Creating a control links it as the new head and
// gives it the next tab number, so a dialog creates its controls in tab order
// and then uses SetFocus for the one that should start with the focus.
// PollEvent translates keys and clicks for the focused control into control
// events and DispatchEvent carries out the control's default reaction; both
// reach this code through the toolkit hooks that InstallToolkitParts fills.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/filelist.h"
#include "ui/window.h"

namespace kw {

struct Event;
struct Toolkit;

using Charset = std::bitset<256>;

// What each kind of control keeps beyond the fields all kinds share.
struct InputLineData {
  std::uint8_t cursor = 0;  // 0-based position in the text
  Charset charset;
  std::string text;         // at most 255 characters
  std::string defaultText;  // the text the line was created with
  std::uint8_t maxLen = 0;
  std::uint8_t firstVisible = 0;
};

// Entries numbered from 1: items[n - 1]; at most 40 characters each.
struct ListData {
  std::vector<std::string> items;
  std::uint8_t rowStep = 1;  // 0: one-row list
  std::uint8_t visibleRows = 0;
  std::uint8_t lastRow = 0;
  std::uint16_t top = 1;
  std::uint16_t selected = 1;
  std::uint16_t count = 0;
};

struct CheckBoxData {
  std::array<char, 2> stateChars{'N', 'J'};  // the characters for state 0 and 1
  std::uint8_t state = 0;
};

struct ButtonData {
  std::uint8_t hotkeyColor = 0;
};

struct FileListData {
  std::uint8_t flags = 0;
  std::string path;     // ending in the separator, at most 80 characters
  std::string pattern;  // at most 10 characters
  std::vector<FileEntry> entries;
  std::uint8_t rowWidth = 0;
  std::uint8_t shown = 0;
  // Entry numbers are not cut at 16 bits: a directory of more than 65,535
  // entries is listed whole.
  std::int32_t top = 1;       // first shown entry
  std::int32_t selected = 1;  // selected entry
  std::int32_t count = 0;
};

struct SliderGroupData {
  std::uint8_t rows = 0;
  std::uint8_t currentRow = 0;
  std::vector<std::uint8_t> positions;
};

// The kind of a control is the alternative its data holds.
using ControlData =
    std::variant<InputLineData, ListData, CheckBoxData, ButtonData, FileListData, SliderGroupData>;

struct Control {
  ControlPtr next;     // next control of the same list (older ones follow)
  std::int16_t x = 0;  // relative to the owning window's inner origin
  std::int16_t y = 0;
  // Input line: field width; list: longest entry; button: caption length + 2;
  // check box: 1; slider group: range; file list: number of entry rows.
  std::uint8_t width = 0;
  std::uint8_t tabNumber = 0;
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
  ControlData data;

  Control() = default;
  // A copy is a record of its own, linked into no list.
  Control(const Control& other)
      : x(other.x),
        y(other.y),
        width(other.width),
        tabNumber(other.tabNumber),
        fg(other.fg),
        bg(other.bg),
        data(other.data) {}
  Control& operator=(const Control&) = delete;
  Control(Control&&) = default;
  Control& operator=(Control&&) = default;

  template <class Data>
  bool Is() const {
    return std::holds_alternative<Data>(data);
  }
  // The data of the kind the caller knows the control to be.
  InputLineData& Input() { return std::get<InputLineData>(data); }
  const InputLineData& Input() const { return std::get<InputLineData>(data); }
  ListData& List() { return std::get<ListData>(data); }
  const ListData& List() const { return std::get<ListData>(data); }
  CheckBoxData& CheckBox() { return std::get<CheckBoxData>(data); }
  const CheckBoxData& CheckBox() const { return std::get<CheckBoxData>(data); }
  ButtonData& Button() { return std::get<ButtonData>(data); }
  const ButtonData& Button() const { return std::get<ButtonData>(data); }
  FileListData& FileList() { return std::get<FileListData>(data); }
  const FileListData& FileList() const { return std::get<FileListData>(data); }
  SliderGroupData& Sliders() { return std::get<SliderGroupData>(data); }
  const SliderGroupData& Sliders() const { return std::get<SliderGroupData>(data); }
};

// An overload set of lambdas for std::visit over a control's data.
template <class... Fns>
struct Overloaded : Fns... {
  using Fns::operator()...;
};
template <class... Fns>
Overloaded(Fns...) -> Overloaded<Fns...>;

// The check box the program starts from: "N" for state 0, "J" for state 1,
// state 1, yellow on blue, at (1, 1).
Control CheckBoxTemplate();

// Every code from 32 to 254 (control characters and 255 left out).
Charset DefaultCharset();

// Makes the window and event code use the controls, menus and key hints:
// fills every hook of tk.hooks. Call once after InitToolkit.
void InstallToolkitParts(Toolkit& tk);

// The focused control of the active window (or of the active page's bare
// screen), or nullptr.
Control* FocusedControl(Toolkit& tk);

// Makes ctl the new head of the current control list (the focused control),
// which owns it from now on, with the next tab number; the old head loses its
// highlight. Returns the linked control.
Control* LinkControl(Toolkit& tk, ControlPtr ctl);
void SetFocus(Toolkit& tk, Control* ctl);
// Removes the focused control and gives back its text (input line: its text,
// at most 140 characters, the Esc mark after a cancel; file list: path +
// selected name); other kinds leave text unchanged.
void RemoveControl(Toolkit& tk, std::string& text);
void DropControl(Toolkit& tk);

// Whether text given back by an input line is its cancel mark: the line was
// left with Esc. A lone Esc byte typed into a line whose charset admits it
// reads the same and counts as a cancel too.
bool IsInputCancelled(std::string_view text);
// RemoveControl of the focused input line, answering by name: its text, or
// nothing when the line was cancelled.
std::optional<std::string> TakeInputLine(Toolkit& tk);

// Input line at the cursor of the output window, in the current attribute.
Control* NewInputLine(Toolkit& tk, int width, int maxLen, const Charset& charset,
                      std::string_view text);
// Replaces the text of an input line on whichever page and window it lives.
void SetInputText(Toolkit& tk, Control* ctl, std::string_view text);

// List with count empty entries, not yet shown or linked; the caller fills
// items, may change x, y, visibleRows, rowStep and selected, then ShowList,
// which links it (the window then owns it) and returns the linked list. A
// list that is never shown goes away with its owner.
ControlPtr NewList(Toolkit& tk, int count);
Control* ShowList(Toolkit& tk, ControlPtr list);

// Draws and links a check box made from CheckBoxTemplate (then positioned and
// coloured by the caller); returns the linked copy, nullptr for a record of
// another kind.
Control* AddCheckBox(Toolkit& tk, const Control& ctl);

// Button at window cell (x, y); "~" marks the hotkey letter. Creates the
// shadow, so its window must be the active window.
Control* NewButton(Toolkit& tk, int x, int y, std::string_view caption);

Control* NewSliderGroup(Toolkit& tk, int x, int y, int rows, int range);
void MoveSlider(Toolkit& tk, Control* ctl, int row, int pos);

// File list prepared by the caller (FileListData with flags, path, pattern;
// x, y, width = entry rows, fg, bg): reads the directory, draws it and links
// the copy it returns; nullptr for a record of another kind.
Control* AddFileList(Toolkit& tk, const Control& ctl);
// RemoveControl of the focused file list; path := its path + selected name,
// empty when the list shows no entry.
void RemoveFileList(Toolkit& tk, std::string& path);

// Maps the character of a key event to a special character (the key after
// Ctrl+U): a å, A Å, ä æ, Ä Æ, c ç, C Ç, e ë, i ï, n ñ, N Ñ, y ÿ, ö 237; other
// keys keep their character.
void SpecialChar(Event& ev);
unsigned char SpecialCharFor(unsigned char ch);

// The control-kind translation of PollEvent for a key, and Tab / Shift+Tab.
void TranslateControlKey(Toolkit& tk, Control& focused, Event& ev);
// The same for an evMouse or evWheel with window-relative coordinates.
void TranslateControlMouse(Toolkit& tk, Control& focused, Event& ev);
// The control reactions of DispatchEvent (evKey and the kinds 10..24).
void DispatchControlEvent(Toolkit& tk, Control& focused, Event& ev);
// WaitEvent's cursor for the focused control.
void PlaceControlCursor(Toolkit& tk, Control& focused);

// Pieces shared by the control kinds' own files.
namespace control_detail {
// A new control of the kind data holds, owned by the caller.
ControlPtr MakeControl(ControlData data);
// A copy of a record, linked into no list, owned by the caller.
ControlPtr CopyControl(const Control& record);
void UseColors(Toolkit& tk, const Control& c);
void LoseHighlight(Toolkit& tk, Control& c);
void GainHighlight(Toolkit& tk, Control& c);

void InputLineKey(Toolkit& tk, Control& c, Event& ev);
void InputLineClick(Toolkit& tk, Control& c, int position);
// What an input line holds after a cancel, in place of its text.
inline constexpr char kInputCancelMark = 27;
void InputLineCancel(Toolkit& tk, Control& c);

// Whether entry k (from 1) exists and is not empty.
bool ListEntryPresent(const Control& c, int k);
// The text of entry k as the list shows it: a blank and the entry, centred
// in width + 2 columns.
std::string ListEntryText(const Control& c, int k);
void DrawListEntry(Toolkit& tk, Control& c, int k, bool inverted);
void ListScroll(Toolkit& tk, Control& c, std::uint16_t code);
void ListSelect(Toolkit& tk, Control& c, int k);
void BlankList(Toolkit& tk, Control& c);

void CheckBoxToggle(Toolkit& tk, Control& c);
void BlankButton(Toolkit& tk, Control& c);

void SliderKey(Toolkit& tk, Control& c, std::uint16_t code);
void SliderClick(Toolkit& tk, Control& c, int row, int pos);

void DrawFileRow(Toolkit& tk, Control& c, int entry, bool inverted);
void FileListScroll(Toolkit& tk, Control& c, std::uint16_t code);
void FileListSelect(Toolkit& tk, Control& c, int entry);
void FileListEnter(Toolkit& tk, Control& c, int entry);
void BlankFileList(Toolkit& tk, Control& c);
}  // namespace control_detail

}  // namespace kw
