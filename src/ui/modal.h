// The event loop of a modal screen, and the commands its menu items, buttons
// and keys stand for.
//
// A screen describes itself and the loop does the rest: wait for an event,
// let the screen translate keys (input modes), offer F1 / Alt+F1 / Shift+F1
// to the help hook, give the event to the screen's handler, dispatch what the
// handler leaves, and end when the screen has an outcome:
//
//   enum class Command { kSearch, kQuit };
//   const CommandTable<Command> commands{
//       .keys = {{kF9, Command::kSearch}, {kEsc, Command::kQuit}},
//       .items = {{1, 4, Command::kQuit}},
//       .buttons = {{searchButton, Command::kSearch}}};
//   const Outcome outcome = RunModal<Outcome>(tk, {
//       .help = [] { return HelpContext{"Eingabe", kInputSection}; },
//       .handle = [&](Event& ev) {
//         if (const auto c = commands.Find(ev)) { ...; return EventUse::kTaken; }
//         return EventUse::kPass;
//       },
//       .settle = [&]() -> std::optional<Outcome> { ... }});
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/event.h"

namespace kw {

struct Toolkit;
struct Control;

// The help a screen offers at the moment of a help key: the topic of its
// help page and its section of the keyboard overview (0: none).
struct HelpContext {
  std::string_view topic;
  int section = 0;
};

// What a screen's handler did with an event.
enum class EventUse : std::uint8_t {
  kPass,   // the loop gives it to DispatchEvent
  kTaken,  // the screen handled it
};

// F1 reaches the help hook with the topic, Alt+F1 with neither, Shift+F1
// with the section; the key is consumed (evNone). Returns whether ev was one
// of the three.
bool OfferHelpKey(Toolkit& tk, Event& ev, const HelpContext& help);

// The parts of a modal screen; only `handle` and `settle` are required.
struct ModalLoop {
  // Asked when a help key arrives; empty: the help keys reach the handler.
  std::function<HelpContext()> help{};
  // Sees every event first (key translations of input modes).
  std::function<void(Event&)> prepare{};
  // Sees every event that is not a help key.
  std::function<EventUse(Event&)> handle{};
  // After every event, help keys included: true ends the loop.
  std::function<bool()> settle{};
};

void RunModalLoop(Toolkit& tk, const ModalLoop& loop);

// A modal screen that ends with an outcome.
template <typename Outcome>
struct ModalScreen {
  std::function<HelpContext()> help{};
  std::function<void(Event&)> prepare{};
  std::function<EventUse(Event&)> handle{};
  // After every event: the outcome ends the screen.
  std::function<std::optional<Outcome>()> settle{};
};

template <typename Outcome>
Outcome RunModal(Toolkit& tk, const ModalScreen<Outcome>& screen) {
  std::optional<Outcome> outcome;
  RunModalLoop(tk, ModalLoop{screen.help, screen.prepare, screen.handle, [&] {
                               outcome = screen.settle();
                               return outcome.has_value();
                             }});
  return *outcome;
}

// The commands of a screen's keys, menu items (menu and item counted from 1,
// as evMenu gives them) and buttons. A key or item that is switched off
// (its window is not there) is held by the table but gives no command.
template <typename Command>
struct CommandTable {
  struct Key {
    std::uint16_t code;
    Command command;
    bool enabled = true;
  };
  struct Item {
    std::uint8_t menu;
    std::uint8_t item;
    Command command;
    bool enabled = true;
  };
  struct Button {
    const Control* button;
    Command command;
  };
  std::vector<Key> keys{};
  std::vector<Item> items{};
  std::vector<Button> buttons{};

  // The command of a key event, a menu choice or a pressed button; nothing
  // for other events, for keys, items and buttons not in the table and for
  // those switched off.
  std::optional<Command> Find(const Event& ev) const {
    switch (ev.kind) {
      case evKey:
        for (const Key& k : keys)
          if (k.code == ev.code) return k.enabled ? std::optional<Command>(k.command) : std::nullopt;
        break;
      case evMenu:
        for (const Item& i : items)
          if (i.menu == ev.menu && i.item == ev.item)
            return i.enabled ? std::optional<Command>(i.command) : std::nullopt;
        break;
      case evButton:
        for (const Button& b : buttons)
          if (b.button != nullptr && b.button == ev.control) return b.command;
        break;
      default: break;
    }
    return std::nullopt;
  }

  // Whether the event is a key or item of the table, switched on or off.
  bool Holds(const Event& ev) const {
    switch (ev.kind) {
      case evKey:
        for (const Key& k : keys)
          if (k.code == ev.code) return true;
        return false;
      case evMenu:
        for (const Item& i : items)
          if (i.menu == ev.menu && i.item == ev.item) return true;
        return false;
      default: return Find(ev).has_value();
    }
  }
};

}  // namespace kw
