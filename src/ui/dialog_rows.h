// The command rows nearly every dialog has, written once: F1 "Hilfe" first on
// the key-hint line, the dialog's own rows after it, then Return with the
// dialog's word for taking its answer and Esc "Abbruch" last. A dialog lists
// its rows as
//
//   enum class Command { kHelp, kBold, kTake, kCancel };
//   const CommandRows<Command> rows = DialogRows(Command::kHelp, Command::kTake, "Benutzen", Command::kCancel,
//                                                {{Command::kBold, {'F', 'f'}, {}, {2, "F", "Fett", 'F'}}});
//   rows.AddHints(tk);  // F1 Hilfe  F Fett  Return Benutzen  Esc Abbruch
//   const CommandTable<Command> commands = rows.Table({{okButton, Command::kTake}});
//
// or, for a dialog without one of the standard rows, takes the single rows:
//
//   const CommandRows<Command> rows{{HelpRow(Command::kHelp), CancelRow(Command::kCancel)}};
//
// A dialog that ends on its commands answers with
//
//   std::optional<Command> answer;
//   RunModal<Command>(tk, {.help = ..., .handle = [&](Event& ev) {
//                            answer = DialogAnswer(commands, ev, Command::kTake, Command::kCancel);
//                            return answer ? EventUse::kTaken : EventUse::kPass;
//                          }, .settle = [&] { return answer; }});
//
// The help row only gives the F1 hint (its key goes to the hint's click): the
// modal loop's help hook takes the help keys. The dialog's own rows take the
// hint places from kFirstOwnHint on; a row placed after kCancelHint stands
// right of "Esc Abbruch".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/command_rows.h"
#include "ui/event.h"
#include "ui/keys.h"

namespace kw {

inline constexpr std::uint8_t kHelpHint = 1;
inline constexpr std::uint8_t kFirstOwnHint = 2;
inline constexpr std::uint8_t kAcceptHint = 40;
inline constexpr std::uint8_t kCancelHint = 41;

// F1 "Hilfe": a hint whose click gives F1. No key of its own, unless a
// dialog that takes the help keys itself names them.
template <typename Command>
CommandRow<Command> HelpRow(Command command, std::initializer_list<std::uint16_t> keys = {}) {
  return {command, std::vector<std::uint16_t>(keys), {}, {kHelpHint, "F1", "Hilfe", kKeyF1}};
}

// Return, with the dialog's text for it ("Benutzen", "OK", "Speichern").
template <typename Command>
CommandRow<Command> AcceptRow(Command command, std::string_view text) {
  return {command, {kKeyReturn}, {}, {kAcceptHint, "Return", text}};
}

// Esc "Abbruch".
template <typename Command>
CommandRow<Command> CancelRow(Command command) {
  return {command, {kKeyEsc}, {}, {kCancelHint, "Esc", "Abbruch"}};
}

// "Leertaste" with the text of a window that any key closes ("Fenster
// schließen", "Abbruch"), in the place of Esc: a hint whose click gives Esc;
// no key of its own, since the window's wait takes every key.
template <typename Command>
CommandRow<Command> SpaceCloseRow(Command command, std::string_view text) {
  return {command, {}, {}, {kCancelHint, "Leertaste", text, kKeyEsc}};
}

// The answer an event gives a dialog that ends on its rows' commands: the
// command of a key, item or button of the table; `cancel` for the close box;
// for an input line or check box left with Return `accept`, with Esc
// `cancel`. Nothing for any other event.
template <typename Command>
std::optional<Command> DialogAnswer(const CommandTable<Command>& commands, const Event& ev, Command accept,
                                    Command cancel) {
  switch (ev.kind) {
    case evCloseBox: return cancel;
    case evInputDone:
    case evCheckDone: return ev.flag == 0 ? accept : cancel;
    default: return commands.Find(ev);
  }
}

// F1 "Hilfe", the dialog's own rows, Return `acceptText`, Esc "Abbruch".
template <typename Command>
CommandRows<Command> DialogRows(Command help, Command accept, std::string_view acceptText, Command cancel,
                                std::initializer_list<CommandRow<Command>> own = {}) {
  CommandRows<Command> rows;
  rows.rows.reserve(own.size() + 3);
  rows.rows.push_back(HelpRow(help));
  rows.rows.insert(rows.rows.end(), own.begin(), own.end());
  rows.rows.push_back(AcceptRow(accept, acceptText));
  rows.rows.push_back(CancelRow(cancel));
  return rows;
}

}  // namespace kw
