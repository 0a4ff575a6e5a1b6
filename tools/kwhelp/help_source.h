// The help source format (docs/help-source-format.md): page files in UTF-8
// with @page, @window and comment directives and [link], [text|target] and
// {highlighted} marks, compiled into a .IDX/.HLP pair; the checks of a set
// of pages; and a pair written back as source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_files.h"

namespace kw {

// A fault with its place in the sources.
struct HelpDiagnostic {
  std::string file;
  int line = 0;
  std::string message;

  std::string Text() const { return file + ":" + std::to_string(line) + ": " + message; }
};

struct HelpSourcePage {
  std::string file;
  int line = 0;        // of its @page
  int windowLine = 0;  // of its @window
  std::string name;    // CP437
  int column = 0, row = 0, width = 0, height = 0;
  // The text lines in their .HLP form (CP437 with the link and highlight
  // bytes), trailing empty lines dropped, and their source line numbers.
  std::vector<std::string> lines;
  std::vector<int> lineNumbers;
};

// Parses one source file; faults that keep a page from being compiled go to
// `faults`.
void ParseHelpSource(std::string_view file, std::string_view utf8, std::vector<HelpSourcePage>& pages,
                     std::vector<HelpDiagnostic>& faults);

// Every *.txt of a directory in name order. False (with a fault) when the
// directory cannot be read or holds no page file.
bool LoadHelpSourceDir(const std::string& dir, std::vector<HelpSourcePage>& pages,
                       std::vector<HelpDiagnostic>& faults);

// The .HLP bytes of one page: its lines joined by byte 13, then byte 0.
std::string EncodeHelpPage(const HelpSourcePage& page);

struct HelpFilesBytes {
  std::string index;  // .IDX
  std::string pages;  // .HLP
};

// Sorts the pages as FindHelpEntry searches (CompareCollated on the
// lower-cased names) and lays their texts out in that order. A duplicate
// name (equal once lower-cased) is a fault and nothing is compiled.
bool CompileHelpPages(std::vector<HelpSourcePage> pages, HelpFilesBytes& out, std::vector<HelpDiagnostic>& faults);

// The checks of a compilable set of pages: links to missing pages, lines
// beyond the window's height or wider than its width less the leading
// blank, windows off the 80 x 25 screen, more than 200 links on a page.
std::vector<HelpDiagnostic> CheckHelpPages(const std::vector<HelpSourcePage>& pages);

// A pair back as source (UTF-8). False with a reason when the pair holds
// something the source cannot say, so that building the source would not
// give the same bytes.
bool DumpHelpFiles(std::string_view index, std::string_view pages, std::string& source, std::string& error);

}  // namespace kw
