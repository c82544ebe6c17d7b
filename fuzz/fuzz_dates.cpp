// Any bytes as a stored date (the "C:" and "M:" dates of topic records, the
// dates of settings and translation entries, time stamps of history and
// restore points, filter dates of a publication): every reader and converter
// never crashes, overflows or hangs, and a date-time that reads is written
// by the system in a form that reads back to the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/vcl/sysutils.h"
#include "services/toolbox/dates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TDateTime value = 0;
  if (TryStrToDateTime(text, value)) {
    // Whole seconds: the written form holds no milliseconds.
    TDateTime back = 0;
    if (!TryStrToDateTime(DateTimeToStr(value), back) || std::fabs(back - value) > 1e-6) __builtin_trap();
    FormatDateTime("dddd d mmmm yyyy hh:nn:ss zzz", value);
  }
  if (TryStrToDate(text, value)) DateToStr(value);
  ParseDate(text);
  ParseDateOnly(text);
  if (TryReadDateOnly(text, value)) FormatDateTime("yyyymmdd", value);
  DateTextToKey(text);
  TimeTextToKey(text);
  DateTimeToSortKey(text);
  StampToDisplayDate(text);
  DisplayDateToStamp(text);
  std::string separated = text;
  InsertDateTimeSeparators(separated);
  // The text as the date format itself, over a fixed date.
  FormatDateTime(text, EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 7));
  return 0;
}
