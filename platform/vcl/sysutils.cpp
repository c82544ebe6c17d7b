/*
 * Implements the platform's string, number and date routines over byte strings. Positions and
 * copies are 1-based, and case folding uses tables for the accented letters of Windows-1252.
 * Integers and reals are read and written with '.' through a C locale that the conversions switch
 * to only for their own duration, through CNumericScope. Dates are doubles counting days, the
 * fraction being the time of day. The civil-date helpers count from 01/01/1970, and kUnixEpochDays
 * shifts between the two counts; French month and day names are converted from UTF-8 as they are
 * written.
 */
#include "platform/vcl/sysutils.h"

#include "services/text/encoding.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <locale.h>
#include <sched.h>

#include <thread>

namespace {
// Numbers in stored files and in PDF or CSS output always use '.', whatever
// locale the process runs under (Qt sets it from the environment at start).
locale_t CLocale() {
  // Made once, on first call, and kept for the whole run; strtod_l and uselocale read it from any
  // thread.
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Switches only the calling thread to the C locale for the object's life and puts its previous
// locale back on destruction, so snprintf and vsnprintf write '.' while other threads keep their
// own locale.
struct CNumericScope {
  locale_t previous;
  CNumericScope() : previous(uselocale(CLocale())) {}
  ~CNumericScope() { uselocale(previous); }
};
}  // namespace

// ---------------------------------------------------------------- positions
std::size_t Pos(std::string_view sub, std::string_view s, std::size_t from) {
  // Positions are 1-based and 0 means not found: Pos("b", "abcb", 3) starts the search at index 2
  // and returns 4. An empty sub, a from of 0 or a start past the end gives 0.
  if (sub.empty() || from == 0 || from > s.size()) return 0;
  std::size_t p = s.find(sub, from - 1);
  return p == std::string_view::npos ? 0 : p + 1;
}

std::size_t Pos(char c, std::string_view s, std::size_t from) {
  if (from == 0 || from > s.size()) return 0;
  std::size_t p = s.find(c, from - 1);
  return p == std::string_view::npos ? 0 : p + 1;
}

// The 1-based position of the last character of s that is any of chars; 0 when there is none.
std::size_t LastDelimiter(std::string_view chars, std::string_view s) {
  std::size_t p = s.find_last_of(chars);
  return p == std::string_view::npos ? 0 : p + 1;
}

// An index below 1 is moved to 1 and the count is cut at the end, so Copy("abcdef", 0, 3) gives
// "abc" and Copy("abc", 2, 99) gives "bc"; a count of 0 or less or an index past the end gives an
// empty text.
std::string Copy(std::string_view s, std::ptrdiff_t index, std::ptrdiff_t count) {
  if (index < 1) index = 1;
  if (count <= 0 || static_cast<std::size_t>(index) > s.size()) return {};
  std::size_t start = static_cast<std::size_t>(index - 1);
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), s.size() - start);
  return std::string(s.substr(start, n));
}

// Unlike Copy, an index below 1 deletes nothing; the count is cut at the end of the text.
void Delete(std::string& s, std::ptrdiff_t index, std::ptrdiff_t count) {
  if (index < 1 || count <= 0 || static_cast<std::size_t>(index) > s.size()) return;
  std::size_t start = static_cast<std::size_t>(index - 1);
  s.erase(start, std::min<std::size_t>(static_cast<std::size_t>(count), s.size() - start));
}

// An index below 1 inserts at the front; one past the end, or beyond, appends.
void Insert(std::string_view what, std::string& s, std::ptrdiff_t index) {
  if (index < 1) index = 1;
  std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(index - 1), s.size());
  s.insert(at, what);
}

// ---------------------------------------------------------------- trimming, case
std::string Trim(std::string_view s) {
  // Every byte up to 32, control characters included, counts as blank. Bytes from 128 up are
  // compared as unsigned and kept, so the no-break space that the locale routines put between
  // thousands survives trimming.
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return std::string(s.substr(b, e - b));
}

std::string TrimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && static_cast<unsigned char>(s[b]) <= 32) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return std::string(s.substr(0, e));
}

// Only the ASCII letters a to z. UpperCase, CompareText and SameText fold through it, so accented
// letters stay distinct there.
char UpCaseAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpCaseAscii(c);
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

