/*
 * Turns command-line parameters into settings, a map name and directories, builds the German usage
 * text and converts raw arguments to code page 437. ParseCommandLine strips lead characters,
 * branches on the upper-cased first letter and writes through the references in CommandLineTarget
 * as it goes, so what was accepted before a wrong parameter stays applied. It prints nothing
 * itself: its result carries an action, a message and an exit code, and the message is in the form
 * ShowUsage takes. Text is CP437 throughout and becomes UTF-8 only when ShowUsage assembles its
 * output.
 */
#include "program/command_line.h"

#include <array>
#include <cctype>

#include "platform/path.h"
#include "ui/palette.h"

namespace kw {

namespace {

// A leading sign is only decoration: "-E+", "/E+" and "E+" mean the same, and the character after
// the letter decides between on and off.
constexpr std::string_view kIgnoredLeadChars = "#$%+-/=_";
constexpr std::string_view kOnChars = "+1Jj";
constexpr std::string_view kOffChars = "-0Nn";
// The usage line for option B spells out the same numbers, so the two must change together.
constexpr std::array<int, 7> kAllowedLineCounts = {25, 28, 30, 34, 43, 50, 60};

char Upper(char c) { return FoldNameChar(c); }

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && NamesEqualFolded(text.substr(0, prefix.size()), prefix);
}

// A number as the program reads numbers from text: leading blanks are
// skipped, and a text that is not a whole number gives 0.
long ReadNumber(std::string_view text) {
  // 0 is not an allowed line count, so the caller rejects unreadable text and a real 0 alike.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // The postfix increment steps past either sign, while only '-' sets the flag.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return 0;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    // Checking after every digit also keeps the value from overflowing: it never exceeds 10000009
    // before this returns.
    if (value > 1000000) return 0;  // far beyond any line count
  }
  return negative ? -value : value;
}

// The option byte a switch letter sets, or nullptr for another letter.
bool* SwitchFor(char letter, Settings& s) {
  // Expects an upper-case letter. K is also the first letter of the path keywords, so the caller
  // has to look at the second character before it takes K for a switch.
  switch (letter) {
    case 'E': return &s.search.useSubstitutionFile;
    case 'T': return &s.search.partialWords;
    case 'K': return &s.search.errorCorrection;
    case 'S': return &s.search.streetNames;
    case 'J': return &s.search.wildcards;
    case 'G': return &s.search.caseSensitive;
    case 'A': return &s.output.precision100m;
    case 'P': return &s.output.showPauses;
    case 'Z': return &s.output.compressPlaces;
    default: return nullptr;
  }
}

// The value after a keyword and one optional ':' or '='.
std::string_view ValueAfter(std::string_view param, std::size_t keywordLength) {
  // The parameter must be at least as long as the keyword, or substr throws; both callers match
  // the prefix first. As the separator is optional, "MAP=X", "MAP:X" and "MAPX" all yield "X".
  std::string_view rest = param.substr(keywordLength);
  if (!rest.empty() && (rest.front() == ':' || rest.front() == '=')) rest.remove_prefix(1);
  return rest;
}

// KWDIR=, KWMAP= and KWCONFIG=; false when the parameter is none of them.
bool ApplyPathOption(std::string_view param, Directories& dirs) {
  struct PathOption {
    std::string_view keyword;
    std::string Directories::*dir;
  };
  static constexpr std::array<PathOption, 3> kPathOptions = {{
      {"KWDIR", &Directories::systemDir},
      {"KWMAP", &Directories::mapDir},
      {"KWCONFIG", &Directories::configDir},
  }};
  for (const auto& option : kPathOptions) {
    if (!StartsWithFolded(param, option.keyword)) continue;
    dirs.*option.dir = WithTrailingSlash(ValueAfter(param, option.keyword.size()));
    return true;
  }
  return false;
}

