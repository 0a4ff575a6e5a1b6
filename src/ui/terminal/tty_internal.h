// State and pieces the terminal's mode code and its signal handlers share.
// Used only by tty_mode.cpp and tty_signals.cpp.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <string>
#include <string_view>

namespace kw::tty::detail {

// Alternate screen; save and switch on metaSendsEscape so Alt+key arrives
// as Esc + key; modifyOtherKeys for Ctrl+Tab and Ctrl+Return; mouse press,
// drag and release in SGR form; cursor hidden until the first flush.
constexpr std::string_view kEnter =
    "\x1b[?1049h\x1b[?1036s\x1b[?1036h\x1b[>4;1m\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?25l\x1b[0m\x1b[2J";
constexpr std::string_view kLeaveWithCursorStyle =
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[>4m\x1b[?1036r\x1b[0 q\x1b[0m\x1b[?25h\x1b[?1049l";
// Without cursor styles the default style need not be restored (and on the
// Linux console the same sequence would set the keyboard lights).
constexpr std::string_view kLeavePlain =
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[>4m\x1b[?1036r\x1b[0m\x1b[?25h\x1b[?1049l";

// Everything the signal handlers touch is plain data set up before they are
// installed.
inline int g_fd = -1;
inline termios g_saved{};
inline volatile sig_atomic_t g_entered = 0;
inline volatile sig_atomic_t g_resized = 0;
inline std::array<int, 2> g_wake = {-1, -1};
inline std::string_view g_leave = kLeavePlain;
inline std::string_view g_enter = kEnter;
// The enter and leave sequences with the terminal's keypad switches, built
// once before the handlers use them.
inline std::string g_enterBuf;
inline std::string g_leaveBuf;
inline bool g_handlersInstalled = false;

// Writes all of s to the terminal, retrying on interruption.
// Async-signal-safe.
void RawWrite(std::string_view s);
// Sends the leave sequence and restores the saved settings if the terminal
// is taken. Async-signal-safe: write() and tcsetattr() only.
void RestoreNow();
// Switches the terminal to raw mode from the saved settings. Async-signal-safe.
void MakeRaw();
// Installs the signal handlers and the exit hook, once.
void InstallHandlers();

}  // namespace kw::tty::detail
