/*
 * Checks the conversions between UTF-8 and CP437, in literals and at run time.
 */
#include <gtest/gtest.h>

#include "platform/dos/cp437.h"

namespace zv {
namespace {

TEST(Cp437, LiteralsBecomeTheMagazinesBytes) {
  EXPECT_EQ("Súlyos hiba!"_cp, "S\xA3lyos hiba!");
  // CP437 has no double acute, so ő shares 0x93 with ô and ű shares 0x96 with û.
  EXPECT_EQ("kezdô ûr ő ű"_cp, "kezd\x93 \x96r \x93 \x96");
  EXPECT_EQ("⌠x⌡«»"_cp, "\xF4x\xF5\xAE\xAF");
  EXPECT_EQ("↑↓"_cp, "\x18\x19");
}

TEST(Cp437, RunTimeConversionRefusesWhatCp437CannotHold) {
  char32_t bad = 0;
  EXPECT_EQ(Utf8ToCp437("Árvíztűrő", &bad), std::nullopt);
  EXPECT_EQ(bad, U'Á');
  EXPECT_EQ(Utf8ToCp437("\xC3", &bad), std::nullopt) << "a cut UTF-8 sequence";
  // Zero tells a malformed sequence from a sound character that has no CP437 byte.
  EXPECT_EQ(bad, 0u);
  EXPECT_EQ(Utf8ToCp437("árvíztűrő ÉÖÜ"), std::optional<std::string>("\xA0rv\xA1zt\x96r\x93 \x90\x99\x9A"));
}

TEST(Cp437, EveryByteSurvivesTheWayToUtf8AndBack) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), std::optional<std::string>(all));
}

}  // namespace
}  // namespace zv
