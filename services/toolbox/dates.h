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
