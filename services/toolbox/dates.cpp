/*
 * Converts date and time texts between the stored time-stamp form, the day-first display form and
 * digit keys, reads them into TDateTime values, and writes durations in French. Reading turns '-'
 * and '.' into '/' and, when the platform reader refuses a text that starts with a year, retries
 * it rebuilt day first. ParseDate and ParseDateOnly fall back to Now() where TryReadDateOnly
 * returns false instead. The keys come from decoding a parsed value, so DateTextToKey and
 * TimeTextToKey share that fallback, and DateTimeToSortKey joins the two at the first blank.
 */
#include "services/toolbox/dates.h"

#include <cctype>
#include <algorithm>
#include <cstdio>

namespace {
// The separators of the day-first form that these routines write and rebuild.
constexpr char kDateSeparator = '/';
constexpr char kTimeSeparator = ':';

void ReplaceChar(std::string& s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
}
}  // namespace

void InsertDateTimeSeparators(std::string& text) {
  if (text.size() <= 3) return;
  // The date part ends at the first blank; each separator is replaced only in
  // its own part, so that a time stamp whose date and time share "-" does
  // not get ":" between year, month and day.
  const std::size_t blank = std::min(text.find(' '), text.size());
  // Example: "2024-03-05 14-07-09" has a digit as its 3rd character, so its 5th, '-', is the date
  // separator and its 14th, '-', the time separator; the result is "2024/03/05 14:07:09".
  // "05.03.2024" takes '.' from its 3rd character.
  const char dateSep = std::isdigit(static_cast<unsigned char>(text[2])) ? (text.size() > 4 ? text[4] : kDateSeparator) : text[2];
  const char timeSep = text.size() > 14 ? text[13] : kTimeSeparator;
  if (dateSep != kDateSeparator)
    for (std::size_t i = 0; i < blank; ++i)
      if (text[i] == dateSep) text[i] = kDateSeparator;
  if (timeSep != kTimeSeparator)
    for (std::size_t i = blank; i < text.size(); ++i)
      if (text[i] == timeSep) text[i] = kTimeSeparator;
}

namespace {
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Each search resumes after the text just inserted, so a replacement that itself holds the
  // searched text is not searched again from its start.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The reader behind ParseDate and ParseDateOnly: the platform's, then, for a
// text that starts with a year, the same text rebuilt day first.
TDateTime ReadDate(const std::string& text, bool withTime) {
  std::string s = text;
  ReplaceChar(s, '-', kDateSeparator);
  ReplaceChar(s, '.', kDateSeparator);
  // A date alone has doubled separators collapsed first.
  if (!withTime) s = Replaced(Replaced(s, "::", ":"), "//", "/");
  TDateTime value = 0;
  const auto read = [withTime, &value](const std::string& t) {
    return withTime ? TryStrToDateTime(t, value) : TryStrToDate(t, value);
  };
  // The platform reader is tried first on the text with its separators turned into '/'.
  if (read(s)) return value;
  if (s.size() < 4) return Now();
  // Day first: only a year first (5th character not a digit) is rebuilt.
  if (s.size() < 10 || std::isdigit(static_cast<unsigned char>(s[4]))) return Now();
  const std::size_t blank = s.find(' ');
  const std::string date = s.substr(0, blank);
  if (date.size() < 10) return Now();
  // In "yyyy/mm/dd" the day starts at 8, the month at 5 and the year at 0. Example: a refused
  // "2024-03-05 14:07" is tried again as "05/03/2024 14:07", with the time dropped for a date-only
  // read; a second refusal gives Now().
  std::string rebuilt = date.substr(8, 2) + kDateSeparator + date.substr(5, 2) + kDateSeparator + date.substr(0, 4);
  if (withTime && blank != std::string::npos) rebuilt += " " + s.substr(blank + 1);
  return read(rebuilt) ? value : Now();
}

// At least two digits; values of 100 or more, such as milliseconds, print in full.
std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}
}  // namespace

TDateTime ParseDate(const std::string& text) { return ReadDate(text, true); }

TDateTime ParseDateOnly(const std::string& text) { return ReadDate(text, false); }

bool IsDayFirstDateFormat() { return true; }

std::string GetTimeStamp() {
  const TDateTime now = Now();
  int y = 0, m = 0, d = 0, h = 0, n = 0, sec = 0, ms = 0;
  DecodeDate(now, y, m, d);
  DecodeTime(now, h, n, sec, ms);
  char buf[32];
  // The time fields are joined with '-' too, so the stamp holds no ':'.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d-%02d-%02d", y, m, d, h, n, sec);
  return buf;
}

