// The check of cost factors where they enter: refused values from the
// check itself, from ".KOS" files and from configuration files.
#include "settings/cost_check.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "settings/config_file.h"
#include "settings/settings_file.h"
#include "support/temp_dir.h"

namespace kw {
namespace {

CostFactors Defaults() {
  CostFactors f;
  DefaultCostFactors(f);
  return f;
}

// Changes one factor and leaves the others at their defaults, which pass the check, so a refusal
// can only come from the factor at `index`.
CostFactors With(std::size_t index, double value) {
  CostFactors f = Defaults();
  f.factor[index] = Real48::FromDouble(value);
  return f;
}

struct CheckCase {
  std::size_t index;
  double value;
  CostCheck expected;
};

// Zero is accepted, and any value below it is refused however small, as -0.01 shows. The upper
// limit depends on the factor: 17 is already too large per minute, while 900 still passes per
// kilometre.
TEST(CostCheck, RefusesNegativeAndOversizedFactors) {
  const CheckCase cases[] = {
      {kCostPerKm, 0.0, CostCheck::kValid},         {kCostPerKm, 0.35, CostCheck::kValid},
      {kCostPerKm, -1000.0, CostCheck::kNegative},  {kCostPerKm, -0.01, CostCheck::kNegative},
      {kConsumption180, -2.0, CostCheck::kNegative}, {kFuelPrice, -1.5, CostCheck::kNegative},
      {kCostPerMinute, 16.0, CostCheck::kValid},    {kCostPerMinute, 17.0, CostCheck::kTooLarge},
      {kCostPerMinute, 999999.0, CostCheck::kTooLarge}, {kCostPerKm, 900.0, CostCheck::kValid},
      {kCostPerKm, 1100.0, CostCheck::kTooLarge},   {kConsumption20, 99999.0, CostCheck::kTooLarge},
      {kFuelPrice, 1e30, CostCheck::kTooLarge},
  };
  for (const CheckCase& c : cases)
    EXPECT_EQ(CheckCostFactors(With(c.index, c.value)), c.expected) << c.index << " = " << c.value;
  EXPECT_EQ(CheckCostFactors(Defaults()), CostCheck::kValid);
  EXPECT_EQ(CheckCostFactors(CostFactors{}), CostCheck::kValid) << "all zero";
}

// Only the last part of the path enters the message, and a valid result gives no message at all.
TEST(CostCheck, NamesTheFileInItsMessage) {
  EXPECT_EQ(CostRefusedMessage(CostCheck::kNegative, "/etc/kw/KW.KOS"), "Fehler!  Kostenfaktor negativ in KW.KOS");
  EXPECT_EQ(CostRefusedMessage(CostCheck::kTooLarge, ""), CostCheckMessage(CostCheck::kTooLarge));
  EXPECT_EQ(CostRefusedMessage(CostCheck::kValid, "KW.KOS"), "");
}

// The check acts on reading: the writer stores refused factors, which is how the test gets its
// files. `f` passes through three failed reads before it is compared, so none of them may leave a
// trace in it.
TEST(CostCheck, AKosFileWithARefusedFactorLeavesTheFactorsAsTheyWere) {
  test::TempDir dir;
  ASSERT_TRUE(WriteSettingsFile(dir.Path("BILLIG.KOS"), With(kCostPerKm, -1000.0)));
  ASSERT_TRUE(WriteSettingsFile(dir.Path("TEUER.KOS"), With(kCostPerMinute, 500.0)));
  ASSERT_TRUE(WriteSettingsFile(dir.Path("GUT.KOS"), With(kCostPerMinute, 0.5)));
  CostFactors f = Defaults();
  CostCheck check = CostCheck::kValid;
  EXPECT_FALSE(ReadSettingsFile(dir.Path("BILLIG.KOS"), f, &check));
  EXPECT_EQ(check, CostCheck::kNegative);
  EXPECT_FALSE(ReadSettingsFile(dir.Path("TEUER.KOS"), f, &check));
  EXPECT_EQ(check, CostCheck::kTooLarge);
  // `check` still holds kTooLarge from the read before, so the reader has to reset it even when
  // there is no file.
  EXPECT_FALSE(ReadSettingsFile(dir.Path("FEHLT.KOS"), f, &check));
  EXPECT_EQ(check, CostCheck::kValid) << "a missing file is no refusal";
  EXPECT_EQ(f, Defaults());
  EXPECT_TRUE(ReadSettingsFile(dir.Path("GUT.KOS"), f, &check));
  EXPECT_EQ(f, With(kCostPerMinute, 0.5));
}

// A refused factor does not make the file defective: the status stays kRead, and speeds and map
// name are taken over. Only the costs are left out, with the reason in costsRefused.
TEST(CostCheck, AConfigurationWithARefusedFactorKeepsTheFactorsButTheRest) {
  test::TempDir dir;
  Settings bad;
  DefaultSettings(bad);
  bad.costs = With(kCostPerKm, -1000.0);
  bad.speeds.kmh[0] = 99;
  ASSERT_TRUE(WriteConfigFile(dir.Path("KW.CNF"), "ANDERE", bad));
  Settings s;
  DefaultSettings(s);
  // Differs from the defaults, so that keeping the factors can be told from resetting them.
  s.costs = With(kFuelPrice, 2.0);
  std::string mapName = "kwdata";
  const ConfigReadResult r = ReadConfigFile(dir.Path("KW.CNF"), mapName, s);
  EXPECT_EQ(r.status, ConfigReadStatus::kRead);
  EXPECT_EQ(r.costsRefused, CostCheck::kNegative);
  EXPECT_EQ(s.costs, With(kFuelPrice, 2.0));
  EXPECT_EQ(s.speeds.kmh[0], 99);
  EXPECT_EQ(mapName, "ANDERE");
}

// The result is the number of bytes stored, at most the size of the buffer: a file of 2 bytes
// fills the first two and leaves the 9s behind them, one of 10 bytes gives 4. A missing file gives
// nullopt rather than a count.
TEST(SettingsFilePrefix, GivesWhatTheFileHolds) {
  test::TempDir dir;
  ASSERT_TRUE(dir.WriteFile("K.SPD", "\x05\x06"));
  std::array<std::uint8_t, 4> record{9, 9, 9, 9};
  EXPECT_EQ(ReadSettingsFilePrefix(dir.Path("K.SPD"), record), std::optional<std::size_t>(2));
  EXPECT_EQ(record, (std::array<std::uint8_t, 4>{5, 6, 9, 9}));
  EXPECT_EQ(ReadSettingsFilePrefix(dir.Path("FEHLT.SPD"), record), std::nullopt);
  ASSERT_TRUE(dir.WriteFile("L.SPD", std::string(10, '\x07')));
  EXPECT_EQ(ReadSettingsFilePrefix(dir.Path("L.SPD"), record), std::optional<std::size_t>(4));
  EXPECT_EQ(record, (std::array<std::uint8_t, 4>{7, 7, 7, 7}));
}

}  // namespace
}  // namespace kw