namespace {
// Upper and lower case maps for every byte. Each byte maps to itself unless pair gives it a
// partner: the ASCII letters, the bytes 0xE0 to 0xFE (0xF7 aside) with partners 32 below, and four
// letters whose capitals lie elsewhere.
struct CaseTables {
  unsigned char upper[256];
  unsigned char lower[256];
  CaseTables() {
    for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<unsigned char>(i);
    auto pair = [this](int lo, int up) {
      upper[lo] = static_cast<unsigned char>(up);
      lower[up] = static_cast<unsigned char>(lo);
    };
    for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 32);
    for (int c = 0xE0; c <= 0xFE; ++c)
      if (c != 0xF7) pair(c, c - 32);
    pair(0x9A, 0x8A);  // š Š
    pair(0x9C, 0x8C);  // œ Œ
    pair(0x9E, 0x8E);  // ž Ž
    pair(0xFF, 0x9F);  // ÿ Ÿ
  }
};
// Built once, on first use, and only read afterwards.
const CaseTables& Tables() {
  static const CaseTables t;
  return t;
}
}  // namespace

unsigned char AnsiUpperChar(unsigned char c) { return Tables().upper[c]; }
unsigned char AnsiLowerChar(unsigned char c) { return Tables().lower[c]; }

std::string AnsiUpperCase(std::string_view s) {
  std::string r(s);
  const auto& t = Tables();
  for (char& c : r) c = static_cast<char>(t.upper[static_cast<unsigned char>(c)]);
  return r;
}

std::string AnsiLowerCase(std::string_view s) {
  std::string r(s);
  const auto& t = Tables();
  for (char& c : r) c = static_cast<char>(t.lower[static_cast<unsigned char>(c)]);
  return r;
}

// Byte-wise comparison with case kept, its sign normalised to -1, 0 or 1.
int CompareStr(std::string_view a, std::string_view b) {
  int r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

namespace {
template <typename Fold>
int CompareFolded(std::string_view a, std::string_view b, Fold fold) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = fold(static_cast<unsigned char>(a[i]));
    unsigned char y = fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
}  // namespace

int CompareText(std::string_view a, std::string_view b) {
  return CompareFolded(a, b, [](unsigned char c) { return static_cast<unsigned char>(UpCaseAscii(static_cast<char>(c))); });
}

int AnsiCompareText(std::string_view a, std::string_view b) {
  const auto& t = Tables();
  return CompareFolded(a, b, [&t](unsigned char c) { return t.upper[c]; });
}

// The length test spares the comparison when the lengths differ.
bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }
bool AnsiSameText(std::string_view a, std::string_view b) { return a.size() == b.size() && AnsiCompareText(a, b) == 0; }
bool StartsText(std::string_view prefix, std::string_view s) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}
bool EndsText(std::string_view suffix, std::string_view s) {
  return s.size() >= suffix.size() && SameText(s.substr(s.size() - suffix.size()), suffix);
}
// substr clamps to the text, so a text shorter than the prefix never equals it.
bool StartsStr(std::string_view prefix, std::string_view s) { return s.substr(0, prefix.size()) == prefix; }
bool EndsStr(std::string_view suffix, std::string_view s) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
std::string StringOfChar(char c, std::ptrdiff_t count) { return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string(); }

// ---------------------------------------------------------------- numbers
std::string IntToStr(long long v) { return std::to_string(v); }

// Writes digits from the lowest nibble up, so 0 still gives "0". digits is a least width, never a
// cut: IntToHex(255, 4) gives "00FF" and IntToHex(0x12345, 2) gives "12345".
std::string IntToHex(unsigned long long v, int digits) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  do {
    r.insert(r.begin(), hex[v & 15]);
    v >>= 4;
  } while (v != 0);
  while (static_cast<int>(r.size()) < digits) r.insert(r.begin(), '0');
  return r;
}

