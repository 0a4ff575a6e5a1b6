// Child processes: the interactive shell the user asks for, and the printer,
// which is a command that receives the printed bytes on its standard input.
// Commands and program paths are the file system's own (UTF-8) text.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace kw {

// The shell to run: COMSPEC when set and not empty, else SHELL, else /bin/sh.
std::string ShellProgramFrom(const char* comspec, const char* shell);
std::string ShellProgram();

// Runs `program` (a path, no arguments) with the program's standard streams
// and waits for it; interrupt and quit signals go to the child alone while it
// runs. Returns its exit status, or nullopt when it could not be started or
// was ended by a signal.
std::optional<int> RunProgram(const std::string& program);

// The printer command: KWPRINTER when set and not empty, else "lpr".
std::string PrinterCommandFrom(const char* kwprinter);
std::string PrinterCommand();

// A shell command (run by /bin/sh -c) fed through a pipe. Its own output is
// discarded so that it cannot disturb the screen. A command that ends early
// makes the next Write fail instead of stopping the program.
class CommandPipe {
 public:
  CommandPipe() = default;
  ~CommandPipe();
  CommandPipe(const CommandPipe&) = delete;
  CommandPipe& operator=(const CommandPipe&) = delete;

  // False when the command cannot be started.
  bool Open(const std::string& command);
  bool IsOpen() const { return pid_ > 0; }
  bool Write(std::string_view bytes);
  // Closes the pipe and waits; true when every write succeeded and the
  // command ended with status 0.
  bool Close();

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  bool ok_ = false;
};

// One print job: the printer command started, fed with `bytes` and waited
// for. False - the printer is not ready - when the command cannot be started,
// a write to it fails or it ends with a status other than 0.
bool SendToPrinter(const std::string& command, std::string_view bytes);

}  // namespace kw
