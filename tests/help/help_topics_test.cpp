// Every help topic the program's windows pass on (to HelpKey, the help hook,
// WaitAcknowledge, AskFileName, ConfirmOverwrite) has a page in the
// KURSWERK.IDX the build made. The topics are found by reading the sources,
// so a window added later is covered without a list to keep up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "help/help_files.h"
#include "help/help_page.h"
#include "text/cp437.h"

namespace kw {
namespace {

struct Topic {
  std::string text;  // CP437
  std::string where;  // file:line
};

struct ScanResult {
  std::vector<Topic> topics;
  std::vector<std::string> unknown;  // call sites whose topic is not a literal
};

// The source with comments blanked (string literals kept), so line numbers
// stay.
std::string WithoutComments(const std::string& s) {
  std::string out = s;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '"') {
      for (++i; i < out.size() && out[i] != '"'; ++i)
        if (out[i] == '\\') ++i;
    } else if (out.compare(i, 2, "//") == 0) {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    } else if (out.compare(i, 2, "/*") == 0) {
      const std::size_t end = out.find("*/", i);
      const std::size_t stop = end == std::string::npos ? out.size() : end + 2;
      for (; i < stop; ++i)
        if (out[i] != '\n') out[i] = ' ';
    }
  }
  return out;
}

// The text between the parenthesis at `open` and its partner, split at the
// commas of the top level.
std::vector<std::string> Arguments(const std::string& s, std::size_t open, std::size_t& close) {
  std::vector<std::string> args(1);
  int depth = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      const std::size_t start = i;
      for (++i; i < s.size() && s[i] != '"'; ++i)
        if (s[i] == '\\') ++i;
      args.back() += s.substr(start, i - start + 1);
      continue;
    }
    if (c == '(' || c == '{' || c == '[') {
      if (depth++ == 0) continue;
    } else if (c == ')' || c == '}' || c == ']') {
      if (--depth == 0) {
        close = i;
        return args;
      }
    } else if (c == ',' && depth == 1) {
      args.emplace_back();
      continue;
    }
    args.back() += c;
  }
  close = s.size();
  return args;
}

