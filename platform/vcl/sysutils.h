#pragma once
// The run-time library that the system's own code stands on: exceptions with
// French texts, position-based string helpers (positions count from 1, 0 means
// "not found"), number conversions and dates as day counts.
//
// Every text here is 8-bit Windows-1252 held in std::string.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------- exceptions
// The message is Windows-1252 text, shown to the user after conversion.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};
class EConvertError : public Exception { using Exception::Exception; };
class EStringListError : public Exception { using Exception::Exception; };
class EListError : public Exception { using Exception::Exception; };
class EInOutError : public Exception { using Exception::Exception; };
class EStreamError : public Exception { using Exception::Exception; };
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };
class EFCreateError : public EStreamError { using EStreamError::EStreamError; };
class EReadError : public EStreamError { using EStreamError::EStreamError; };
class EWriteError : public EStreamError { using EStreamError::EStreamError; };
class EFCantMove : public EStreamError { using EStreamError::EStreamError; };
class EAbort : public Exception { using Exception::Exception; };

// ---------------------------------------------------------------- positions
// 1-based position of `sub` in `s` at or after `from`; 0 when absent or `sub` is empty.
std::size_t Pos(std::string_view sub, std::string_view s, std::size_t from = 1);
std::size_t Pos(char c, std::string_view s, std::size_t from = 1);
// 1-based position of the last `c`; 0 when absent.
std::size_t LastDelimiter(std::string_view chars, std::string_view s);
// `count` characters from 1-based `index`; indexes below 1 count as 1.
std::string Copy(std::string_view s, std::ptrdiff_t index, std::ptrdiff_t count = PTRDIFF_MAX);
// Removes `count` characters at 1-based `index` (nothing when out of range).
void Delete(std::string& s, std::ptrdiff_t index, std::ptrdiff_t count);
// Inserts `what` before 1-based `index` (appended when past the end).
void Insert(std::string_view what, std::string& s, std::ptrdiff_t index);

// ---------------------------------------------------------------- trimming, case
// Trimming removes every leading/trailing character whose code is at most 32.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
// ASCII case mapping: only 'a'..'z' and 'A'..'Z' change.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
char UpCaseAscii(char c);
// Locale case mapping as on a French Windows (Windows-1252 letters with accents too).
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
unsigned char AnsiUpperChar(unsigned char c);
unsigned char AnsiLowerChar(unsigned char c);
// Comparisons: <0, 0, >0. CompareText folds ASCII only; AnsiCompareText folds the locale.
int CompareStr(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);
bool StartsText(std::string_view prefix, std::string_view s);  // ASCII folding
bool EndsText(std::string_view suffix, std::string_view s);    // ASCII folding
bool StartsStr(std::string_view prefix, std::string_view s);
bool EndsStr(std::string_view suffix, std::string_view s);
std::string StringOfChar(char c, std::ptrdiff_t count);

// ---------------------------------------------------------------- numbers
std::string IntToStr(long long v);
// Upper-case hexadecimal, at least `digits` digits.
std::string IntToHex(unsigned long long v, int digits);
// The platform's integer scan: leading blanks, optional sign and decimal digits
// within 32 bits, or '$' / "0x" and at most eight hexadecimal digits taken as
// the 32-bit pattern. Nothing may follow.
bool TryStrToInt(std::string_view s, int& value);
int StrToInt(std::string_view s);  // raises EConvertError
int StrToIntDef(std::string_view s, int def);
bool TryStrToInt64(std::string_view s, long long& value);
long long StrToInt64Def(std::string_view s, long long def);
// Decimal point '.' (the stored form); leading and trailing blanks are allowed.
bool TryStrToFloat(std::string_view s, double& value, char decimal = '.');
double StrToFloatDef(std::string_view s, double def, char decimal = '.');
// strtod with '.' as decimal point whatever the process locale.
double CStrToD(const char* text, char** end);
// Up to 15 significant digits, as the platform's general float format; the
// decimal separator is the one given (',' for texts shown to a French user).
std::string FloatToStr(double v, char decimal = ',');
// Rounding half away from zero.
long long Round(double v);
long long Trunc(double v);

// printf-style formatting into a std::string ("%s" takes const char*; use
// .c_str()). Kept for texts whose format the stored files fix. Numbers are
// written with '.' whatever the process locale.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// ---------------------------------------------------------------- dates
// A date and time as days since 30/12/1899, fraction = time of day.
using TDateTime = double;
TDateTime Now();
TDateTime Date();
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
int DayOfWeek(TDateTime dt);  // 1 = Sunday .. 7 = Saturday
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// Seconds since the Unix epoch (UTC) and back, as local time.
TDateTime UnixToDateTime(long long secs);
long long DateTimeToUnix(TDateTime dt);
// The platform's date format with the French names: d dd ddd dddd (day),
// ddddd (short date) dddddd (long date), m mm mmm mmmm, yy yyyy, h hh, n nn,
// s ss, z zzz, t (short time) tt (long time), c (short date and, unless
// midnight, long time), "am/pm" "a/p" "ampm" (the 12-hour clock, written in
// the marker's case); "/" and ":" as written, text in quotes kept.
std::string FormatDateTime(std::string_view format, TDateTime dt);
// The user's short date and long time formats of a French system.
inline constexpr const char* kShortDateFormat = "dd/mm/yyyy";
inline constexpr const char* kLongTimeFormat = "hh:nn:ss";
inline constexpr const char* kShortTimeFormat = "hh:nn";
std::string DateToStr(TDateTime dt);
std::string TimeToStr(TDateTime dt);
std::string DateTimeToStr(TDateTime dt);
// Reads "dd/mm/yyyy" (two-digit years taken in 1950..2049) with an optional time.
bool TryStrToDate(std::string_view s, TDateTime& out);
bool TryStrToDateTime(std::string_view s, TDateTime& out);

// Milliseconds from an arbitrary steady origin.
std::uint64_t GetTickCount();

// The processors this process may run on (its affinity mask, as `taskset` or
// a container sets it), at least 1: the number of threads worth starting.
unsigned UsableProcessorCount();

// Line-end constant of the system's own files.
inline constexpr const char* kCRLF = "\r\n";
