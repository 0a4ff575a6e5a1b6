// Arbitrary bytes as a pair of help files: the first byte gives the number
// of 49-byte index records, the rest of the bytes after them are the page
// file. Every record is looked up, its page read and turned into runs, and
// the first page is shown in the viewer (as a map's information files, whose
// faults are never fatal). Nothing may crash or read outside the files.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "help/help_files.h"
#include "help/help_page.h"
#include "help/ui/help_viewer.h"
#include "ui/controls.h"
#include "ui/errors.h"
#include "ui/screen.h"
#include "ui/toolkit.h"
#include "ui/virtual/virtual_console.h"

namespace {

// A directory of this run for the two files, removed at the end.
struct RunDir {
  RunDir() {
    char pattern[] = "/tmp/kw_help_fuzz_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) std::abort();
    path = std::string(made) + "/";
  }
  ~RunDir() {
    std::remove((path + "F.IDX").c_str());
    std::remove((path + "F.HLP").c_str());
    rmdir(path.c_str());
  }
  std::string path;
};

const std::string& Dir() {
  static const RunDir dir;
  return dir.path;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

void CheckPage(const kw::HelpPage& page) {
  if (page.lines.empty()) std::abort();
  for (const kw::HelpLink& link : page.links) {
    if (link.row < 0 || static_cast<std::size_t>(link.row) >= page.lines.size()) std::abort();
    if (link.firstColumn < 1 || link.lastColumn < link.firstColumn - 1) std::abort();
    if (link.lastColumn >= page.lines[static_cast<std::size_t>(link.row)].width) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t indexBytes = std::min<std::size_t>(static_cast<std::size_t>(data[0]) * kw::kHelpRecordSize, size - 1);
  const std::string base = Dir() + "F";
  WriteFile(base + ".IDX", input.substr(1, indexBytes));
  WriteFile(base + ".HLP", input.substr(1 + indexBytes));

  kw::HelpState help;
  kw::OpenHelpFiles(help, base, kw::HelpFileOwner::kInformation);
  if (help.helpFilesMissing) std::abort();
  std::string firstName;
  for (std::uint64_t r = 1; r <= help.recordCount; ++r) {
    const kw::HelpIndexEntry e = kw::ReadHelpRecord(help, r);
    if (e.record != r || e.name.size() > kw::kMaxHelpName) std::abort();
    if (r == 1) firstName = e.name.str();
    (void)kw::FindHelpEntry(help, e.name);
    const auto bytes = kw::ReadHelpPageBytes(help, e);
    if (bytes) {
      if (bytes->size() > kw::kMaxHelpPageBytes) std::abort();
      CheckPage(kw::ReadHelpPage(*bytes));
    }
  }
  help.history.Push(1);
  (void)kw::PopLastHelpPage(help);

  // The viewer on a virtual console: the first page, a click into it, and
  // Esc (the console's answer once the script is used up) until it ends.
  kw::VirtualConsole vc(80, 25);
  kw::Toolkit tk(vc);
  kw::InitToolkit(tk);
  kw::InstallToolkitParts(tk);
  tk.errorThreshold = kw::kLevelFatal;
  vc.Click(1 + static_cast<int>(data[0] % 78), 1 + static_cast<int>(size % 22));
  kw::ShowHelpPage(tk, help, firstName);
  kw::ReopenLastHelpPage(tk, help);
  if (tk.activeWindow != nullptr) std::abort();
  kw::CloseHelpFiles(help);
  return 0;
}
