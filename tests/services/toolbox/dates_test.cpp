/*
 * Checks the toolbox's date, duration and list-numbering routines. Dates move between three forms:
 * 19-character stamps "yyyy-mm-dd hh-nn-ss", day-first display texts, and 16-digit sort keys.
 * Readers that cannot make sense of a text fall back to the current date and time, which IsNow
 * detects within five seconds. Shown prints every parsed value in one fixed pattern, so the
 * expectations do not depend on how a value is stored. Durations are written as French texts, and
 * list numbers as Roman numerals or letters.
 */
#include "services/toolbox/dates.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "services/toolbox/list_numbering.h"

namespace {
// Within a few seconds of now: a reader fell back to the current date and time.
bool IsNow(TDateTime value) { return std::fabs(value - Now()) < 5.0 / 86400; }

// Every parsed value is compared through this one pattern, day first with seconds.
std::string Shown(TDateTime value) { return FormatDateTime("dd/mm/yyyy hh:nn:ss", value); }
}  // namespace

TEST(Dates, StampsAndDisplayDates) {
  struct Case {
    const char* stamp;
    const char* shown;
  } cases[] = {
      {"2024-03-05 14-07-09", "05/03/2024 14:07:09"},
      {"1999-12-31 23-59-59", "31/12/1999 23:59:59"},
      {"2000-01-01 00-00-00", "01/01/2000 00:00:00"},
  };
  for (const Case& c : cases) {
    // A stamp and its display date convert both ways, the year, midnight and end-of-day cases
    // included.
    EXPECT_EQ(StampToDisplayDate(c.stamp), c.shown);
    EXPECT_EQ(DisplayDateToStamp(c.shown), c.stamp);
  }
  // Texts of 18 characters or fewer pass both ways unchanged.
  for (const char* text : {"2024-03-05 14-07-0", "05/03/2024 14:07", "", "abc"}) {
    EXPECT_EQ(StampToDisplayDate(text), text);
    EXPECT_EQ(DisplayDateToStamp(text), text);
  }
  // The stamp is 19 characters with "-" between the date parts, a blank before the time, and "-"
  // between the time parts.
  const std::string stamp = GetTimeStamp();
  ASSERT_EQ(stamp.size(), 19u);
  EXPECT_EQ(stamp[4], '-');
  EXPECT_EQ(stamp[10], ' ');
  EXPECT_EQ(stamp[13], '-');
  // A fresh stamp, turned into a display date and parsed again, gives the current moment.
  EXPECT_TRUE(IsNow(ParseDate(StampToDisplayDate(stamp))));
  EXPECT_TRUE(IsDayFirstDateFormat());
}

TEST(Dates, TheFrenchFormHoldsWhateverTheMachinesLocale) {
  // The text is copied because the pointer setlocale returns may be overwritten by the next
  // setlocale call.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C.UTF-8");
  EXPECT_EQ(Shown(ParseDate("05/03/2024 14:07:09")), "05/03/2024 14:07:09");
  EXPECT_EQ(StampToDisplayDate("2024-03-05 14-07-09"), "05/03/2024 14:07:09");
  std::string text = "2024-03-05 14-07-09";
  // The separators are "/" and ":" under a C locale as well.
  InsertDateTimeSeparators(text);
  EXPECT_EQ(text, "2024/03/05 14:07:09");
  // Restored so later tests run under the machine's own locale.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Dates, ParseDateReadsLenientlyAndFallsBackToNow) {
  struct Case {
    const char* text;
    const char* expected;  // nullptr: the current date and time
  } cases[] = {
      {"05/03/2024 14:07:09", "05/03/2024 14:07:09"},
      {"05.03.2024 14:07", "05/03/2024 14:07:00"},   // "." typed for "/"
      {"05-03-2024", "05/03/2024 00:00:00"},
      {"2024-03-05 14:07", "05/03/2024 14:07:00"},   // a year first is rebuilt day first
      {"2024.03.05", "05/03/2024 00:00:00"},
      {"abc", nullptr},
      {"ab", nullptr},
      {"", nullptr},
      {"31/02/2024", nullptr},
      {"2024-13-45 10:00", nullptr},
      {"2024-3-5", nullptr},                         // a date part under 10 characters
      {"12345678901", nullptr},                      // a 5th character that is a digit
  };
  for (const Case& c : cases) {
    // An unreadable text gives the current time, not an error.
    const TDateTime value = ParseDate(c.text);
    if (c.expected != nullptr) EXPECT_EQ(Shown(value), c.expected) << c.text;
    else EXPECT_TRUE(IsNow(value)) << c.text << " gave " << Shown(value);
  }
}

TEST(Dates, ParseDateOnlyReadsTheDateAlone) {
  // Doubled separators are still read, and the time is midnight.
  EXPECT_EQ(Shown(ParseDateOnly("05//03//2024")), "05/03/2024 00:00:00");
  EXPECT_EQ(Shown(ParseDateOnly("2024-03-05")), "05/03/2024 00:00:00");
  // An unreadable text gives the current moment, time included.
  EXPECT_TRUE(IsNow(ParseDateOnly("pas une date")));
}