// The map's base name in upper case; its directories keep their case.
std::string MapNameFromParameter(std::string_view value) {
  std::string name(value);
  for (std::size_t i = LastComponentStart(name); i < name.size(); ++i) name[i] = Upper(name[i]);
  return name;
}

}  // namespace

CommandLineResult ParseCommandLine(std::span<const std::string> params, const CommandLineTarget& target,
                                   const ScreenModeQuery& modes) {
  std::string lastWrong;
  bool anyWrong = false;
  for (const std::string& typed : params) {
    // The view shrinks while `typed` stays whole, so the error message quotes the parameter as it
    // was entered.
    std::string_view p = typed;
    while (!p.empty() && kIgnoredLeadChars.find(p.front()) != std::string_view::npos) p.remove_prefix(1);
    bool wrong = p.empty();
    if (!wrong) {
      const char letter = Upper(p.front());
      const char second = p.size() > 1 ? p[1] : '\0';
      const bool on = second != '\0' && kOnChars.find(second) != std::string_view::npos;
      const bool off = second != '\0' && kOffChars.find(second) != std::string_view::npos;
      // Ends with exit code 0 even if an earlier parameter was wrong, because that error is
      // reported only after the loop.
      if (letter == 'H' || letter == '?') {
        // `option` stays in scope for the branches below. "K+" is handled here, but in "KWDIR=..."
        // the second character is W, neither on nor off, so it falls through to the path options.
        return {CommandLineAction::kShowUsage, "", 0};
      } else if (bool* option = SwitchFor(letter, target.settings); option && (on || off)) {
        // Z stores the opposite: showing all points means not compressing.
        *option = letter == 'Z' ? off : on;
      } else if (letter == 'K') {
        // The path options begin with K as well.
        wrong = !ApplyPathOption(p, target.dirs);
      } else if (option) {
        // A known switch letter without a valid on or off character, such as "E" alone.
        wrong = true;
      } else if (letter == 'B') {
        // "B50" and "B 50" both give 50; "B=50" gives 0, since no separator is skipped here.
        const long rows = ReadNumber(p.substr(1));
        bool allowed = false;
        for (int n : kAllowedLineCounts) allowed = allowed || rows == n;
        if (!allowed) return {CommandLineAction::kShowUsage, std::string(kMsgWrongLineCount), 1};
        // Without findMode the 80x25 mode is used whatever count was given; without `supported`
        // every mode counts as unsupported. The setting is written only after both checks.
        const std::uint8_t mode = modes.findMode ? modes.findMode(80, static_cast<int>(rows)) : kScreenMode80x25;
        if (!modes.supported || !modes.supported(mode)) return {CommandLineAction::kModeUnsupported, "", 1};
        target.settings.screenMode = mode;
      } else if (letter == 'M') {
        if (!StartsWithFolded(p, "MAP")) {
          wrong = true;
        } else {
          target.mapBaseName = MapNameFromParameter(ValueAfter(p, 3));
        }
      } else {
        wrong = true;
      }
    }
    if (wrong) {
      anyWrong = true;
      lastWrong = typed;
    }
  }
  if (anyWrong) return {CommandLineAction::kShowUsage, std::string(kMsgWrongParameter) + lastWrong, 1};
  return {};
}

