// kwhelp: compile, check and dump KURSWERK help files.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/input_file.h"
#include "cli/subcommands.h"
#include "kwhelp/help_source.h"
#include "platform/file.h"

namespace {

// 64 * 2^20 = 67,108,864 bytes, applied to the .IDX and the .HLP separately.
constexpr std::size_t kMaxHelpFileBytes = std::size_t{64} << 20;

constexpr std::string_view kUsage =
    "usage: kwhelp build SRC_DIR -o BASE   compile SRC_DIR/*.txt into BASE.IDX and BASE.HLP\n"
    "       kwhelp check SRC_DIR           check the page sources (links, window sizes, lines)\n"
    "       kwhelp dump BASE               print BASE.IDX and BASE.HLP back as page source\n"
    "The source format: docs/help-source-format.md.\n"
    "Exit codes: 0 done, 1 failed or faults found, 2 bad usage.\n";

// For wrong arguments of a known subcommand; RunSubcommands prints the same text itself when the
// command is missing or unknown.
int Usage() {
  std::cerr << kUsage;
  return 2;
}

int Fail(const std::string& message) {
  std::cerr << "kwhelp: " << message << "\n";
  return 1;
}

// The result is the exit code, so a subcommand can return it directly.
int Report(const std::vector<kw::HelpDiagnostic>& faults) {
  for (const kw::HelpDiagnostic& d : faults) std::cerr << d.Text() << "\n";
  return faults.empty() ? 0 : 1;
}

// Writes the pages and the index with the platform's one writer, as a set
// (the index, which readers start from, last): what is no file (a directory,
// device, FIFO or socket) or has no write permission is refused, a link is
// written through, and a failure leaves both earlier files as they were.
// False with the reason in `error`.
bool WriteHelpFiles(const std::string& base, const kw::HelpFilesBytes& files, std::string& error) {
  // The order matters twice: the index has to come last, and failed->member is used below as an
  // index into this array.
  const std::string paths[] = {base + ".HLP", base + ".IDX"};
  std::vector<kw::FileSetMember> members;
  for (const std::string& path : paths) {
    const std::optional<std::string> name = kw::NativeToPath(path);
    if (!name) {
      error = "cannot write " + path + ": the name has no code page 437 form";
      return false;
    }
    // The members only view the bytes in files, which must stay alive until ReplaceFileSet is
    // done.
    members.push_back({*name, path == paths[0] ? std::string_view(files.pages) : std::string_view(files.index)});
  }
  const std::optional<kw::FileSetFailure> failed = kw::ReplaceFileSet(members);
  if (!failed) return true;
  error = "cannot write " + paths[failed->member] + ": " + kw::FileStatusText(failed->status, failed->error_number);
  return false;
}

bool Load(const std::string& dir, std::vector<kw::HelpSourcePage>& pages, std::vector<kw::HelpDiagnostic>& faults) {
  // LoadHelpSourceDir also returns true when pages had faults, so the list has to be empty too.
  return kw::LoadHelpSourceDir(dir, pages, faults) && faults.empty();
}

int Build(std::span<char*> args) {
  std::string dir, base;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // A second -o, or one with nothing after it, falls through to the usage, since the branch
    // below takes no word starting with '-'.
    if (a == "-o" && i + 1 < args.size() && base.empty()) {
      base = args[++i];
    } else if (dir.empty() && !a.empty() && a[0] != '-') {
      dir = a;
    } else {
      return Usage();
    }
  }
  if (dir.empty() || base.empty()) return Usage();
  std::vector<kw::HelpSourcePage> pages;
  std::vector<kw::HelpDiagnostic> faults;
  kw::HelpFilesBytes files;
  // Links and window sizes are not checked here, so a page with a missing link target still
  // builds.
  if (!Load(dir, pages, faults) || !kw::CompileHelpPages(pages, files, faults)) {
    Report(faults);
    return Fail("no help files written");
  }
  std::string error;
  if (!WriteHelpFiles(base, files, error)) return Fail(error + "; no help files written");
  return 0;
}

int Check(std::span<char*> args) {
  if (args.size() != 1 || std::string_view(args[0]).starts_with("-")) return Usage();
  std::vector<kw::HelpSourcePage> pages;
  std::vector<kw::HelpDiagnostic> faults;
  kw::HelpFilesBytes files;
  // Compiled only to find duplicate names; the bytes are thrown away. CompileHelpPages sorts a
  // copy, so pages is still in source order for the checks.
  if (!Load(args[0], pages, faults) || !kw::CompileHelpPages(pages, files, faults)) return Report(faults);
  return Report(kw::CheckHelpPages(pages));
}

int Dump(std::span<char*> args) {
  if (args.size() != 1 || std::string_view(args[0]).starts_with("-")) return Usage();
  const std::string base = args[0];
  std::string index, pages;
  std::string source, error;
  if (!kw::ReadInputFile(base + ".IDX", kMaxHelpFileBytes, index, error) ||
      !kw::ReadInputFile(base + ".HLP", kMaxHelpFileBytes, pages, error))
    return Fail(error);
  // Nothing is printed until the whole pair has been converted and compared, so a failed dump
  // leaves no partial source on standard output.
  if (!kw::DumpHelpFiles(index, pages, source, error)) return Fail(base + ": " + error);
  std::cout << source;
  // Flushed before the stream is tested, as a write error may show only when the buffered text
  // goes out.
  std::cout.flush();
  return std::cout ? 0 : Fail("cannot write the source");
}

constexpr kw::cli::Subcommand kCommands[] = {
    {"build", Build},
    {"check", Check},
    {"dump", Dump},
};

}  // namespace

// The subcommands get the words after the command name: "kwhelp build src -o X" calls Build with
// "src", "-o" and "X".
int main(int argc, char** argv) { return kw::cli::RunSubcommands(argc, argv, "kwhelp", kUsage, kCommands); }
