/*
 * Runs ConvertNumber over a table of texts and compares each result with the expected number, or
 * with nullopt where the text must be refused.
 */
#include <gtest/gtest.h>

#include "content/number.h"

namespace zv {
namespace {

TEST(ConvertNumber, TakesSignDecimalAndDollarHexAsSigned32Bits) {
  struct Case {
    const char* text;
    // Hex may fill all 32 bits, so $FFFFFFFF wraps to -1, while decimal 2147483648, one past
    // INT32_MAX, gives nullopt.
    std::optional<std::int32_t> value;
  } cases[] = {{"194", 194},          {"+7", 7},
               {"-5", -5},            {"$FF", 255},
               {"$ff", 255},          {"-$10", -16},
               {"$FFFFFFFF", -1},     {"2147483647", 2147483647},
               {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt},
               {"$100000000", std::nullopt}, {"", std::nullopt},
               {"-", std::nullopt},   {"$", std::nullopt},
               {"1a", std::nullopt},  {" 1", std::nullopt},
               {"12.5", std::nullopt}, {"$G", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ConvertNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zv
