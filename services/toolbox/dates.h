#pragma once
// Date texts as the project stores them and as they are shown.
#include <string>

#include "platform/vcl/sysutils.h"

// Makes the date and time separators of a stored date-time text the locale's
// ("/" and ":"): the text's date separator is its 5th character when it starts
// with a year (3rd character a digit), else its 3rd; its time separator is its
// 14th character. Texts of 3 characters or fewer are left alone.
void InsertDateTimeSeparators(std::string& text);
// A date-time text read as a date-time value; never fails: an unreadable text
// gives the current date and time.
// Stand-in: the platform's reader, after the other separators "-" and "."
// were made "/"; year-first and month-first texts are not rebuilt first.
TDateTime ParseDate(const std::string& text);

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
// A date text (only its date part) read day first, as the system shows dates;
// false when it is not a date.
bool TryReadDateOnly(const std::string& text, TDateTime& value);
