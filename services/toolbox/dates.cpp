#include "services/toolbox/dates.h"

#include <cctype>

namespace {
constexpr char kDateSeparator = '/';
constexpr char kTimeSeparator = ':';

void ReplaceChar(std::string& s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
}
}  // namespace

void InsertDateTimeSeparators(std::string& text) {
  if (text.size() <= 3) return;
  const char dateSep = std::isdigit(static_cast<unsigned char>(text[2])) ? (text.size() > 4 ? text[4] : kDateSeparator) : text[2];
  if (dateSep != kDateSeparator) ReplaceChar(text, dateSep, kDateSeparator);
  if (text.size() > 14) {
    const char timeSep = text[13];
    if (timeSep != kTimeSeparator) ReplaceChar(text, timeSep, kTimeSeparator);
  }
}

TDateTime ParseDate(const std::string& text) {
  std::string s = text;
  ReplaceChar(s, '-', kDateSeparator);
  ReplaceChar(s, '.', kDateSeparator);
  TDateTime value = 0;
  if (TryStrToDateTime(s, value)) return value;
  return Now();
}
