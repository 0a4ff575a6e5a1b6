// Arbitrary bytes as a help source file: parsing, checking and compiling
// never crash, and whatever compiles dumps back to source that compiles to
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "kwhelp/help_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<kw::HelpSourcePage> pages;
  std::vector<kw::HelpDiagnostic> faults;
  kw::ParseHelpSource("fuzz.txt", input, pages, faults);
  kw::HelpFilesBytes files;
  if (!kw::CompileHelpPages(pages, files, faults)) return 0;
  (void)kw::CheckHelpPages(pages);
  std::string source, error;
  if (!kw::DumpHelpFiles(files.index, files.pages, source, error)) std::abort();
  std::vector<kw::HelpSourcePage> again;
  faults.clear();
  kw::ParseHelpSource("dump.txt", source, again, faults);
  kw::HelpFilesBytes rebuilt;
  if (!faults.empty() || !kw::CompileHelpPages(again, rebuilt, faults)) std::abort();
  if (rebuilt.index != files.index || rebuilt.pages != files.pages) std::abort();
  return 0;
}