namespace {
// Reads the whole text as one integer. Only leading spaces are allowed (no tabs, nothing after the
// number). Then comes either "$" or "0x" with at most hexDigitsMax hexadecimal digits and no sign,
// or an optional sign with decimal digits. out is written only on success.
bool ScanInteger(std::string_view s, long long& out, long long lo, long long hi, int hexDigitsMax) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i >= s.size()) return false;
  bool hex = false;
  if (s[i] == '$') {
    hex = true;
    ++i;
  } else if (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (hex) {
    // A prefix with no digits after it, or with more digits than the bound, fails.
    if (i >= s.size() || static_cast<int>(s.size() - i) > hexDigitsMax) return false;
    unsigned long long v = 0;
    for (; i < s.size(); ++i) {
      char c = s[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      v = (v << 4) | static_cast<unsigned>(d);
    }
    // With an 8-digit bound the bits are read as a signed 32-bit value, so "$FFFFFFFF" gives -1.
    if (hexDigitsMax == 8) out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    else out = static_cast<long long>(v);
    return true;
  }
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') {
    neg = s[i] == '-';
    ++i;
  }
  if (i >= s.size()) return false;
  unsigned long long v = 0;
  // The greatest magnitude allowed. For a minus sign it is -lo, computed as -(lo+1)+1 so that
  // negating INT64_MIN cannot overflow; for INT32_MIN it is 2147483648.
  const unsigned long long limit = neg ? static_cast<unsigned long long>(-(lo + 1)) + 1 : static_cast<unsigned long long>(hi);
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
    // Checked after each digit: for 32 bits "2147483648" fails at its last digit while
    // "-2147483648" passes.
    if (v > limit) return false;
  }
  // Negating in unsigned arithmetic lets the magnitude 2147483648 become INT32_MIN without a
  // signed overflow.
  out = neg ? static_cast<long long>(0ULL - v) : static_cast<long long>(v);
  return true;
}
}  // namespace

bool TryStrToInt(std::string_view s, int& value) {
  long long v;
  // 32-bit bounds and up to 8 hexadecimal digits; value is left unchanged on failure.
  if (!ScanInteger(s, v, INT32_MIN, INT32_MAX, 8)) return false;
  value = static_cast<int>(v);
  return true;
}

int StrToInt(std::string_view s) {
  int v;
  // Raises EConvertError quoting the text; StrToIntDef gives its default instead.
  if (!TryStrToInt(s, v)) throw EConvertError("'" + std::string(s) + "' n'est pas une valeur entière correcte"_a);
  return v;
}

int StrToIntDef(std::string_view s, int def) {
  int v;
  return TryStrToInt(s, v) ? v : def;
}

// 64-bit bounds and up to 16 hexadecimal digits, written straight into value on success only.
bool TryStrToInt64(std::string_view s, long long& value) { return ScanInteger(s, value, INT64_MIN, INT64_MAX, 16); }

long long StrToInt64Def(std::string_view s, long long def) {
  long long v;
  return TryStrToInt64(s, v) ? v : def;
}

// Trims the text, then turns the chosen decimal character into '.'. When that character is not
// '.', a '.' in the text fails, so with ',' "1,5" reads 1.5 and "1.5" is refused.
bool TryStrToFloat(std::string_view s, double& value, char decimal) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  for (char& c : t) {
    if (c == decimal) c = '.';
    else if (c == '.' && decimal != '.') return false;
  }
  // Only plain decimal notation with an optional exponent; no hex floats, inf or nan.
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  char* end = nullptr;
  // Read through the C locale, so the process locale cannot change what '.' means here.
  double v = strtod_l(t.c_str(), &end, CLocale());
  // The whole trimmed text must be consumed: in "1e" strtod stops at the bare 'e', so the text
  // fails.
  if (end != t.c_str() + t.size()) return false;
  value = v;
  return true;
}

double CStrToD(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

double StrToFloatDef(std::string_view s, double def, char decimal) {
  double v;
  return TryStrToFloat(s, v, decimal) ? v : def;
}

// Up to 15 significant digits in the C locale, then the decimal character swapped in: 0.1 with ','
// gives "0,1".
std::string FloatToStr(double v, char decimal) {
  CNumericScope c;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", v);
  std::string r(buf);
  // %G may use an exponent where the platform's general format does too; keep it
  // but write it the platform's way ("1E20", "1E-5").
  std::size_t e = r.find('E');
  // The exponent loses its '+' and its leading zeros but keeps at least one digit: "1E+20" becomes
  // "1E20" and "1E-05" becomes "1E-5".
  if (e != std::string::npos) {
    std::string mant = r.substr(0, e), ex = r.substr(e + 1);
    bool neg = !ex.empty() && ex[0] == '-';
    std::size_t k = (ex[0] == '+' || ex[0] == '-') ? 1 : 0;
    while (k + 1 < ex.size() && ex[k] == '0') ++k;
    r = mant + "E" + (neg ? "-" : "") + ex.substr(k);
  }
  for (char& c : r)
    if (c == '.') c = decimal;
  return r;
}

// Half away from zero: 2.5 gives 3 and -2.5 gives -3; Trunc drops the fraction toward zero.
long long Round(double v) { return static_cast<long long>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }
long long Trunc(double v) { return static_cast<long long>(v); }

// printf-style formatting in the C locale, in two passes: the first measures with ap, and the
// second writes with a copy, since one va_list cannot be walked twice.
std::string Format(const char* fmt, ...) {
  CNumericScope c;
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string r;
  // A count of 0 or less, meaning empty output or a format error, leaves the result empty.
  if (n > 0) {
    // One byte more for the terminator that vsnprintf writes, then cut back to the measured
    // length.
    r.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(r.data(), r.size(), fmt, ap2);
    r.resize(static_cast<std::size_t>(n));
  }
  va_end(ap2);
  return r;
}

// ---------------------------------------------------------------- dates
namespace {
constexpr long long kUnixEpochDays = 25569;  // 01/01/1970 as a day count

// Day number of a proleptic Gregorian date counted from 01/01/1970, with years taken from March so
// that the leap day ends the year. For 01/01/1970 the year becomes 1969, era 4, year of era 369,
// day of year 306 and day of era 135080, and 4 × 146097 + 135080 - 719468 gives 0.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Reverse of DaysFromCivil: days from 01/01/1970 back to a year, a month from 1 to 12 and a day,
// the March-based month turned back to January first.
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

const char* const kShortMonths[12] = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                                      "juil.", "août", "sept.", "oct.", "nov.", "déc."};
const char* const kLongMonths[12] = {"janvier", "février", "mars", "avril", "mai", "juin",
                                     "juillet", "août", "septembre", "octobre", "novembre", "décembre"};
const char* const kShortDays[7] = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
const char* const kLongDays[7] = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};

