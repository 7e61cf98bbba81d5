/*
 * Checks the plain text ReadableText makes from code page 437 lines: colour and highlight markers
 * go, trailing blanks and line ends are cut, and accented letters come out as UTF-8.
 */
#include <gtest/gtest.h>

#include "content/screen_text.h"
#include "platform/dos/cp437.h"

namespace zv::test {
namespace {

TEST(ReadableText, DecodesAndDropsWhatIsNotRead) {
  struct Case {
    std::string_view cp437;
    // When true, a » marker up to its point becomes [kép: name], with the name cut to eight
    // characters: hosszunev1 gives hosszune.
    bool pictures;
    std::string_view read;
  } cases[] = {
      {"Kedves Olvasó!"_cp, false, "Kedves Olvasó!"},
      {"fôszerkesztô, hûség"_cp, false, "főszerkesztő, hűség"},
      {"⌠kiemelve⌡ és nem"_cp, false, "kiemelve és nem"},
      {"«14.zöld«7. szürke"_cp, false, "zöld szürke"},
      {"»quv.⌠ Cím⌡   "_cp, true, "[kép: quv] Cím"},
      {"a »hosszunev1.kép után"_cp, true, "a [kép: hosszune]kép után"},
      // The menu draws a picture marker as the character it is.
      {"»quv. cím"_cp, false, "»quv. cím"},
      {"44 bájtos cím, kitöltve                     "_cp, false, "44 bájtos cím, kitöltve"},
      {"sor\r\n", false, "sor"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadableText(c.cp437, c.pictures), c.read) << Cp437ToUtf8(c.cp437);
}

}  // namespace
}  // namespace zv::test
