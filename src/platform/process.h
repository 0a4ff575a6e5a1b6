// Child processes: the interactive shell the user asks for, and the printer,
// which is a command that receives the printed bytes on its standard input.
// Commands and program paths are the file system's own (UTF-8) text.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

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
// Whether the printer is the default "lpr" (no KWPRINTER): a spooler that
// reads UTF-8 text gets the job without printer codes.
bool PrinterIsDefaultFrom(const char* kwprinter);
bool PrinterIsDefault();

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

// One print job, fed to the printer command without blocking, so that the
// caller can show that it waits and let the user end the wait. The command
// runs in a process group of its own (ending the job ends what it started).
// A command that ends before it has read the whole job has failed, also when
// the job fitted into the pipe.
class PrintJob {
 public:
  enum class State : std::uint8_t { kRunning, kDone, kFailed };

  PrintJob() = default;
  ~PrintJob();  // a job still running is cancelled
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Starts the command (/bin/sh -c) and begins to feed it; false when it
  // cannot be started.
  bool Start(const std::string& command, std::string_view bytes);
  // Feeds the command and looks whether it has ended, waiting at most
  // `waitMs` milliseconds: kDone when it read every byte and ended with
  // status 0, kFailed when it ended otherwise (or never started).
  State Step(int waitMs);
  // Ends the command and what it started (SIGTERM, then SIGKILL) and waits
  // for it; the job has then failed.
  void Cancel();
  pid_t pid() const { return pid_; }

 private:
  void Finish(int status);
  State state_ = State::kFailed;
  pid_t pid_ = -1;
  int fd_ = -1;     // the pipe's write end, non-blocking
  int probe_ = -1;  // its read end: what the command left unread stays countable
  std::string bytes_;
  std::size_t done_ = 0;
};

// One print job run to its end: false - the printer is not ready - when the
// command cannot be started, leaves part of the job unread or ends with a
// status other than 0.
bool SendToPrinter(const std::string& command, std::string_view bytes);

}  // namespace kw
