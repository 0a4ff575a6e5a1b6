/*
 * Turns help pages written as marked-up UTF-8 into the bytes of an index and a page file, checks
 * them, and turns such a pair back into source. HelpSourceReader goes through a file line by line
 * and appends pages whose text is already in .HLP form; CompileHelpPages sorts them and gives each
 * record the offset of its text. DumpHelpFiles goes the other way and tests its result by sending
 * it through the same parser and compiler. Faults gather in the caller's list, so one run can
 * report several. CheckHelpPages expects pages that have compiled.
 */
#include "kwhelp/help_source.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "help/help_page.h"
#include "text/cp437.h"
#include "text/text.h"

namespace kw {

namespace {

// The screen the checks hold every window to, and what the viewer needs.
constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

std::string CodePoint(char32_t cp) {
  // "U+", at most eight hex digits and the end byte take 11 of the 16 bytes.
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// The CP437 code of a character of a page or a name, or a reason why it
// cannot stand there.
std::optional<char> PageChar(char32_t cp, std::string& why) {
  // The decoder's replacement character counts as malformed input, so a U+FFFD really written in
  // the source is refused with the same reason.
  if (cp == 0xFFFD) {
    why = "malformed UTF-8";
    return std::nullopt;
  }
  // A tab is refused here too; text has to be lined up with blanks.
  if (cp < 0x20 || cp == 0x7F) {
    why = "control character " + CodePoint(cp);
    return std::nullopt;
  }
  const auto c = UnicodeToCp437(cp);
  if (!c) {
    why = "character " + CodePoint(cp) + " has no code page 437 code";
    return std::nullopt;
  }
  // Code page 437 has glyphs for codes below 0x20 as well: '♪' is 13, which ends a line in the
  // .HLP. Such a character would be read back as structure, not as text.
  if (IsHelpControlByte(static_cast<char>(*c))) {
    why = "character " + CodePoint(cp) + " is a control byte of the .HLP file";
    return std::nullopt;
  }
  return static_cast<char>(*c);
}

bool IsMarkChar(char32_t cp) {
  return cp == '[' || cp == ']' || cp == '{' || cp == '}' || cp == '|' || cp == '\\';
}

// A text line in its .HLP form.
bool TranslateTextLine(std::string_view utf8, std::string& out, std::string& why) {
  // The state of the one run that may be open. "[Kurs|Aktie]" goes kNone, kLinkText at '[',
  // kLinkTarget at '|' and back to kNone at ']', and gives the link start byte, "Kurs", the
  // separator, "Aktie" and the end byte.
  enum class Run { kNone, kLinkText, kLinkTarget, kHighlight } run = Run::kNone;
  out.clear();
  std::size_t i = 0;
  while (i < utf8.size()) {
    // DecodeUtf8At moves i past the character it returns, so the loop has no step of its own.
    char32_t cp = DecodeUtf8At(utf8.data(), utf8.size(), i);
    bool literal = false;
    if (cp == '\\') {
      if (i >= utf8.size()) {
        why = "'\\' at the end of the line";
        return false;
      }
      cp = DecodeUtf8At(utf8.data(), utf8.size(), i);
      if (!IsMarkChar(cp)) {
        why = "unknown escape '\\' before " + CodePoint(cp) + " (write \\\\ for a backslash)";
        return false;
      }
      // An escaped mark skips the block of marks below and goes on as an ordinary character.
      literal = true;
    }
    if (!literal) {
      if (cp == '[' || cp == '{') {
        if (run != Run::kNone) {
          why = "links and highlighted runs do not nest";
          return false;
        }
        out.push_back(cp == '[' ? helpbyte::kLinkStart : helpbyte::kHighlightStart);
        run = cp == '[' ? Run::kLinkText : Run::kHighlight;
        continue;
      }
      if (cp == ']' || cp == '}') {
        const bool inLink = run == Run::kLinkText || run == Run::kLinkTarget;
        if ((cp == ']' && !inLink) || (cp == '}' && run != Run::kHighlight)) {
          why = std::string("'") + static_cast<char>(cp) + "' without its '" + (cp == ']' ? "['" : "{'") +
                " (write \\" + static_cast<char>(cp) + " for the character)";
          return false;
        }
        // Only the separator has been written since '|', so the target is empty. out cannot be
        // empty here, as the link start byte went in first.
        if (run == Run::kLinkTarget && out.back() == helpbyte::kTargetSeparator) {
          why = "a link with '|' and no page after it (write the page after '|', or leave '|' out to link to "
                "the text)";
          return false;
        }
        out.push_back(helpbyte::kEndOfRun);
        run = Run::kNone;
        continue;
      }
      if (cp == '|' && run == Run::kLinkText) {
        out.push_back(helpbyte::kTargetSeparator);
        run = Run::kLinkTarget;
        continue;
      }
    }
    // Reached by '|' in a highlighted run and by an escaped "\|" in either run: escaping does not
    // help there. In plain text or in a link's target '|' passes as a character.
    if (cp == '|' && (run == Run::kLinkText || run == Run::kHighlight)) {
      why = "'|' cannot stand in the text of a link or a highlighted run (the viewer cuts the text there)";
      return false;
    }
    const auto c = PageChar(cp, why);
    if (!c) return false;
    out.push_back(*c);
  }
  // A run cannot go on in the next line, because the state starts afresh with each call.
  if (run == Run::kHighlight) {
    why = "highlighted run not closed on its line";
    return false;
  }
  if (run != Run::kNone) {
    why = "link not closed on its line";
    return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// At most three digits are taken, so v stays within 999 and cannot overflow: "007" gives 7, "256"
// is computed and then refused. v may have changed even when the result is false.
bool ParseByte(std::string_view s, int& v) {
  if (s.empty() || s.size() > 3) return false;
  v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return v <= 255;
}

// The words are views into s and live only as long as the text behind it.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// lines and lineNumbers shrink together, because lineNumbers[i] must stay the source line of
// lines[i]; CheckHelpPages indexes one by the other.
void DropTrailingEmptyLines(HelpSourcePage& page) {
  while (!page.lines.empty() && page.lines.back().empty()) {
    page.lines.pop_back();
    page.lineNumbers.pop_back();
  }
}

std::string Lowered(std::string_view name) {
  std::string s(name);
  LowerCaseName(s);
  return s;
}

bool NameBefore(const HelpSourcePage& a, const HelpSourcePage& b) {
  return CompareCollated(Lowered(a.name), Lowered(b.name)) < 0;
}

// The casts lose nothing, since WindowDirective lets only 0..255 into the four window fields.
HelpIndexEntry EntryOf(const HelpSourcePage& page, std::int32_t position) {
  HelpIndexEntry e;
  e.name = page.name;
  e.position = position;
  e.column = static_cast<std::uint8_t>(page.column);
  e.row = static_cast<std::uint8_t>(page.row);
  e.width = static_cast<std::uint8_t>(page.width);
  e.height = static_cast<std::uint8_t>(page.height);
  return e;
}

// CP437 text with the source's marks escaped.
std::string Escaped(std::string_view cp437) {
  std::string out;
  for (const char c : cp437) {
    if (c == '[' || c == ']' || c == '{' || c == '}' || c == '|' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

// One line of a page as source text (CP437).
std::string LineSource(const HelpLine& line) {
  std::string out;
  for (const HelpRun& run : line.runs) {
    switch (run.kind) {
      case HelpRunKind::kPlain: out += Escaped(run.text); break;
      case HelpRunKind::kHighlight: out += "{" + Escaped(run.text) + "}"; break;
      case HelpRunKind::kLink:
        out += "[" + Escaped(run.text);
        if (run.explicitTarget) out += "|" + Escaped(run.target);
        out += "]";
        break;
    }
  }
  // The reader takes a single '@' at the start of a line for a directive and "@@" for a text '@',
  // so a text line "@home" must be written "@@home".
  if (!out.empty() && out.front() == '@') out.insert(out.begin(), '@');
  return out;
}

// The reading of one source file: the page being filled and whether it is
// still waiting for its @window line or has a fault and will be dropped.
class HelpSourceReader {
 public:
  HelpSourceReader(std::string_view file, std::vector<HelpSourcePage>& pages, std::vector<HelpDiagnostic>& faults)
      : fileName_(file), pages_(pages), faults_(faults) {}

  void Read(std::string_view utf8) {
    // Editors may start a UTF-8 file with a byte order mark; it is no text.
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
    // A last line without a line end is still read, and a final line end adds no empty line:
    // "a\nb" and "a\nb\n" both give two lines.
    std::size_t at = 0;
    while (at < utf8.size()) {
      const std::size_t nl = utf8.find('\n', at);
      std::string_view line = utf8.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
      at = nl == std::string_view::npos ? utf8.size() : nl + 1;
      ++lineNo_;
      // Files with CR LF line ends would otherwise fail on each line, CR being a control
      // character.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.starts_with("@") && !line.starts_with("@@")) {
        // "@#" lines are comments. They are skipped before any state is looked at, so they may
        // also stand between @page and @window.
        if (!line.starts_with("@#")) DirectiveLine(line);
      } else {
        TextLine(line);
      }
    }
    // No further @page comes to close the last page, so the end of the file does it.
    Finish();
  }

 private:
  void Fault(int line, std::string message) { faults_.push_back({fileName_, line, std::move(message)}); }

  // Closes the open page, if there is one. A page with any fault is taken out of pages_ again,
  // while its faults stay in the list.
  void Finish() {
    if (!page_) return;
    if (awaitingWindow_) {
      Fault(page_->line, "@page " + Cp437ToUtf8Bytes(page_->name) + " without its @window");
      pageFaulty_ = true;
    }
    DropTrailingEmptyLines(*page_);
    // The open page is the last element of pages_, so pop_back removes just that one.
    if (pageFaulty_) pages_.pop_back();
    page_ = nullptr;
  }

  void DirectiveLine(std::string_view line) {
    const std::size_t end = line.find_first_of(" \t");
    // The '@' is left out: in "@window 1 2" the blank is at 7, and the 6 characters from 1 are
    // "window".
    const std::string_view directive = line.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    const std::string_view rest = end == std::string_view::npos ? std::string_view() : line.substr(end);
    if (directive == "page") {
      PageDirective(rest);
    } else if (directive == "window") {
      WindowDirective(rest);
    } else {
      Fault(lineNo_, "unknown directive @" + std::string(directive));
      if (page_) pageFaulty_ = true;
    }
  }

  void PageDirective(std::string_view rest) {
    // Must come before the new page is added: it may drop the last element of pages_, and growing
    // the vector can move the pages that page_ points into.
    Finish();
    const std::string_view raw = Trim(rest);
    std::string name;
    std::string why;
    bool ok = true;
    for (std::size_t i = 0; i < raw.size() && ok;) {
      // The name is converted first and measured afterwards, so its limit counts characters, not
      // UTF-8 bytes. Blanks inside a name are kept.
      const auto c = PageChar(DecodeUtf8At(raw.data(), raw.size(), i), why);
      if (c) name.push_back(*c);
      ok = c.has_value();
    }
    // The page is added even when its name is bad, so that the lines below it are still checked;
    // Finish drops it.
    pages_.emplace_back();
    page_ = &pages_.back();
    page_->file = fileName_;
    page_->line = lineNo_;
    page_->name = name;
    awaitingWindow_ = true;
    pageFaulty_ = false;
    if (!ok) {
      Fault(lineNo_, "page name: " + why);
      pageFaulty_ = true;
    } else if (name.empty() || name.size() > kMaxHelpName) {
      Fault(lineNo_, "a page name has 1 to 40 characters");
      pageFaulty_ = true;
    }
  }

  void WindowDirective(std::string_view rest) {
    if (!page_ || !awaitingWindow_) {
      Fault(lineNo_, "@window must follow @page directly");
      if (page_) pageFaulty_ = true;
      return;
    }
    // Cleared before the numbers are looked at, so that a bad @window is one fault and Finish does
    // not report a missing one as well.
    awaitingWindow_ = false;
    const std::vector<std::string_view> w = Words(rest);
    int v[4] = {};
    bool ok = w.size() == 4;
    for (std::size_t k = 0; ok && k < 4; ++k) ok = ParseByte(w[k], v[k]);
    if (!ok) {
      Fault(lineNo_, "@window takes four numbers 0..255: COLUMN ROW WIDTH HEIGHT");
      pageFaulty_ = true;
      return;
    }
    page_->windowLine = lineNo_;
    page_->column = v[0];
    page_->row = v[1];
    page_->width = v[2];
    page_->height = v[3];
  }

  void TextLine(std::string_view line) {
    // Only the first '@' goes; the line "@@home" is the text "@home".
    if (line.starts_with("@@")) line.remove_prefix(1);
    if (!page_) {
      // Empty lines above the first page are allowed, any other text is not.
      if (!line.empty()) Fault(lineNo_, "text before the first @page");
      return;
    }
    // Even an empty line between @page and @window ends up here. The flag is cleared so that the
    // text lines after it do not repeat the fault.
    if (awaitingWindow_) {
      Fault(lineNo_, "@window must follow @page directly");
      pageFaulty_ = true;
      awaitingWindow_ = false;
      return;
    }
    std::string bytes;
    std::string why;
    if (!TranslateTextLine(line, bytes, why)) {
      Fault(lineNo_, why);
      pageFaulty_ = true;
      return;
    }
    page_->lines.push_back(std::move(bytes));
    page_->lineNumbers.push_back(lineNo_);
  }

  const std::string fileName_;
  std::vector<HelpSourcePage>& pages_;
  std::vector<HelpDiagnostic>& faults_;
  // Points to the last element of pages_ while a page is open, null otherwise. Nothing else may be
  // added to pages_ in between.
  HelpSourcePage* page_ = nullptr;
  bool awaitingWindow_ = false;
  bool pageFaulty_ = false;
  int lineNo_ = 0;
};

}  // namespace

void ParseHelpSource(std::string_view file, std::string_view utf8, std::vector<HelpSourcePage>& pages,
                     std::vector<HelpDiagnostic>& faults) {
  // Each file gets a reader of its own, so line numbers start again and a page cannot continue in
  // the next file.
  HelpSourceReader(file, pages, faults).Read(utf8);
}

bool LoadHelpSourceDir(const std::string& dir, std::vector<HelpSourcePage>& pages,
                       std::vector<HelpDiagnostic>& faults) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
  if (ec) {
    faults.push_back({dir, 0, "cannot read the directory: " + ec.message()});
    return false;
  }
  if (files.empty()) {
    faults.push_back({dir, 0, "no page files (*.txt) in the directory"});
    return false;
  }
  // A directory is listed in no fixed order; sorting makes the order of pages and faults the same
  // on each run.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
      faults.push_back({f.string(), 0, "cannot read the file"});
      // One unreadable file does not keep the others from being parsed and their faults from being
      // listed.
      continue;
    }
    ParseHelpSource(f.string(), text, pages, faults);
  }
  // Help files without a page would be installed as the program's help, and
  // every help key would then stop the program with a missing topic.
  if (pages.empty() && faults.empty()) faults.push_back({dir, 0, "no pages (@page) in the page files"});
  // True means only that the directory had page files; the caller must also look at faults.
  return true;
}

// Two lines "a" and "b" become 'a', 13, 'b', 0. A page without lines is the end byte alone.
std::string EncodeHelpPage(const HelpSourcePage& page) {
  std::string out;
  for (std::size_t i = 0; i < page.lines.size(); ++i) {
    if (i > 0) out.push_back(helpbyte::kEndOfLine);
    out += page.lines[i];
  }
  out.push_back(helpbyte::kEndOfPage);
  return out;
}

bool CompileHelpPages(std::vector<HelpSourcePage> pages, HelpFilesBytes& out, std::vector<HelpDiagnostic>& faults) {
  // pages is the function's own copy, so the caller's list keeps its source order.
  std::stable_sort(pages.begin(), pages.end(), NameBefore);
  bool ok = true;
  for (std::size_t i = 1; i < pages.size(); ++i) {
    if (Lowered(pages[i - 1].name) != Lowered(pages[i].name)) continue;
    // The one that comes later in the sources is the duplicate.
    const bool firstEarlier = pages[i - 1].file < pages[i].file ||
                              (pages[i - 1].file == pages[i].file && pages[i - 1].line < pages[i].line);
    const HelpSourcePage& first = firstEarlier ? pages[i - 1] : pages[i];
    const HelpSourcePage& again = firstEarlier ? pages[i] : pages[i - 1];
    faults.push_back({again.file, again.line,
                      "duplicate page name " + Cp437ToUtf8Bytes(again.name) + " (first at " + first.file + ":" +
                          std::to_string(first.line) + ")"});
    // Goes on to the next pair, so that all duplicates found are reported at once. out is not
    // touched until this loop has passed.
    ok = false;
  }
  if (!ok) return false;
  out.index.clear();
  out.pages.clear();
  for (const HelpSourcePage& page : pages) {
    // A record holds its page's start as a signed 32-bit number. When this fails, out already
    // holds the pages before it and must not be used.
    if (out.pages.size() > static_cast<std::size_t>(INT32_MAX)) {
      faults.push_back({page.file, page.line, "the page texts exceed 2 GB"});
      return false;
    }
    // The offset is taken before the text is appended: if the first page has 10 bytes, the records
    // get 0 and 10.
    out.index += EncodeHelpRecord(EntryOf(page, static_cast<std::int32_t>(out.pages.size())));
    out.pages += EncodeHelpPage(page);
  }
  return true;
}

std::vector<HelpDiagnostic> CheckHelpPages(const std::vector<HelpSourcePage>& pages) {
  std::vector<HelpDiagnostic> faults;
  std::vector<HelpSourcePage> sorted = pages;
  std::stable_sort(sorted.begin(), sorted.end(), NameBefore);
  // Records count from 1, the vector from 0. The position is left at 0, as the search here only
  // has to tell whether a name exists.
  auto read = [&sorted](std::uint64_t record) {
    HelpIndexEntry e = EntryOf(sorted[record - 1], 0);
    e.record = static_cast<std::uint32_t>(record);
    return e;
  };
  for (const HelpSourcePage& page : pages) {
    auto fault = [&](int line, std::string message) { faults.push_back({page.file, line, std::move(message)}); };
    // The largest window allowed starts at column 1, row 1 with a width of 78 and a height of 22:
    // 1 + 78 = 79 and 1 + 22 = 23.
    const bool onScreen = page.width >= 1 && page.height >= 1 && page.column >= 1 && page.row >= 1 &&
                          page.column + page.width <= kScreenColumns - 1 &&
                          page.row + page.height <= kScreenRows - 2;
    if (!onScreen)
      fault(page.windowLine,
            "window off the 80 x 25 screen (needs WIDTH, HEIGHT >= 1, COLUMN >= 1, ROW >= 1, "
            "COLUMN + WIDTH <= 79, ROW + HEIGHT <= 23)");
    // The fault is placed on the first line too many: with HEIGHT 5 that is lines[5], the sixth.
    if (static_cast<int>(page.lines.size()) > page.height)
      fault(page.lineNumbers[static_cast<std::size_t>(page.height)],
            "page " + Cp437ToUtf8Bytes(page.name) + " has " + std::to_string(page.lines.size()) +
                " lines, more than its HEIGHT " + std::to_string(page.height));
    // The page is encoded and read back, so the checks see the lines and runs that the .HLP reader
    // makes of it.
    const HelpPage shown = ReadHelpPage(EncodeHelpPage(page));
    std::size_t links = 0;
    for (std::size_t i = 0; i < shown.lines.size() && i < page.lineNumbers.size(); ++i) {
      const int lineNo = page.lineNumbers[i];
      const HelpLine& line = shown.lines[i];
      // One column goes to the leading blank: in a window of WIDTH 40 a line may have 39
      // characters.
      const int length = line.width - 1;
      if (length > page.width - 1)
        fault(lineNo, "line of " + std::to_string(length) + " characters is longer than WIDTH - 1 = " +
                          std::to_string(page.width - 1));
      for (const HelpRun& run : line.runs) {
        if (run.kind != HelpRunKind::kLink) continue;
        // Equality, not "greater": a page with far too many links gets one fault, at the first
        // link beyond the limit.
        if (++links == kMaxHelpLinks + 1) fault(lineNo, "more than 200 links on the page");
        if (run.text.empty()) fault(lineNo, "a link without text cannot be clicked");
        if (!FindHelpRecord(sorted.size(), read, run.target).HasPage() || run.target.empty())
          fault(lineNo, "link to missing page " + Cp437ToUtf8Bytes(run.target));
      }
    }
  }
  // Needed because the fault for too many lines is added before those of earlier lines. Faults on
  // the same line keep the order they were found in.
  std::stable_sort(faults.begin(), faults.end(), [](const HelpDiagnostic& a, const HelpDiagnostic& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  return faults;
}

bool DumpHelpFiles(std::string_view index, std::string_view pages, std::string& source, std::string& error) {
  source.clear();
  if (index.size() % kHelpRecordSize != 0) {
    error = "the index is not a whole number of 49-byte records";
    return false;
  }
  std::vector<HelpSourcePage> again;
  for (std::size_t at = 0; at < index.size(); at += kHelpRecordSize) {
    const HelpIndexEntry e = DecodeHelpRecord(index.substr(at, kHelpRecordSize));
    const std::string name = Cp437ToUtf8Bytes(e.name);
    // Counted from 1 for the message: offset 98 with records of 49 bytes is record 3.
    const std::size_t record = at / kHelpRecordSize + 1;
    if (!e.HasPage() || static_cast<std::size_t>(e.position) >= pages.size()) {
      error = "record " + std::to_string(record) + " (" + name + ") has no page in the .HLP";
      return false;
    }
    const std::string_view rest = pages.substr(static_cast<std::size_t>(e.position));
    const std::size_t end = rest.find(helpbyte::kEndOfPage);
    if (end == std::string_view::npos) {
      error = "page " + name + " runs to the end of the .HLP without its end byte";
      return false;
    }
    // end + 1 keeps the end byte, so the same range can be compared with EncodeHelpPage below.
    const HelpPage page = ReadHelpPage(rest.substr(0, end + 1));
    // Line by line, so that the line ends stay line ends and every other
    // byte becomes its character.
    std::string utf8 = "@page " + Cp437ToUtf8Bytes(e.name) + "\n@window " + std::to_string(e.column) + " " +
                       std::to_string(e.row) + " " + std::to_string(e.width) + " " + std::to_string(e.height) + "\n";
    for (const HelpLine& line : page.lines) utf8 += Cp437ToUtf8Bytes(LineSource(line)) + "\n";
    // Writing the page back must give its bytes again, or the source would
    // say something else than the file.
    std::vector<HelpSourcePage> parsed;
    std::vector<HelpDiagnostic> faults;
    ParseHelpSource("dump", utf8, parsed, faults);
    // Both the page bytes and the index record have to come back the same; a name or window that
    // changed on the way would show only in the record.
    if (page.irregular || !faults.empty() || parsed.size() != 1 ||
        EncodeHelpPage(parsed[0]) != rest.substr(0, end + 1) || EncodeHelpRecord(EntryOf(parsed[0], e.position)) != index.substr(at, kHelpRecordSize)) {
      error = "page " + name + " holds what the source format cannot say";
      return false;
    }
    again.push_back(std::move(parsed[0]));
    source += utf8;
  }
  // Pages that are right one by one can still differ as a set: bytes that no record points to, or
  // records in another order, would be lost in the source. An empty pair passes and gives an empty
  // source.
  HelpFilesBytes rebuilt;
  std::vector<HelpDiagnostic> faults;
  if (!CompileHelpPages(again, rebuilt, faults)) {
    error = faults.empty() ? "the pages cannot be compiled" : faults.front().message;
    return false;
  }
  if (rebuilt.index != index || rebuilt.pages != pages) {
    error = "the records or pages are not in the order and places the compiler gives them";
    return false;
  }
  return true;
}

}  // namespace kw