std::string Cp(const char* utf8) { return Utf8ToAnsi(utf8); }
}  // namespace

// The Gregorian rule: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 0 for a month outside 1..12, which makes any day fail in TryEncodeDate.
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  // Only years 1 to 9999 and days that exist in the month, so 29/02/1900 fails.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  // The 1970-based count shifted by kUnixEpochDays, so 01/01/1970 gives 25569.
  out = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDays);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime r;
  if (!TryEncodeDate(year, month, day, r)) throw EConvertError("Date incorrecte");
  return r;
}

// A fraction of a day: 12:00 gives 0.5 and 06:00 gives 0.25. Out-of-range fields are not checked
// here.
TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  return (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / 86400000.0;
}

namespace {
// A date and a time of day as one value: before 30/12/1899 the day count is
// negative and the time part counts away from zero, as SplitDateTime reads it.
TDateTime ComposeDateTime(TDateTime date, TDateTime time) { return date < 0 ? date - time : date + time; }

// Splits a day count into whole days and milliseconds of the day, the way the
// platform does for negative values too (the time part is always positive).
void SplitDateTime(TDateTime dt, long long& days, long long& ms) {
  // Rounds the absolute value to the nearest millisecond before splitting, so a value a hair under
  // a whole day counts as the next day at 00:00.
  long long total = static_cast<long long>(std::llround(std::fabs(dt) * 86400000.0));
  days = total / 86400000;
  ms = total % 86400000;
  // The sign goes back on the days only: -1.25 gives days -1 and ms 21600000, that is 06:00.
  if (dt < 0) days = -days;
}
}  // namespace

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
  long long days, ms;
  SplitDateTime(dt, days, ms);
  // Whole days are shifted to the 1970 base that CivilFromDays counts from.
  CivilFromDays(days - kUnixEpochDays, year, month, day);
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
  long long days, ms;
  SplitDateTime(dt, days, ms);
  hour = static_cast<int>(ms / 3600000);
  min = static_cast<int>(ms / 60000 % 60);
  sec = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime dt) {
  long long days, ms;
  SplitDateTime(dt, days, ms);
  long long r = (days - 1) % 7;  // day 1 (31/12/1899) was a Sunday
  // C++ % keeps the sign of the dividend, so days before day 1 are brought back into 0..6. The
  // result runs from 1 (Sunday) to 7 (Saturday), the order of kShortDays.
  if (r < 0) r += 7;
  return static_cast<int>(r) + 1;
}

// The seconds are broken down in local time, then date and time are joined through
// ComposeDateTime.
TDateTime UnixToDateTime(long long secs) {
  std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  localtime_r(&t, &tm);
  return ComposeDateTime(EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec, 0));
}

// Reads dt as local time. tm_isdst of -1 lets mktime decide whether summer time applies;
// milliseconds are dropped.
long long DateTimeToUnix(TDateTime dt) {
  int y, m, d, h, n, s, ms;
  DecodeDate(dt, y, m, d);
  DecodeTime(dt, h, n, s, ms);
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = n;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&tm));
}