std::vector<UsageLine> UsageLines(std::string_view message) {
  // The size has to match the rows: a missing row would leave an empty view that prints as a blank
  // line.
  static constexpr std::array<std::string_view, 19> kBody = {
      u8"KURSWERK [Option] [nächste Option]"_cp,
      u8" Option:  H        Anzeigen aller Optionen"_cp,
      u8"          Suchoptionen:"_cp,
      u8"          E[+|-]   Textersetzungsdatei bei Suche benutzen"_cp,
      u8"          T[+|-]   Teilwörter bei Suche berücksichtigen"_cp,
      u8"          K[+|-]   Fehlerkorrekturen bei Suche versuchen"_cp,
      u8"          S[+|-]   Straßennamen suchen"_cp,
      u8"          J[+|-]   Jokerzeichen benutzen"_cp,
      u8"          G[+|-]   Groß-/Klein-Schreibung beachten"_cp,
      u8"          Anzeigeoptionen:"_cp,
      u8"          A[+|-]   Ausgabegenauigkeit"_cp,
      u8"          P[+|-]   Pausenzeiten berücksichtigen"_cp,
      u8"          Z[+|-]   alle Zwischenpunkte anzeigen"_cp,
      u8"          B[n]     Bildschirmzeilen festlegen ([n]= 25, 28, 30, 34, 43, 50, 60)"_cp,
      u8"          Dateipfade:"_cp,
      u8"          MAP=Datei     Name der Karte festlegen"_cp,
      u8"          KWDIR=Pfad    Systemverzeichnis festlegen"_cp,
      u8"          KWMAP=Pfad    Datenverzeichnis festlegen"_cp,
      u8"          KWCONFIG=Pfad Konfigurationsverzeichnis festlegen"_cp,
  };
  std::vector<UsageLine> lines;
  lines.push_back({" --- KURSWERK 3.0 ---", kWhite, kBlue});
  lines.push_back({"", kWhite, kBlack});
  if (!message.empty()) {
    lines.push_back({"FEHLER: " + std::string(message), kYellow, kRed});
    lines.push_back({"", kWhite, kBlack});
  }
  for (std::string_view text : kBody) lines.push_back({std::string(text), kWhite, kBlack});
  return lines;
}

namespace {

// PC colours are in BGR bit order, ANSI colours in RGB.
int AnsiColour(std::uint8_t pc) { return (pc & 0x0A) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

}  // namespace

void ShowUsage(std::string_view message, std::FILE* out, bool terminal) {
  std::string text;
  if (terminal) text += "\x1b[0m\x1b[2J\x1b[H";
  for (const UsageLine& line : UsageLines(message)) {
    if (terminal && !line.text.empty()) {
      // Worked example: PC colour 14 becomes ANSI 11, a bright one, so the foreground code is 90 +
      // 11 - 8 = 93; PC colour 4 as background becomes 1, giving 41.
      const int fg = AnsiColour(line.foreground);
      const int bg = AnsiColour(line.background);
      text += "\x1b[" + std::to_string(fg < 8 ? 30 + fg : 90 + fg - 8) + ";" +
              std::to_string(bg < 8 ? 40 + bg : 100 + bg - 8) + "m";
      text += Cp437ToUtf8Bytes(line.text);
      // Resetting before the newline keeps the background colour from running on into the next
      // line.
      text += "\x1b[0m";
    } else {
      text += Cp437ToUtf8Bytes(line.text);
    }
    text += '\n';
  }
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
}

std::string ArgumentToCp437(std::string_view utf8, bool* valid) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out;
  bool ok = true;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t at = i;
    const char32_t cp = DecodeUtf8At(utf8.data(), utf8.size(), i);
    // A sequence that decodes to U+FFFD from anything but its own three
    // bytes (EF BF BD) was malformed.
    const bool malformed = cp == 0xFFFD && utf8.substr(at, i - at) != "\xEF\xBF\xBD";
    // Surrogates and overlong forms are no valid UTF-8 either.
    const std::size_t len = i - at;
    // Each length has a smallest code point that needs it: C1 81 would carry 0x41, which fits in
    // one byte, so the pair is refused.
    const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (malformed || overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      ok = false;
      const auto b = static_cast<unsigned char>(utf8[at]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
      // Only the first byte is written out and decoding resumes right behind it, so the remaining
      // bytes are judged afresh. A stray E4 becomes the four characters "\xE4", and text after it
      // survives.
      i = at + 1;
      continue;
    }
    // A character without a CP437 code vanishes here but leaves `ok` untouched, since the argument
    // was still valid UTF-8.
    if (const auto c = UnicodeToCp437(cp)) out += static_cast<char>(*c);
  }
  if (valid != nullptr) *valid = ok;
  return out;
}

}  // namespace kw