TEST(Dates, KeysSortInTimeOrder) {
  struct Case {
    const char* text;
    const char* key;
  } cases[] = {
      {"05/03/2024 10:20:30", "2024030510203000"},
      {"2024-03-05 10:20", "2024030510200000"},
      {"5.3.2024 09h05m01", "2024030509050100"},
      {"05/03/2024", "0000000000000000"},  // no blank: no time part
      {"", "0000000000000000"},
  };
  // A key is yyyymmdd, then hhnnss, then two millisecond digits; 16 zeros mean the text has no
  // time to read.
  for (const Case& c : cases) EXPECT_EQ(DateTimeToSortKey(c.text), c.key) << c.text;
  // Only the date before the first blank is read, whatever follows it.
  EXPECT_EQ(DateTextToKey("05/03/2024 n'importe quoi"), "20240305");
  EXPECT_EQ(DateTextToKey(""), "");
  EXPECT_EQ(TimeTextToKey(""), "");
  // Doubled colons are read, and the key gains two zero millisecond digits.
  EXPECT_EQ(TimeTextToKey("10::20::30"), "10203000");
  // Unreadable: today and now.
  EXPECT_EQ(DateTextToKey("jamais"), FormatDateTime("yyyymmdd", Date()));
  EXPECT_GE(TimeTextToKey("99:99").size(), 8u);  // the milliseconds: at least two digits
  // Keys have a fixed width, so comparing them as text puts 1999 before 2000.
  EXPECT_LT(DateTimeToSortKey("31/12/1999 23:59:59"), DateTimeToSortKey("01/01/2000 00:00:00"));
}

TEST(Dates, SeparatorsBecomeTheLocales) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"2024-03-05 14-07-09", "2024/03/05 14:07:09"},
      {"05.03.2024 14.07.09", "05/03/2024 14:07:09"},  // one character for both parts
      {"05-03-2024", "05/03/2024"},
      {"05/03/2024 14h07h09", "05/03/2024 14:07:09"},
      {"a-b", "a-b"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    InsertDateTimeSeparators(text);
    // Date parts get "/" and time parts ":"; text without a date shape stays as it is.
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(Durations, FrenchTexts) {
  struct Case {
    long long ms;
    const char* seconds;  // FormatDurationMs
  } cases[] = {
      {250, "0.25 seconde"},       {5, "0.00 seconde"},           {1000, "1 seconde"},
      {1050, "1.05 seconde"},      {3500, "3.50 secondes"},       {59999, "59.99 secondes"},
      {61000, "1 minute 1 seconde"}, {125000, "2 minutes 5 secondes"}, {120000, "2 minutes"},
      {3605000, "1 heure 0 minute 5 secondes"}, {7260000, "2 heures 1 minute"}, {3600000, "1 heure"},
  };
  // Under a minute the seconds keep two decimals unless they are whole, and the unit takes an "s"
  // only from 2 on ("1.05 seconde" but "3.50 secondes"); a zero minute stays when seconds follow
  // it but is dropped at the end.
  for (const Case& c : cases) EXPECT_EQ(FormatDurationMs(c.ms), c.seconds) << c.ms;
  // A negative duration gives empty text, while zero still gives "0 heure".
  EXPECT_EQ(FormatDuration(-1000), "");
  EXPECT_EQ(FormatDuration(2000), "2 secondes");
  EXPECT_EQ(FormatDuration(0), "0 heure");
}

TEST(ListNumbering, RomanNumeralsBothWays) {
  struct Case {
    int number;
    const char* roman;
  } cases[] = {{1, "I"},     {4, "IV"},       {9, "IX"},          {14, "XIV"},      {40, "XL"},
               {90, "XC"},   {400, "CD"},     {1994, "MCMXCIV"},  {2024, "MMXXIV"}, {3999, "MMMCMXCIX"}};
  for (const Case& c : cases) {
    EXPECT_EQ(IntToRoman(c.number), c.roman);
    EXPECT_EQ(RomanToInt(c.roman), c.number) << c.roman;
  }
  // Only 1 to 3999 have a numeral; anything outside gives empty text.
  for (int bad : {0, -5, 4000, 12345}) EXPECT_EQ(IntToRoman(bad), "") << bad;
  // Reading stops at the first character that is not a capital numeral.
  EXPECT_EQ(RomanToInt("IXz"), 9);
  EXPECT_EQ(RomanToInt("XIV."), 14);
  EXPECT_EQ(RomanToInt("xiv"), 0);
  EXPECT_EQ(RomanToInt(""), 0);
  // Reading stops at the blank, so only the first "MM" counts.
  EXPECT_EQ(RomanToInt("MM MM"), 2000);
}

TEST(ListNumbering, LettersStartWithTheLetterOfTheirPlace) {
  struct Case {
    int number;
    const char* letters;
  } cases[] = {{1, "a"}, {26, "z"}, {27, "aa"}, {28, "ba"}, {52, "za"}, {53, "ab"}, {702, "zz"}, {703, "aaa"},
               {0, ""}, {-3, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(IntToLetters(c.number), c.letters) << c.number;
    // The first letter is the lowest place: for 28, (28 − 1) % 26 = 1 gives "b", then (28 − 1) /
    // 26 = 1 gives "a", so 28 becomes "ba".
    if (c.number > 0) { EXPECT_EQ(IntToLetters(c.number)[0], 'a' + (c.number - 1) % 26); }
  }
}