TDateTime Now() {
  using namespace std::chrono;
  // Milliseconds come straight from the clock; the whole seconds are broken down in local time.
  auto now = system_clock::now();
  long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
         EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
}

// The date part only, at 00:00.
TDateTime Date() { return std::floor(Now()); }

namespace {
// The 12-hour marker at `at`: "am/pm", "a/p" or "ampm" (any case); its length, 0 when none.
std::size_t AmPmMarker(std::string_view f, std::size_t at) {
  // The size test keeps substr inside the format near its end.
  for (std::string_view m : {std::string_view("am/pm"), std::string_view("a/p"), std::string_view("ampm")})
    if (f.size() - at >= m.size() && SameText(f.substr(at, m.size()), m)) return m.size();
  return 0;
}
}  // namespace

// Writes dt by the format's letter runs, case ignored: d, m, y, h, n, s, z, t, c and the am/pm
// markers. Quoted texts are copied without their quotes and any other character as it is. m is
// always the month; minutes are n.
std::string FormatDateTime(std::string_view f, TDateTime dt) {
  int y, mo, d, h, mi, s, ms;
  DecodeDate(dt, y, mo, d);
  DecodeTime(dt, h, mi, s, ms);
  int dow = DayOfWeek(dt) - 1;
  auto two = [](int v) { return Format("%02d", v); };
  // A 12-hour marker anywhere in the format turns the hours to the 12-hour clock.
  bool twelve = false;
  // The whole format is scanned before anything is written, so a marker after the hours still
  // applies: "h:nn am/pm" at 15:05 writes "3:05 pm".
  for (std::size_t k = 0; k < f.size() && !twelve; ++k) twelve = AmPmMarker(f, k) != 0;
  // 0 and 12 both show as 12 on the 12-hour clock.
  const int shownHour = twelve ? (h % 12 == 0 ? 12 : h % 12) : h;
  std::string out;
  std::size_t i = 0;
  // Length of the run of c, in either case, from i: "Dd" counts as two.
  auto run = [&](char c) {
    std::size_t n = 0;
    while (i + n < f.size() && (f[i + n] == c || f[i + n] == static_cast<char>(c - 32))) ++n;
    return n;
  };
  while (i < f.size()) {
    char c = f[i];
    char lc = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    if (c == '"' || c == '\'') {
      // An unclosed quote copies the rest of the format.
      std::size_t e = f.find(c, i + 1);
      if (e == std::string_view::npos) e = f.size();
      out.append(f.substr(i + 1, e - i - 1));
      i = e + 1;
      continue;
    }
    std::size_t n;
    switch (lc) {
      case 'd':
        n = run('d');
        // One to four d give the day, the two-digit day, and the short and long day names; five
        // give the short date format, six or more the long date written out.
        if (n == 1) out += std::to_string(d);
        else if (n == 2) out += two(d);
        else if (n == 3) out += Cp(kShortDays[dow]);
        else if (n == 4) out += Cp(kLongDays[dow]);
        else if (n == 5) out += FormatDateTime(kShortDateFormat, dt);
        else out += FormatDateTime("dddd d mmmm yyyy", dt);
        i += n;
        break;
      case 'm':
        n = run('m');
        // Three give the short month name, four or more the long one; Cp turns the UTF-8 names
        // into Windows-1252.
        if (n == 1) out += std::to_string(mo);
        else if (n == 2) out += two(mo);
        else if (n == 3) out += Cp(kShortMonths[mo - 1]);
        else out += Cp(kLongMonths[mo - 1]);
        i += n;
        break;
      case 'y':
        n = run('y');
        // y or yy gives the last two digits and three or more give four digits: year 5 gives "05"
        // or "0005".
        out += n <= 2 ? two(y % 100) : Format("%04d", y);
        i += n;
        break;
      case 'h':
        n = run('h');
        out += n == 1 ? std::to_string(shownHour) : two(shownHour);
        i += n;
        break;
      case 'n':
        n = run('n');
        out += n == 1 ? std::to_string(mi) : two(mi);
        i += n;
        break;
      case 's':
        n = run('s');
        out += n == 1 ? std::to_string(s) : two(s);
        i += n;
        break;
      case 'z':
        n = run('z');
        // Three or more z pad the milliseconds to three digits; fewer write them unpadded.
        out += n >= 3 ? Format("%03d", ms) : std::to_string(ms);
        i += n;
        break;
      case 't':
        n = run('t');
        // t gives the short time format; tt or more give the long one.
        out += FormatDateTime(n == 1 ? kShortTimeFormat : kLongTimeFormat, dt);
        i += n;
        break;
      case 'c':
        out += FormatDateTime(kShortDateFormat, dt);
        // The short date, followed by the long time only when the time is not exactly 00:00:00,
        // milliseconds ignored.
        if (h != 0 || mi != 0 || s != 0) out += " " + FormatDateTime(kLongTimeFormat, dt);
        ++i;
        break;
      case 'a': {
        const std::size_t marker = AmPmMarker(f, i);
        // An 'a' that starts no marker is copied as it is.
        if (marker == 0) {
          out += c;
          ++i;
          break;
        }
        // The marker's own case is kept: "AM/PM" writes "PM", "a/p" writes "p".
        const std::string_view text = f.substr(i, marker);
        const bool pm = h >= 12;
        // a/p writes one letter and am/pm two, both in the marker's case; ampm always writes lower
        // case.
        if (marker == 3) out += text[pm ? 2 : 0];
        else if (marker == 5) out += std::string(text.substr(pm ? 3 : 0, 2));
        else out += pm ? "pm" : "am";
        i += marker;
        break;
      }
      default:
        out += c;
        ++i;
    }
  }
  return out;
}

