/*
 * Edits the printer control strings as text and turns that text back into bytes. EditPrinterCodes
 * fills four input lines through FormatPrinterCode and runs a modal loop until an answer is set.
 * Only an accepted answer sends the lines through ParsePrinterCode into the settings, together
 * with the state of the check box. The two conversions are free functions that need no window.
 */
#include "settings/ui/printer_dialog.h"

#include <array>
#include <optional>

#include "settings/ui/window_position.h"
#include "text/cp437.h"
#include "text/text.h"
#include "ui/command_rows.h"
#include "ui/controls.h"
#include "ui/dialog_rows.h"
#include "ui/errors.h"
#include "ui/event.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"

namespace kw {

namespace {

// Room for a full code at its longest: four values of three digits and three commas, 4 * 3 + 3 =
// 15.
constexpr std::size_t kCodeTextLength = 15;

enum class Choice { kHelp, kAccept, kCancel };

}  // namespace

std::string FormatPrinterCode(std::string_view code) {
  std::string text;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (i > 0) text += ',';
    // Without the cast, byte 228 would come out as -28 where char is signed.
    text += LongToStr(static_cast<unsigned char>(code[i]));
  }
  return text;
}

ShortStr<4> ParsePrinterCode(std::string_view text) {
  text = text.substr(0, kCodeTextLength);
  ShortStr<4> code;
  if (text.empty()) return code;
  std::size_t from = 0;
  // The loop ends after the field that no comma follows, even if that field is empty: "27," gives
  // the two bytes 27 and 0.
  for (;;) {
    const std::size_t comma = text.find(',', from);
    const std::string_view field = text.substr(from, comma == std::string_view::npos ? text.npos : comma - from);
    const std::int32_t value = StrToLong(field);
    // Adding 256 before the second modulo brings negative remainders into 0 to 255: 300 gives 44
    // and -1 gives 255.
    code.push_back(static_cast<char>(static_cast<unsigned char>(((value % 256) + 256) % 256)));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return code;
}

void EditPrinterCodes(Toolkit& tk, Settings& settings) {
  WindowLayout& layout = settings.windows;
  const int x = layout.Column(WindowSlot::kPrinterCodes);
  const int y = layout.Row(WindowSlot::kPrinterCodes);
  OpenWindow(tk, x, y, x + 37, y + 11, palette::kDialog, "Druckeranpassung");
  WriteAt(tk, 5, 1, "nach Druck Form Feed ausgeben");
  WriteAt(tk, 1, 4, u8"Codes für Druckformatierung:"_cp);
  WriteAt(tk, 1, 5, "Fettdruck:");
  WriteAt(tk, 1, 6, "Fettdruck aus:");
  WriteAt(tk, 1, 7, "Unterstreichen:");
  WriteAt(tk, 1, 8, "Unterstreichen aus:");

  PrinterCodes& codes = settings.printer;
  // The order has to match the labels on rows 5 to 8, because index i places the input line, fills
  // it and later picks the code it is written to.
  const std::array<ShortStr<4>*, 4> fields = {&codes.boldOn, &codes.boldOff, &codes.underlineOn, &codes.underlineOff};
  Charset digitsAndCommas;
  for (int c = '0'; c <= '9'; ++c) digitsAndCommas.set(static_cast<std::size_t>(c));
  digitsAndCommas.set(static_cast<std::size_t>(','));
  SetColors(tk, palette::kInputField);
  std::array<Control*, 4> lines{};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    GotoXY(tk, 20, 5 + static_cast<int>(i));
    lines[i] = NewInputLine(tk, 16, static_cast<int>(kCodeTextLength), digitsAndCommas, FormatPrinterCode(*fields[i]));
  }
  SetColors(tk, palette::kDialog);
  const Control* ok = NewButton(tk, 3, 10, "  OK  ");
  const Control* cancel = NewButton(tk, 20, 10, "Abbruch");
  CheckMemory(tk, static_cast<std::int64_t>(sizeof(Control)));
  Control box = CheckBoxTemplate();
  box.CheckBox().state = settings.formFeedAfterPrint ? 1 : 0;
  box.x = 1;
  box.y = 1;
  box.fg = palette::kDialogList.fg;
  box.bg = palette::kDialogList.bg;
  Control* formFeed = AddCheckBox(tk, box);
  SetFocus(tk, formFeed);
  const CommandRows<Choice> rows = DialogRows(Choice::kHelp, Choice::kAccept, "Benutzen", Choice::kCancel);
  rows.AddHints(tk);
  const CommandTable<Choice> commands = rows.Table({{ok, Choice::kAccept}, {cancel, Choice::kCancel}});

  std::optional<Choice> outcome;
  RunModal<Choice>(tk, {.help = [] { return HelpContext{"Druckanpassung", 0}; },
                        .handle =
                            [&](Event& ev) {
                              outcome = DialogAnswer(commands, ev, Choice::kAccept, Choice::kCancel);
                              // A button press that yields no answer is still taken here; other
                              // unanswered events are passed on.
                              const bool taken = outcome.has_value() || ev.kind == evButton;
                              return taken ? EventUse::kTaken : EventUse::kPass;
                            },
                        .settle = [&] { return outcome; }});

  if (outcome == Choice::kAccept) {
    // Read from the control AddCheckBox returned, since `box` is only the template it was made
    // from. A null control or a state other than 1 counts as off.
    settings.formFeedAfterPrint = formFeed != nullptr && formFeed->CheckBox().state == 1;
    for (std::size_t i = 0; i < lines.size(); ++i) *fields[i] = ParsePrinterCode(lines[i]->Input().text);
  }
  CloseDialogWindow(tk, PositionAt(layout, WindowSlot::kPrinterCodes));
}

}  // namespace kw
