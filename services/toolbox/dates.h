#pragma once
// Date texts as the project stores them and as they are shown.
//
// The system behaves as on a French desktop whatever the machine's locale:
// dates are written day first with "/", times with ":". A time stamp names
// history entries, restore points and exports: "yyyy-mm-dd hh-nn-ss".
#include <string>

#include "platform/vcl/sysutils.h"

// The current date and time as a time stamp ("2024-03-05 14-07-09").
std::string GetTimeStamp();
// A time stamp as shown to people: "05/03/2024 14:07:09". A text of 18
// characters or fewer comes back unchanged.
std::string StampToDisplayDate(const std::string& stamp);
// A shown date-time ("05/03/2024 14:07:09") as a time stamp; a text of 18
// characters or fewer comes back unchanged.
std::string DisplayDateToStamp(const std::string& text);
// Makes the date and time separators of a stored date-time text the locale's
// ("/" and ":"): the text's date separator is its 5th character when it starts
// with a year (3rd character a digit), else its 3rd; its time separator is its
// 14th character; the first is replaced before the first blank, the second
// after it. Texts of 3 characters or fewer are left alone.
void InsertDateTimeSeparators(std::string& text);
// The date format is day first: always, as on a French desktop.
bool IsDayFirstDateFormat();
// A date-time text read as a date-time value; never fails. "-" and "." count
// as "/"; a text the reader refuses that starts with a year
// ("2024-03-05 14:07") is read again rebuilt day first; anything else
// unreadable gives the current date and time.
TDateTime ParseDate(const std::string& text);
// The same for a date alone ("::" and "//" taken as single separators first).
TDateTime ParseDateOnly(const std::string& text);

// A duration for people, in French: "1 heure 0 minute 5 secondes",
// "2 minutes 5 secondes", "3 secondes"; empty for -1000 to -1 ms.
std::string FormatDuration(long long ms);
// The compile log's timings: under a minute, seconds with two decimals cut
// (not rounded): "0.25 seconde", "3.50 secondes", "1 seconde"; from a minute
// on, as FormatDuration.
std::string FormatDurationMs(long long ms);
// A date text as eight digits, year, month and day ("20240305"), for
// comparisons; the text before its first blank is read, any character other
// than a digit counting as a separator; an unreadable date gives today's key.
// Empty text gives empty.
std::string DateTextToKey(const std::string& text);
// A time text as hour, minute and second (two digits each) and the
// milliseconds (at least two digits): "10:20:30" gives "10203000"; any
// character other than a digit counts as ":"; an unreadable time gives the
// current time's key. Empty text gives empty.
std::string TimeTextToKey(const std::string& text);
// "date time" as one key of digits that sorts in time order; a text without
// a blank gives sixteen zeros.
std::string DateTimeToSortKey(const std::string& text);
// A date text (only its date part) read day first, as the system shows dates;
// false when it is not a date.
bool TryReadDateOnly(const std::string& text, TDateTime& value);
