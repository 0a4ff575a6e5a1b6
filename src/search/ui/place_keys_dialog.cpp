#include "search/ui/place_keys_dialog.h"

#include <array>
#include <optional>
#include <string>

#include "search/ui/input_mode.h"
#include "search/ui/location_index_window.h"
#include "settings/ui/window_position.h"
#include "ui/controls.h"
#include "ui/event.h"
#include "ui/keyhints.h"
#include "ui/keys.h"
#include "ui/modal.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace kw {

bool EditPlaceKeys(Toolkit& tk, PlaceKeysContext& ctx) {
  const PlaceWindows* services = ctx.services;
  const int x = ctx.layout.Column(kPlaceKeysPosition);
  const int y = ctx.layout.Row(kPlaceKeysPosition);
  OpenWindow(tk, x, y, x + 70, y + 16, 15, 3, "Orte auf Tasten speichern");
  const bool indexOffered = !ctx.flags.indexOpen && services != nullptr && services->locationIndex;
  AddKeyHint(tk, "F1", "Hilfe", kKeyF1);
  if (indexOffered) AddKeyHint(tk, "F4", "Index", kKeyF4);
  AddKeyHint(tk, "Return", "Benutzen", kKeyReturn);
  AddKeyHint(tk, "Esc", "Abbruch", kKeyEsc);

  SetColors(tk, 10, 3);
  for (int i = 0; i < 13; ++i) {
    WriteAt(tk, 1, 1 + i, std::string(1, static_cast<char>('A' + i)));
    WriteAt(tk, 36, 1 + i, std::string(1, static_cast<char>('N' + i)));
  }
  std::array<Control*, PlaceKeys::kCount> lines{};
  SetColors(tk, 14, 1);
  for (std::size_t i = 0; i < PlaceKeys::kCount; ++i) {
    const int column = i < 13 ? 3 : 38;
    GotoXY(tk, column, 1 + static_cast<int>(i % 13));
    lines[i] = NewInputLine(tk, 31, 40, DefaultCharset(), ctx.keys.names[i].view());
  }
  Control* ok = NewButton(tk, 5, 15, "      OK     ");
  Control* cancel = NewButton(tk, 40, 15, "   Abbruch   ");
  SetFocus(tk, lines[0]);

  std::uint8_t mode = SetInputMode(tk, kInputModeNormal);
  Control* lastLine = lines[0];
  const auto focusedLine = [&]() -> Control* {
    Control* focused = FocusedControl(tk);
    for (Control* line : lines)
      if (line == focused) return line;
    return nullptr;
  };
  // The location index with only "Startort"; the place taken fills the line
  // that had the focus last.
  const auto openIndex = [&](bool withText) {
    if (!indexOffered) return;
    Control* line = lastLine;
    const std::string prefix = withText ? line->Input().text : std::string();
    const LocationIndexChoice choice = services->locationIndex(LocationIndexRequest{prefix, false, true});
    if (choice.place != 0 && choice.place <= ctx.places.PlaceCount())
      SetInputText(tk, line, ctx.places.DisplayNameOf(choice.place).view());
    SetFocus(tk, line);
  };
  std::optional<bool> accepted;
  RunModalLoop(tk, ModalLoop{
                       .help = [] { return HelpContext{"Orte auf Tasten speichern", 0}; },
                       .prepare =
                           [&](Event& ev) {
                             if (Control* line = focusedLine()) lastLine = line;
                             if (ev.kind != evKey) return;
                             if (mode == kInputModeSpecialChar) SpecialChar(ev);
                             else if (mode == kInputModePlaceKey && focusedLine() != nullptr)
                               InsertPlaceKey(tk, focusedLine(), ev, ctx.keys);
                           },
                       .handle =
                           [&](Event& ev) {
                             switch (ev.kind) {
                               case evButton:
                                 if (ev.control == ok) accepted = true;
                                 else if (ev.control == cancel) accepted = false;
                                 return EventUse::kTaken;
                               case evInputDone: accepted = ev.flag == 0; return EventUse::kTaken;
                               case evCloseBox: accepted = false; return EventUse::kTaken;
                               case evKey: break;
                               default: return EventUse::kPass;
                             }
                             for (std::size_t i = 0; i < kAltLetterKeys.size(); ++i) {
                               if (ev.code != kAltLetterKeys[i]) continue;
                               SetFocus(tk, lines[i]);
                               return EventUse::kTaken;
                             }
                             switch (ev.code) {
                               case kKeyReturn: accepted = true; return EventUse::kTaken;
                               case kKeyEsc: accepted = false; return EventUse::kTaken;
                               case kKeyCtrlO: mode = SetInputMode(tk, kInputModePlaceKey); return EventUse::kTaken;
                               case kKeyCtrlU:
                                 mode = SetInputMode(tk, kInputModeSpecialChar);
                                 return EventUse::kTaken;
                               case kKeyF4: openIndex(false); return EventUse::kTaken;
                               case kKeyCtrlF4: openIndex(true); return EventUse::kTaken;
                               case kKeyF5:
                               case kKeyShiftF5:
                                 if (services != nullptr && services->searchOptions) services->searchOptions();
                                 return EventUse::kTaken;
                               default: mode = SetInputMode(tk, kInputModeNormal); return EventUse::kPass;
                             }
                           },
                       .settle = [&] { return accepted.has_value(); },
                   });
  SetInputMode(tk, kInputModeNormal);
  if (*accepted)
    for (std::size_t i = 0; i < PlaceKeys::kCount; ++i) ctx.keys.names[i] = std::string_view(lines[i]->Input().text);
  StoreWindowPosition(tk, PositionAt(ctx.layout, kPlaceKeysPosition));
  while (FocusedControl(tk) != nullptr) DropControl(tk);
  CloseWindow(tk);
  return *accepted;
}

}  // namespace kw
