// The controlling terminal: raw mode, the program's terminal modes (alternate
// screen, mouse reporting, key reporting), and their restoration on every way
// out of the program: normal exit, fatal stop, every signal whose default
// action ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGPIPE,
// SIGALRM, the real-time signals, ...) and the crash signals. SIGWINCH is
// noted and wakes the input wait; SIGTSTP from outside gives the terminal back
// until the program is continued.
#pragma once

#include <string_view>

namespace kw::tty {

// Opens /dev/tty, switches it to raw mode and the program's modes, and
// installs the signal handlers and the exit hook. Returns the descriptor or
// -1 when there is no terminal. With cursorStyles the terminal's default
// cursor style is restored at the end. keypadOn and keypadOff switch the
// keypad to application mode and back (terminfo's smkx and rmkx): some
// terminals send editing functions instead of keys otherwise.
int Open(bool cursorStyles, std::string_view keypadOn = {}, std::string_view keypadOff = {});
// Restores the terminal and closes it (idempotent).
void Close();
// Gives the terminal back (cooked mode, main screen) or takes it again.
void Leave();
void Enter();
bool Entered();
// Makes the program's process group the terminal's foreground group again,
// as a child shell with job control may have left another one in front.
void TakeForeground();
// Reads one key press while the terminal is given back.
void WaitAnyKeyCooked();
// True once after each SIGWINCH.
bool TakeResized();
// The read end of the wake-up pipe that SIGWINCH writes to (-1 if none).
int WakeFd();
// Terminal size; false when unknown.
bool Size(int& columns, int& rows);
// Writes all bytes, retrying on interruption.
void WriteAll(std::string_view bytes);
// The terminal has gone away (a hang-up, the end of its input): ends the
// program as SIGHUP does, with the terminal restored as far as it still
// can be, also when SIGHUP is ignored (nohup), since nothing can reach the
// program any more.
[[noreturn]] void EndAfterHangUp();

// The sequences sent when taking the terminal and when giving it back.
std::string_view EnterSequence();
std::string_view LeaveSequence();

}  // namespace kw::tty