std::string StampToDisplayDate(const std::string& stamp) {
  if (stamp.size() <= 18) return stamp;
  // at takes 1-based positions. Example: "2024-03-05 14-07-09" gives the day from 9, the month
  // from 6, the year from 1, and the hour, minute and second from 12, 15 and 18, so "05/03/2024
  // 14:07:09".
  const auto at = [&stamp](std::size_t position, std::size_t count) { return stamp.substr(position - 1, count); };
  return at(9, 2) + "/" + at(6, 2) + "/" + at(1, 4) + " " + at(12, 2) + ":" + at(15, 2) + ":" + at(18, 2);
}

std::string DisplayDateToStamp(const std::string& text) {
  if (text.size() <= 18) return text;
  // The reverse on "dd/mm/yyyy hh:nn:ss": year from 7, month from 4, day from 1; any other layout
  // is still cut at these fixed positions.
  const auto at = [&text](std::size_t position, std::size_t count) { return text.substr(position - 1, count); };
  return at(7, 4) + "-" + at(4, 2) + "-" + at(1, 2) + " " + at(12, 2) + "-" + at(15, 2) + "-" + at(18, 2);
}

std::string TimeTextToKey(const std::string& text) {
  if (text.empty()) return {};
  std::string s = Replaced(Replaced(text, "::", ":"), "//", "/");
  // Every non-digit becomes ':', so "10h20" is read as "10:20".
  for (char& c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) c = kTimeSeparator;
  int h = 0, n = 0, sec = 0, ms = 0;
  TDateTime value = 0;
  // The platform's time reader: "hh:nn" or "hh:nn:ss".
  if (!TryStrToDateTime("01/01/2000 " + s, value)) value = Now();
  DecodeTime(value, h, n, sec, ms);
  // Milliseconds of 100 or more print three digits, which makes the key nine characters long.
  return TwoDigits(h) + TwoDigits(n) + TwoDigits(sec) + TwoDigits(ms);
}

std::string DateTimeToSortKey(const std::string& text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) return "0000000000000000";
  // The date key's 8 digits come before the time key, so plain text comparison orders by date,
  // then by time.
  return DateTextToKey(text.substr(0, blank)) + TimeTextToKey(text.substr(blank + 1));
}

namespace {
std::string Plural(long long n, const char* unit) {
  std::string s = std::to_string(n) + " " + unit;
  // Only counts above 1 take the 's', so 0 and 1 stay singular.
  if (n > 1) s += 's';
  return s;
}
}  // namespace

std::string FormatDuration(long long ms) {
  // Whole seconds, truncated toward zero: -1999 to -1000 ms give -1 and therefore the empty text.
  const long long s = ms / 1000;
  if (s == -1) return {};
  if (s >= 1 && s <= 59) return Plural(s, "seconde");
  // Example: 125000 ms gives 2 minutes and 125 - 120 = 5 seconds, "2 minutes 5 secondes"; a whole
  // number of minutes adds no seconds.
  if (s >= 60 && s <= 3599) {
    const long long m = ms / 60000;
    std::string text = Plural(m, "minute");
    if (s - 60 * m > 0) text += " " + Plural(s - 60 * m, "seconde");
    return text;
  }
  // Everything else ends here, including durations under a second. 3605000 ms gives 1 hour with r
  // = 5, "1 heure 0 minute 5 secondes", while 400 ms gives "0 heure".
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
    // Example: 250 prints "250" and keeps "25"; 5 prints "005" and keeps "00", so the value is
    // cut, not rounded.
    std::snprintf(buf, sizeof buf, "%03lld", r);
    return std::string(buf, 2);
  };
  if (ms >= 1000) {
    s = ms / 1000;
    text = std::to_string(s);
    if (ms % 1000 > 0) text += "." + hundredths(ms % 1000);
  } else {
    // A negative duration prints as "0.00".
    text = "0." + hundredths(ms < 0 ? 0 : ms);
  }
  text += " seconde";
  // s stays 0 under a second, so the unit is singular there; it becomes plural from 2000 ms.
  if (s > 1) text += 's';
  return text;
}

bool TryReadDateOnly(const std::string& text, TDateTime& value) {
  // Only the text before the first blank is read; unlike ReadDate, a failure returns false rather
  // than Now().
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
  // Example: "05.03.2024" becomes "05/03/2024" for the day-first reader, giving the key
  // "20240305".
  std::string s = text.substr(0, text.find(' '));
  for (char& c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) c = kDateSeparator;
  int y = 0, m = 0, d = 0;
  DecodeDate(ParseDateOnly(s), y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}
