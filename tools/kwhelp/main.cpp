// kwhelp: compile, check and dump KURSWERK help files.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/subcommands.h"
#include "kwhelp/help_source.h"

namespace {

// 64 MiB, the most `dump` accepts for each of the two files.
constexpr std::size_t kMaxHelpFileBytes = std::size_t{64} << 20;

constexpr std::string_view kUsage =
    "usage: kwhelp build SRC_DIR -o BASE   compile SRC_DIR/*.txt into BASE.IDX and BASE.HLP\n"
    "       kwhelp check SRC_DIR           check the page sources (links, window sizes, lines)\n"
    "       kwhelp dump BASE               print BASE.IDX and BASE.HLP back as page source\n"
    "The source format: docs/help-source-format.md.\n"
    "Exit codes: 0 done, 1 failed or faults found, 2 bad usage.\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

int Fail(const std::string& message) {
  std::cerr << "kwhelp: " << message << "\n";
  return 1;
}

// Also decides the exit code: 0 without faults, 1 with at least one.
int Report(const std::vector<kw::HelpDiagnostic>& faults) {
  for (const kw::HelpDiagnostic& d : faults) std::cerr << d.Text() << "\n";
  return faults.empty() ? 0 : 1;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad() && bytes.size() <= kMaxHelpFileBytes;
}

// Writes through a temporary file renamed into place, so a failed write
// leaves no half file under the name.
bool WriteFile(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first, so the file is closed even after a short write, and because buffered bytes
  // may fail only then. The rename happens only if both went well; otherwise the temporary file is
  // removed.
  if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// One faulty page makes the whole load fail, although the sound pages are in `pages` by then.
bool Load(const std::string& dir, std::vector<kw::HelpSourcePage>& pages, std::vector<kw::HelpDiagnostic>& faults) {
  return kw::LoadHelpSourceDir(dir, pages, faults) && faults.empty();
}

int Build(std::span<char*> args) {
  std::string dir, base;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // The directory and -o may come in either order. A second -o, or one without a value, starts
    // with '-' and so falls through to the usage.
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
  if (!Load(dir, pages, faults) || !kw::CompileHelpPages(pages, files, faults)) {
    Report(faults);
    return Fail("no help files written");
  }
  // If the .HLP cannot be written, the .IDX is not touched.
  if (!WriteFile(base + ".HLP", files.pages) || !WriteFile(base + ".IDX", files.index))
    return Fail("cannot write " + base + ".IDX and " + base + ".HLP");
  return 0;
}

int Check(std::span<char*> args) {
  if (args.size() != 1 || std::string_view(args[0]).starts_with("-")) return Usage();
  std::vector<kw::HelpSourcePage> pages;
  std::vector<kw::HelpDiagnostic> faults;
  kw::HelpFilesBytes files;
  // Compiled only to find faults such as duplicate names; the bytes are thrown away. The compiler
  // sorts its own copy, so `pages` keeps the source order, and the link check runs only on a set
  // that compiles.
  if (!Load(args[0], pages, faults) || !kw::CompileHelpPages(pages, files, faults)) return Report(faults);
  return Report(kw::CheckHelpPages(pages));
}

int Dump(std::span<char*> args) {
  if (args.size() != 1 || std::string_view(args[0]).starts_with("-")) return Usage();
  const std::string base = args[0];
  std::string index, pages;
  if (!ReadFile(base + ".IDX", index)) return Fail("cannot read " + base + ".IDX");
  if (!ReadFile(base + ".HLP", pages)) return Fail("cannot read " + base + ".HLP");
  std::string source, error;
  // The source is printed only after the whole pair has proved reproducible, so a failed dump
  // leaves standard output empty.
  if (!kw::DumpHelpFiles(index, pages, source, error)) return Fail(base + ": " + error);
  std::cout << source;
  // Flushed before the stream is tested, since a full disk may show only when the buffer is
  // written out.
  std::cout.flush();
  return std::cout ? 0 : Fail("cannot write the source");
}

// The functions get the arguments after the command name, so args[0] is the first operand.
constexpr kw::cli::Subcommand kCommands[] = {
    {"build", Build},
    {"check", Check},
    {"dump", Dump},
};

}  // namespace

int main(int argc, char** argv) { return kw::cli::RunSubcommands(argc, argv, "kwhelp", kUsage, kCommands); }
