/*
 * Checks the text rules for place names in CP437: which part of a stored name is shown, what
 * StripJunctionPrefix drops, and how CompareIndexNames orders an index. Nearly all tests are
 * tables of input and expected result. The order depends on the stripped names, so a change to the
 * stripping rules can also move names in the sorting test.
 */
#include "map/place_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/cp437.h"

namespace kw {
namespace {

std::string Cp(std::u8string_view s) { return Utf8ToCp437(s); }

// Owns its strings, because some cases are built from temporaries such as forty + "$2".
struct DisplayCase {
  std::string stored;
  std::string shown;
};

// The first '$' ends the shown name; without one, a single '+' at the very end is dropped, so "++"
// gives "+".
TEST(DisplayName, FollowsTheDollarAndPlusRules) {
  const std::string forty(40, 'x');
  const std::vector<DisplayCase> cases = {
      {Cp(u8"Köln$2"), Cp(u8"Köln")},
      {Cp(u8"Raststätte Nord+"), Cp(u8"Raststätte Nord")},
      {"A+B$x", "A+B"},
      {"A+B", "A+B"},
      {"Ort$a$b", "Ort"},
      {"$versteckt", ""},
      {"+", ""},
      {"++", "+"},
      {"", ""},
      {forty + "$2", forty},
      {forty + "yyyy", forty},
      // A '$' beyond the 40th character is cut away before the rules apply.
      {std::string(39, 'x') + "+$", std::string(39, 'x')},
      // Cut to 40 first: the 40th character is then the last one.
      {std::string(39, 'x') + "+z", std::string(39, 'x')},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayName(c.stored).view(), c.shown) << c.stored;
}

TEST(PlaceNames, DisplayNamePartTable) {
  struct Case {
    std::string_view raw;
    std::string_view shown;
  };
  // Case holds string_views, so the built strings need names here: views of temporaries would
  // dangle by the time the loop runs.
  const std::string forty(40, 'x');
  const std::string fortyDollar = forty + "$2";
  const Case cases[] = {
      {"Hamburg$2", "Hamburg"}, {"Soest+", "Soest"}, {"A+B", "A+B"}, {"A+B$x+", "A+B"},
      {"Raststaette Nord+", "Raststaette Nord"}, {"$only", ""}, {"", ""}, {fortyDollar, forty},
      {"+", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayNamePart(c.raw), c.shown) << c.raw;
}

// A first word beginning with A, E or N is dropped even without digits, so "Anna Berghof" loses
// Anna. Junction words then get one try each: Abzweig comes before Knoten, so once Knoten is
// removed from "A9 Knoten Abzweig X", Abzweig stays.
TEST(PlaceNames, StripJunctionPrefixTable) {
  struct Case {
    std::u8string_view name;
    std::u8string_view stripped;
  };
  const Case cases[] = {
      {u8"A7 Dreieck Hamburg-Nordwest", u8"Hamburg-Nordwest"},
      {u8"E45 Kreuz Nürnberg", u8"Nürnberg"},
      {u8"Grenzübergang Aachen", u8"Aachen"},
      {u8"GRENZÜBERGANG Aachen", u8"Aachen"},
      {u8"A3 Würzburg", u8"Würzburg"},
      {u8"Aachen", u8"Aachen"},
      {u8"Anna Berghof", u8"Berghof"},
      {u8"Nürnberg", u8"Nürnberg"},
      {u8"A1/A2 Raststätte Garbsen", u8"Garbsen"},
      {u8"N7a Abzweig Knoten X", u8"X"},          // each word once, in table order
      {u8"A9 Knoten Abzweig X", u8"Abzweig X"},
      {u8"A5 Parkplatz Ost", u8"Ost"},
      {u8"A99 Verzweigung Süd", u8"Süd"},
      {u8"A1 Dreieck", u8"Dreieck"},              // the word needs a blank after it
      {u8"A", u8"A"},
      {u8"A ", u8""},
      {u8"A1", u8"A1"},
      {u8"Emden", u8"Emden"},
      {u8"B27 Kreuz Stuttgart", u8"B27 Kreuz Stuttgart"},  // only A, E and N numbers
      {u8"Grenzübergang", u8"Grenzübergang"},
      {u8"", u8""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StripJunctionPrefix(Cp(c.name)).view(), Cp(c.stripped)) << Cp437ToUtf8Bytes(Cp(c.name));
}

TEST(PlaceNames, StripLooksAtFortyCharactersOnly) {
  // The 11-character prefix and 35 letters make 46. Cutting to 40 first leaves 29 letters after
  // the prefix; cutting after stripping would leave all 35.
  const std::string name = "A7 Dreieck " + std::string(35, 'h');
  EXPECT_EQ(StripJunctionPrefix(name).view(), std::string(29, 'h'));
}

TEST(IndexOrder, CompareIndexNamesPairs) {
  struct Case {
    std::u8string_view a;
    std::u8string_view b;
    int sign;  // -1 a first, 0 equal, +1 b first
  };
  const Case cases[] = {
      {u8"Hamburg", u8"A7 Dreieck Hamburg", -1},
      {u8"A7 Dreieck Hamburg", u8"Hamburg", 1},
      {u8"A1 Kreuz Köln", u8"Kassel", 1},
      {u8"Grenzübergang Aachen", u8"Aalen", -1},
      {u8"Köln", u8"Köln", 0},
      {u8"Ulm", u8"Ulmen", -1},
  };
  // Reduces a result to -1, 0 or 1, since the comparison can return other values, such as the -62
  // expected below.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& c : cases)
    EXPECT_EQ(sign(CompareIndexNames(Cp(c.a), Cp(c.b))), c.sign)
        << Cp437ToUtf8Bytes(Cp(c.a)) << " / " << Cp437ToUtf8Bytes(Cp(c.b));
  // Stripped names equal: the reverse order of the full names decides.
  EXPECT_EQ(CompareIndexNames("Hamburg", "A7 Dreieck Hamburg"), -2 * (61 - 30));
}

TEST(IndexOrder, SortsALocationIndex) {
  std::vector<std::string> names = {
      Cp(u8"Köln"), Cp(u8"A7 Dreieck Hamburg"), Cp(u8"Aachen"), Cp(u8"Hamburg"),
      Cp(u8"Grenzübergang Aachen"), Cp(u8"A1 Kreuz Köln"), Cp(u8"KOLN"), Cp(u8"Bad Ems"),
      Cp(u8"Bad-Ems"), Cp(u8"Ulmen"), Cp(u8"Ulm"),
  };
  // std::sort puts equal elements in no fixed order, so the expected list needs the tie-break to
  // separate names such as KOLN and Köln.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareIndexNames(a, b) < 0; });
  const std::vector<std::string> expected = {
      Cp(u8"Grenzübergang Aachen"), Cp(u8"Aachen"), Cp(u8"Bad Ems"), Cp(u8"Bad-Ems"), Cp(u8"Hamburg"),
      Cp(u8"A7 Dreieck Hamburg"), Cp(u8"KOLN"), Cp(u8"Köln"), Cp(u8"A1 Kreuz Köln"), Cp(u8"Ulm"),
      Cp(u8"Ulmen"),
  };
  EXPECT_EQ(names, expected);
}

// The third argument switches the tie-break; calls that omit it get the tie-break.
TEST(IndexOrder, WithoutTieBreakCaseAndAccentsAreEqual) {
  EXPECT_EQ(CompareIndexNames(Cp(u8"köln"), Cp(u8"KOLN"), false), 0);
  EXPECT_NE(CompareIndexNames(Cp(u8"köln"), Cp(u8"KOLN"), true), 0);
}

}  // namespace
}  // namespace kw