std::string Trim(std::string s) {
  const std::size_t a = s.find_first_not_of(" \t\n");
  const std::size_t b = s.find_last_not_of(" \t\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// "text" or u8"text"_cp as CP437; nullopt for anything else.
std::optional<std::string> Literal(const std::string& arg) {
  static const std::regex literal(R"re(^(u8)?"((?:[^"\\]|\\.)*)"(_cp)?$)re");
  std::smatch m;
  if (!std::regex_match(arg, m, literal)) return std::nullopt;
  return Utf8ToCp437(std::string_view(m[2].str()));
}

int LineOf(const std::string& s, std::size_t at) {
  return 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The literals a function of the same file returns (for a topic chosen by a
// helper such as the focused control's).
bool ReturnedLiterals(const std::string& code, const std::string& function, std::vector<std::string>& out) {
  const std::regex definition("\\b" + function + R"(\s*\([^;{}]*\)\s*(const\s*)?\{)");
  std::smatch m;
  if (!std::regex_search(code, m, definition)) return false;
  std::size_t close = 0;
  const std::size_t open = static_cast<std::size_t>(m.position(0) + m.length(0) - 1);
  const std::vector<std::string> body = Arguments(code, open, close);
  std::string text;
  for (const std::string& part : body) text += part + ",";
  static const std::regex returned(R"re(return\s+((?:u8)?"(?:[^"\\]|\\.)*"(?:_cp)?)\s*;)re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), returned); it != std::sregex_iterator(); ++it)
    if (auto lit = Literal((*it)[1].str())) out.push_back(*lit);
  return !out.empty();
}

void ScanSource(const std::string& file, const std::string& source, ScanResult& result) {
  const std::string code = WithoutComments(source);
  // The topic is the third argument of HelpKey and of the toolkit's help hook
  // (a section number may follow it), the first of a HelpContext, and the last
  // of the standard dialogs.
  static const std::regex call(
      R"(\b(HelpKey|WaitAcknowledge|AskFileName|ConfirmOverwrite)\s*\(|\.help\s*\(|\bHelpContext\s*\{)");
  static const std::regex declaration(R"(^[\w:<>]+(\s+|\s*&\s*)\w+(\s*=.*)?$)");
  static const std::regex helperCall(R"(^(\w+)\s*\(.*\)$)");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1].matched ? (*it)[1].str() : it->str(0);
    const std::size_t at = static_cast<std::size_t>(it->position(0));
    if (at >= 7 && code.compare(at - 7, 7, "struct ") == 0) continue;  // the type itself
    const std::size_t open = static_cast<std::size_t>(it->position(0) + it->length(0) - 1);
    std::size_t close = 0;
    const std::vector<std::string> args = Arguments(code, open, close);
    std::string topicArg;
    if (name.find("HelpContext") != std::string::npos) {
      topicArg = Trim(args.front());
    } else if (name == "HelpKey" || name.find(".help") != std::string::npos) {
      if (args.size() < 3) continue;  // the hook asked for its context, or a declaration
      topicArg = Trim(args[2]);
    } else {
      topicArg = Trim(args.back());
    }
    const std::string where = file + ":" + std::to_string(LineOf(code, open));
    std::smatch m;
    if (auto lit = Literal(topicArg)) {
      if (!lit->empty()) result.topics.push_back({*lit, where});
    } else if (topicArg.empty() || std::regex_match(topicArg, declaration) || topicArg == "topic" ||
               topicArg == "helpTopic" || topicArg == "help.topic") {
      // A declaration, or a function handing its own topic on.
    } else if (std::regex_match(topicArg, m, helperCall)) {
      std::vector<std::string> literals;
      if (!ReturnedLiterals(code, m[1].str(), literals)) result.unknown.push_back(where + ": " + topicArg);
      for (const std::string& l : literals) result.topics.push_back({l, where});
    } else {
      result.unknown.push_back(where + ": " + topicArg);
    }
  }
}

ScanResult ScanTree(const std::string& srcDir) {
  ScanResult result;
  for (const auto& e : std::filesystem::recursive_directory_iterator(srcDir)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    // The help system itself only hands topics on.
    if (e.path().string().find("/src/help/") != std::string::npos) continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ScanSource(std::filesystem::relative(e.path(), srcDir).string(), text, result);
  }
  return result;
}

std::set<std::string> Texts(const ScanResult& r) {
  std::set<std::string> out;
  for (const Topic& t : r.topics) out.insert(t.text);
  return out;
}

TEST(HelpTopicScan, FindsTheTopicsOfEveryCallForm) {
  const std::string source = R"src(
    bool HelpKey(Toolkit& tk, Event& ev, std::string_view topic);  // HelpKey(tk, ev, "Kommentar")
    std::string_view Topic(int i) {
      if (i == 1) return "Eins";
      return u8"Zwei ü"_cp;
    }
    void F(Toolkit& tk, Event& ev) {
      HelpKey(tk, ev, "Direkt");
      if (tk.help) tk.help(tk, ev.code,
                           u8"Über zwei Zeilen"_cp);
      tk_.help(tk_, ev.code, "");
      WaitAcknowledge(tk, layout, kPos, "Quittung");
      AskFileName(tk, layout, "Titel", Name(a, b), "Dateiname");
      ConfirmOverwrite(tk, layout, name, helpTopic);
      tk.help(tk, ev.code, Topic(2));
      tk.help(tk, ev.code, "Mit Abschnitt", 3);
      OfferHelpKey(tk, ev, HelpContext{"Kontext", 2});
      HelpKey(tk, ev, someName);
    }
  )src";
  ScanResult r;
  ScanSource("f.cpp", source, r);
  const std::set<std::string> expected = {"Direkt", std::string(u8"Über zwei Zeilen"_cp), "Quittung", "Dateiname",
                                          "Eins", std::string(u8"Zwei ü"_cp), "Mit Abschnitt", "Kontext"};
  EXPECT_EQ(Texts(r), expected);
  ASSERT_EQ(r.unknown.size(), 1u);
  EXPECT_EQ(r.unknown[0], "f.cpp:18: someName");
}

TEST(HelpTopics, EveryTopicOfTheProgramHasAPage) {
  const ScanResult r = ScanTree(std::string(KW_SOURCE_DIR) + "/src");
  for (const std::string& u : r.unknown) ADD_FAILURE() << "help topic that is not a literal: " << u;
  // The scan sees the windows that exist: a scan that finds nothing is broken.
  const std::set<std::string> found = Texts(r);
  for (const char* known : {"Startort", "Zielort", "Dateisuche", "Suchoptionen", "Berechnung", "Ausgabe"})
    EXPECT_TRUE(found.count(known)) << known;

  const char* build = std::getenv("KW_BUILD_DIR");
  const std::string base = std::string(build != nullptr ? build : KW_BUILD_DIR_PATH) + "/src/shell/KURSWERK";
  HelpState help;
  OpenHelpFiles(help, base, HelpFileOwner::kProgram);
  ASSERT_FALSE(help.helpFilesMissing) << base << ".IDX / .HLP";
  for (const Topic& t : r.topics)
    EXPECT_TRUE(HasHelpPage(help, t.text)) << "no help page for \"" << Cp437ToUtf8Bytes(t.text) << "\" (" << t.where << ")";
}

// "Drucker ist nicht bereit!" opens "Drucken der Strecke": without a printer
// command (no KWPRINTER, no lpr) it is the page that says how to set one.
TEST(HelpTopics, ThePrintingPageSaysHowToSetKwprinter) {
  const char* build = std::getenv("KW_BUILD_DIR");
  const std::string base = std::string(build != nullptr ? build : KW_BUILD_DIR_PATH) + "/src/shell/KURSWERK";
  HelpState help;
  OpenHelpFiles(help, base, HelpFileOwner::kProgram);
  ASSERT_FALSE(help.helpFilesMissing) << base;
  const HelpIndexEntry entry = FindHelpEntry(help, "Drucken der Strecke");
  const std::optional<std::string> page = ReadHelpPageBytes(help, entry);
  ASSERT_TRUE(page.has_value());
  EXPECT_NE(page->find("export KWPRINTER="), std::string::npos);
  EXPECT_NE(page->find("UTF-8"), std::string::npos);
  EXPECT_NE(page->find("Druckauftrag"), std::string::npos);
  CloseHelpFiles(help);
}

// The text of a page as the viewer shows it, one string per line (CP437).
std::vector<std::string> ShownLines(HelpState& help, std::string_view name) {
  std::vector<std::string> lines;
  const std::optional<std::string> bytes = ReadHelpPageBytes(help, FindHelpEntry(help, name));
  if (!bytes) return lines;
  for (const HelpLine& line : ReadHelpPage(*bytes).lines) {
    std::string text;
    for (const HelpRun& run : line.runs) text += run.text;
    lines.push_back(text);
  }
  return lines;
}

bool Mentions(const std::vector<std::string>& lines, std::u8string_view utf8) {
  const std::string needle = Utf8ToCp437(utf8);
  std::string all;
  for (const std::string& l : lines) all += l + " ";
  return all.find(needle) != std::string::npos;
}

// Pages that said less than the program does: each names what it left out.
TEST(HelpTopics, PagesSayWhatTheProgramDoes) {
  const char* build = std::getenv("KW_BUILD_DIR");
  const std::string base = std::string(build != nullptr ? build : KW_BUILD_DIR_PATH) + "/src/shell/KURSWERK";
  HelpState help;
  OpenHelpFiles(help, base, HelpFileOwner::kProgram);
  ASSERT_FALSE(help.helpFilesMissing) << base;
  const struct {
    std::u8string_view page;
    std::vector<std::u8string_view> says;
  } cases[] = {
      // The file dialog opens from every window that loads a file.
      {u8"Dateisuche", {u8"Geschwindigkeiten", u8"Kostenfaktoren", u8"Pausenzeiten", u8"Konfiguration laden",
                        u8"Neue Karte laden"}},
      // A defective configuration file is reported with F1 on this page.
      {u8"keine Hilfe", {u8"Konfigurationsdatei defekt"}},
      // F1 has no effect in the information index; F10 in some terminals.
      {u8"Tastaturbelegung", {u8"Informationsindex", u8"Funktionstasten im Terminal"}},
      {u8"Funktionstasten im Terminal", {u8"GNOME Terminal", u8"xfce4-terminal", u8"LXTerminal", u8"KW-Info",
                                         u8"DOS Shell"}},
      // Alt+X in the location index asks too.
      {u8"Programmende", {u8"im Index"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = ShownLines(help, Utf8ToCp437(c.page));
    ASSERT_FALSE(lines.empty()) << Cp437ToUtf8Bytes(Utf8ToCp437(c.page));
    for (std::u8string_view text : c.says)
      EXPECT_TRUE(Mentions(lines, text)) << Cp437ToUtf8Bytes(Utf8ToCp437(c.page)) << ": "
                                          << Cp437ToUtf8Bytes(Utf8ToCp437(text));
  }
  // The first paragraph of "Bildschirmmodus" runs on to the window's width:
  // no line of it broken short after a link's shorter text.
  const std::vector<std::string> mode = ShownLines(help, "Bildschirmmodus");
  ASSERT_GE(mode.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_GE(mode[i].size(), 50u) << Cp437ToUtf8Bytes(mode[i]);
  CloseHelpFiles(help);
}

}  // namespace
}  // namespace kw
