/*
 * Cuts a marker's argument out of a text in one pass; an argument without a closing point ends at
 * `end`.
 */
#include "content/markup.h"

namespace zv::markup {

std::size_t ReadArgument(std::string_view text, std::size_t i, std::size_t end, std::string& argument) {
  argument.clear();
  if (i < end) {
    if (text[i] != '.') argument.push_back(text[i]);
    ++i;
  }
  while (i < end && text[i] != '.') {
    if (argument.size() < 8) argument.push_back(text[i]);
    ++i;
  }
  return i < end ? i + 1 : i;
}

}  // namespace zv::markup