std::string DateToStr(TDateTime dt) { return FormatDateTime(kShortDateFormat, dt); }
std::string TimeToStr(TDateTime dt) { return FormatDateTime(kLongTimeFormat, dt); }
std::string DateTimeToStr(TDateTime dt) {
  int h, n, s, ms;
  DecodeTime(dt, h, n, s, ms);
  // At midnight only the date is written.
  if (h == 0 && n == 0 && s == 0) return DateToStr(dt);
  return DateToStr(dt) + " " + TimeToStr(dt);
}

namespace {
// Reads at most maxDigits digits from i into v and moves i past them; false when there is none.
// Digits beyond the cap are left for the caller to reject.
bool ReadNumber(std::string_view s, std::size_t& i, int& v, int maxDigits) {
  std::size_t start = i;
  v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < static_cast<std::size_t>(maxDigits)) v = v * 10 + (s[i++] - '0');
  return i > start;
}
}  // namespace

// Day/month/year, all three parts required and nothing after the year. TryEncodeDate checks the
// values, so day 31 in a 30-day month fails.
bool TryStrToDate(std::string_view text, TDateTime& out) {
  std::string s = Trim(text);
  std::size_t i = 0;
  int d, m, y;
  if (!ReadNumber(s, i, d, 2) || i >= s.size() || s[i++] != '/') return false;
  if (!ReadNumber(s, i, m, 2) || i >= s.size() || s[i++] != '/') return false;
  std::size_t ys = i;
  if (!ReadNumber(s, i, y, 4) || i != s.size()) return false;
  // One or two year digits pivot at 50: "49" gives 2049 and "50" gives 1950. Three or four digits
  // are taken as written.
  if (i - ys <= 2) y += y < 50 ? 2000 : 1900;
  return TryEncodeDate(y, m, d, out);
}

// The date up to the first space, then an optional time h:n or h:n:s of up to two digits each;
// with no space, the date alone.
bool TryStrToDateTime(std::string_view text, TDateTime& out) {
  std::string s = Trim(text);
  std::size_t sp = s.find(' ');
  TDateTime dpart;
  if (!TryStrToDate(s.substr(0, sp), dpart)) return false;
  if (sp == std::string::npos) {
    out = dpart;
    return true;
  }
  std::string t = Trim(s.substr(sp + 1));
  std::size_t i = 0;
  int h = 0, n = 0, sec = 0;
  if (!ReadNumber(t, i, h, 2) || i >= t.size() || t[i++] != ':') return false;
  if (!ReadNumber(t, i, n, 2)) return false;
  if (i < t.size()) {
    if (t[i++] != ':' || !ReadNumber(t, i, sec, 2) || i != t.size()) return false;
  }
  // Hours must be 0..23 and minutes and seconds 0..59. ComposeDateTime joins the time so that
  // dates before day 0 keep the reading SplitDateTime gives them.
  if (h > 23 || n > 59 || sec > 59) return false;
  out = ComposeDateTime(dpart, EncodeTime(h, n, sec, 0));
  return true;
}

// Milliseconds of the steady clock: only differences mean anything, and they do not jump when the
// wall clock is set.
std::uint64_t GetTickCount() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

unsigned UsableProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Counts the processors this process may run on, which can be fewer than the machine has. When
  // the mask cannot be read, the hardware count is used, and never less than 1.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}
