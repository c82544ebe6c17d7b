#include "services/toolbox/dates.h"

#include <cctype>
#include <cstdio>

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

namespace {
std::string Plural(long long n, const char* unit) {
  std::string s = std::to_string(n) + " " + unit;
  if (n > 1) s += 's';
  return s;
}
}  // namespace

std::string FormatDuration(long long ms) {
  const long long s = ms / 1000;
  if (s == -1) return {};
  if (s >= 1 && s <= 59) return Plural(s, "seconde");
  if (s >= 60 && s <= 3599) {
    const long long m = ms / 60000;
    std::string text = Plural(m, "minute");
    if (s - 60 * m > 0) text += " " + Plural(s - 60 * m, "seconde");
    return text;
  }
  const long long h = ms / 3600000;
  std::string text = Plural(h, "heure");
  const long long r = s - 3600 * h;
  if (r > 0) {
    text += " " + Plural(r / 60, "minute");
    if (r % 60 > 0) text += " " + Plural(r % 60, "seconde");
  }
  return text;
}

std::string FormatDurationMs(long long ms) {
  if (ms >= 60000) return FormatDuration(ms);
  long long s = 0;
  std::string text;
  // The first two of three digits: the hundredths, cut.
  auto hundredths = [](long long r) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03lld", r);
    return std::string(buf, 2);
  };
  if (ms >= 1000) {
    s = ms / 1000;
    text = std::to_string(s);
    if (ms % 1000 > 0) text += "." + hundredths(ms % 1000);
  } else {
    text = "0." + hundredths(ms < 0 ? 0 : ms);
  }
  text += " seconde";
  if (s > 1) text += 's';
  return text;
}

bool TryReadDateOnly(const std::string& text, TDateTime& value) {
  std::string s = text.substr(0, text.find(' '));
  ReplaceChar(s, '-', kDateSeparator);
  ReplaceChar(s, '.', kDateSeparator);
  if (TryStrToDate(s, value)) return true;
  // A year first ("2024/03/05"): rebuilt day first.
  if (s.size() >= 10 && !std::isdigit(static_cast<unsigned char>(s[4])))
    return TryStrToDate(s.substr(8, 2) + kDateSeparator + s.substr(5, 2) + kDateSeparator + s.substr(0, 4), value);
  return false;
}

std::string DateTextToKey(const std::string& text) {
  if (text.empty()) return {};
  std::string s = text.substr(0, text.find(' '));
  for (char& c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) c = kDateSeparator;
  TDateTime value = 0;
  if (!TryReadDateOnly(s, value)) value = Date();
  int y = 0, m = 0, d = 0;
  DecodeDate(value, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}
