/*
 * Turns text holding line breaks, commas and equals signs into one list-safe line, and back,
 * undoing the escapes in reverse order.
 */
#include "services/toolbox/object_values.h"

#include "services/text/string_routines.h"

std::string EncodeObjectValue(std::string_view text) {
  std::string s = ReplaceAll(text, "\r\n", "%13%10");
  s = ReplaceAll(s, ",", "%44%");
  return ReplaceAll(s, "=", "%$%");
}

std::string DecodeObjectValue(std::string_view text) {
  std::string s = ReplaceAll(text, "%$%", "=");
  s = ReplaceAll(s, "%44%", ",");
  return ReplaceAll(s, "%13%10", "\r\n");
}
