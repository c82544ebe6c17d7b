#include <gtest/gtest.h>

#include <sched.h>

#include <clocale>
#include <span>
#include <stdexcept>
#include <atomic>
#include <thread>

#include "common/test_support.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/format_args.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/ordered_jobs.h"
#include "platform/vcl/sysutils.h"
#include "services/text/encoding.h"

TEST(SysUtils, PositionsCountFromOne) {
  EXPECT_EQ(Pos("b", "abc"), 2u);
  EXPECT_EQ(Pos("x", "abc"), 0u);
  EXPECT_EQ(Pos("", "abc"), 0u);
  EXPECT_EQ(Pos('c', "abcabc", 4), 6u);
  EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
  EXPECT_EQ(Copy("abc", 5, 1), "");
  std::string s = "abcdef";
  Delete(s, 2, 2);
  EXPECT_EQ(s, "adef");
  Insert("XY", s, 2);
  EXPECT_EQ(s, "aXYdef");
  EXPECT_EQ(LastDelimiter("/\\", "a/b\\c"), 4u);
}

TEST(SysUtils, IntegerScan) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"42", true, 42},          {" 42", true, 42},        {"42 ", false, 0},        {"-7", true, -7},
      {"+7", true, 7},           {"$1F", true, 31},        {"$FFFFFFFF", true, -1},  {"$123456789", false, 0},
      {"2147483647", true, INT32_MAX}, {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0},
      {"", false, 0},            {"-", false, 0},          {"-$10", false, 0},       {"12a", false, 0},
  };
  for (const auto& c : cases) {
    int v = 0;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_THROW(StrToInt("x"), EConvertError);
}

TEST(SysUtils, CaseFolding) {
  EXPECT_EQ(UpperCase("abcé"_a), "ABC\xE9");
  EXPECT_EQ(AnsiUpperCase("abcé\x9C\xFF"_a), "ABCÉ\x8C\x9F"_a);
  EXPECT_EQ(AnsiLowerCase("ÀÉ"_a), "àé"_a);
  EXPECT_TRUE(AnsiSameText("côté"_a, "CÔTÉ"_a));
  EXPECT_FALSE(SameText("côté"_a, "CÔTÉ"_a));
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
}

TEST(SysUtils, DatesRoundTrip) {
  TDateTime d = EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 0);
  EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
  int y, m, dd, h, n, s, ms;
  DecodeDate(d, y, m, dd);
  DecodeTime(d, h, n, s, ms);
  EXPECT_EQ(std::make_tuple(y, m, dd, h, n, s), std::make_tuple(2024, 2, 29, 13, 5, 9));
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss", d), "29/02/2024 13:05:09");
  EXPECT_EQ(FormatDateTime("dddd d mmmm yyyy", d), "jeudi 29 février 2024"_a);
  EXPECT_EQ(DayOfWeek(d), 5);
  TDateTime back;
  ASSERT_TRUE(TryStrToDateTime("29/02/2024 13:05:09", back));
  EXPECT_NEAR(back, d, 1e-8);
  EXPECT_FALSE(TryStrToDate("30/02/2024", back));
  EXPECT_EQ(Round(2.5), 3);
  EXPECT_EQ(Round(-2.5), -3);
}

// A date-time read from a text keeps its time also before 30/12/1899, where
// the day count is negative and the time part counts away from zero (the
// fuzzed stored date "29/02/0224 13:35:09" came back as another time).
TEST(SysUtils, DateTimesBeforeTheOriginReadBack) {
  const struct {
    const char* text;
    double value;  // 0: not checked
  } cases[] = {
      {"29/12/1899 06:00:00", -1.25},
      {"30/12/1899 06:00:00", 0.25},
      {"29/02/0224 13:35:09", 0},
      {"01/01/0001 23:59:59", 0},
  };
  for (const auto& c : cases) {
    TDateTime value = 0;
    ASSERT_TRUE(TryStrToDateTime(c.text, value)) << c.text;
    if (c.value != 0) { EXPECT_DOUBLE_EQ(value, c.value) << c.text; }
    EXPECT_EQ(DateTimeToStr(value), c.text);
  }
}

// The thread count follows the affinity mask (as `taskset -c 0` sets it), not
// the machine's processor count. Pinned in a thread of its own, so the rest of
// the tests keep their processors.
TEST(SysUtils, UsableProcessorsFollowTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(UsableProcessorCount(), static_cast<unsigned>(CPU_COUNT(&all)));
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  unsigned pinned = 0;
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0) pinned = UsableProcessorCount();
  }).join();
  EXPECT_EQ(pinned, 1u);
}

TEST(Encoding, Cp1252AndUtf8) {
  EXPECT_EQ(AnsiToUtf8("\x80\xE9"), "\xE2\x82\xAC\xC3\xA9");
  EXPECT_EQ(Utf8ToAnsi("\xE2\x82\xAC\xC3\xA9"), "\x80\xE9");
  EXPECT_EQ(Utf8ToAnsi("\xD0\x96"), "?");          // Cyrillic Zhe is not in the code page
  EXPECT_EQ(Utf8ToAnsi("\xC0\xAF"), "??");         // overlong form
  EXPECT_EQ(Utf8ToAnsi("\xF0\x9F\x98\x80x"), "?x");  // one character beyond U+FFFF
  EXPECT_EQ(UnicodeToCp1252(0x20AC), 0x80);
  EXPECT_EQ(UnicodeToCp1252(0x0416), -1);
  EXPECT_EQ(Utf16ToAnsi(AnsiToUtf16("\x80\xE9z")), "\x80\xE9z");
}

TEST(StringList, SortedDuplicatesAndValues) {
  TStringList l;
  l.SetSorted(true);
  l.Add("b");
  l.Add("A");
  l.Add("c");
  EXPECT_EQ(l.Add("a"), 0);  // ignored duplicate: index of the existing item
  EXPECT_EQ(l.Count(), 3);
  EXPECT_EQ(l.CommaText(), "A,b,c");
  EXPECT_THROW(l.Insert(0, "z"), EStringListError);
  l.Duplicates = TDuplicates::dupError;
  EXPECT_THROW(l.Add("B"), EStringListError);

  TStringList v;
  v.SetValues("Nom", "x");
  v.SetValues("nom", "y");
  EXPECT_EQ(v.Text(), "nom=y\r\n");  // the platform writes the name as given last
  v.SetValues("NOM", "");
  EXPECT_EQ(v.Count(), 0);
  EXPECT_THROW(v.Get(0), EStringListError);
}

TEST(StringList, TextCutsAtEveryLineEnd) {
  TStringList l;
  l.SetText(std::string("a\r\nb\rc\nd\r\n\r\ne", 14));
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  l.SetText(std::string("x\ny\0z", 5));
  EXPECT_EQ(l.Count(), 2);
  l.SetDelimitedText("a,\"b c\",\"d\"\"e\",");
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"a", "b c", "d\"e", ""}));
  EXPECT_EQ(l.CommaText(), "a,\"b c\",\"d\"\"e\",");
}

TEST(Streams, MemoryAndFile) {
  TempDir dir;
  TMemoryStream m;
  m.WriteString("hello");
  m.SetPosition(1);
  char buf[3];
  m.ReadBuffer(buf, 3);
  EXPECT_EQ(std::string(buf, 3), "ell");
  EXPECT_THROW(m.ReadBuffer(buf, 3), EReadError);
  m.SaveToFile(dir / "m.bin");
  TFileStream f(dir / "m.bin", fmOpenRead | fmShareDenyWrite);
  EXPECT_EQ(f.Size(), 5);
  EXPECT_EQ(f.ReadAll(), "hello");
  EXPECT_THROW(TFileStream(dir / "missing", fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(dir / "no/such/folder/x", fmCreate), EFCreateError);
}

TEST(Graphics, SystemColoursResolve) {
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
  EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}

// A pattern that the code does not fix is checked conversion by conversion
// against its arguments before anything is read.
TEST(SysUtils, CheckedFormatReadsEachArgumentAsItsOwnKind) {
  const struct {
    const char* pattern;
    std::vector<TFormatArg> args;
    const char* expected;  // nullptr: EConvertError
  } cases[] = {
      {"%s : %d", {"nom", 42}, "nom : 42"},
      {"100%% %s", {"x"}, "100% x"},
      {"[%5s|%-5s|%.2s]", {"ab", "cd", "xyz"}, "[   ab|cd   |xy]"},
      {"%03d %x %X %u %ld", {7, 255, 255, 3, -5}, "007 ff FF 3 -5"},
      {"%i-%d", {-1, 9223372036854775807LL}, "-1-9223372036854775807"},
      {"%s", {"a", "unused"}, "a"},
      {"sans conversion", {}, "sans conversion"},
      // Refused: too few arguments, another kind, '*', '$', '%n', too wide, a lone '%'.
      {"%s%s%s%s", {"a"}, nullptr},
      {"%d", {"texte"}, nullptr},
      {"%s", {12}, nullptr},
      {"%*d", {3, 4}, nullptr},
      {"%1$s", {"a"}, nullptr},
      {"%n", {1}, nullptr},
      {"%c", {65}, nullptr},
      {"%f", {1}, nullptr},
      {"%2000000000s", {"a"}, nullptr},
      {"%.99999d", {1}, nullptr},
      {"fin %", {}, nullptr},
      {"fin %-", {"a"}, nullptr},
  };
  for (const auto& c : cases) {
    if (c.expected == nullptr) {
      EXPECT_THROW(FormatArgs(c.pattern, c.args), EConvertError) << c.pattern;
    } else {
      EXPECT_EQ(FormatArgs(c.pattern, c.args), c.expected) << c.pattern;
    }
  }
  EXPECT_EQ(FormatArgs("%s = %d", {"largeur", 1024}), "largeur = 1024");
  EXPECT_EQ(FormatArgs("%1024d", {1}).size(), 1024u);
  // A NUL inside a conversion is no flag and no kind.
  EXPECT_THROW(FormatArgs(std::string_view("%\0d", 3), {1}), EConvertError);
  EXPECT_THROW(FormatArgs(std::string_view("%-\0s", 4), {"a"}), EConvertError);
}

TEST(SysUtils, NumbersIgnoreTheProcessLocale) {
  // Qt sets the process locale from the environment; a French one must not
  // turn the '.' of stored numbers into ','. Any installed locale with a
  // decimal comma shows it; without one the test still checks the C results.
  const char* previous = setlocale(LC_NUMERIC, nullptr);
  std::string saved = previous ? previous : "C";
  for (const char* name : {"fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR", "C.UTF-8"})
    if (setlocale(LC_NUMERIC, name)) break;
  EXPECT_EQ(Format("%.2f", 1.5), "1.50");
  EXPECT_EQ(FloatToStr(1.5, '.'), "1.5");
  double v = 0;
  EXPECT_TRUE(TryStrToFloat("2.25", v));
  EXPECT_DOUBLE_EQ(v, 2.25);
  char* end = nullptr;
  EXPECT_DOUBLE_EQ(CStrToD("3.5px", &end), 3.5);
  EXPECT_STREQ(end, "px");
  setlocale(LC_NUMERIC, saved.c_str());
}

// Numbered jobs on a few threads come back in their order, never more than
// `ahead` of the last one taken; a job's exception comes back with it; after
// Stop no job starts.
TEST(OrderedJobs, ResultsInOrderWithinTheWindow) {
  for (const unsigned threads : {1u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    constexpr std::size_t kJobs = 200, kAhead = 5;
    std::atomic<std::size_t> taken{0};
    std::atomic<bool> tooFar{false};
    TOrderedJobs<std::string> jobs(kJobs, threads, kAhead, [&](std::size_t job, unsigned worker) {
      if (worker >= threads) tooFar = true;
      // Take sets its count before it returns: one more may have started.
      if (job >= taken + kAhead + 1) tooFar = true;
      if (job == 77) throw std::runtime_error("job 77");
      return std::to_string(job * job);
    });
    for (std::size_t i = 0; i < kJobs; ++i) {
      if (i == 77) {
        EXPECT_THROW(jobs.Take(i), std::runtime_error);
      } else {
        EXPECT_EQ(jobs.Take(i), std::to_string(i * i));
      }
      ++taken;
    }
    EXPECT_FALSE(tooFar);
  }

  std::atomic<int> started{0};
  TOrderedJobs<int> jobs(100, 2, 4, [&](std::size_t job, unsigned) {
    ++started;
    return static_cast<int>(job) + 1;
  });
  EXPECT_EQ(jobs.Take(0), 1);
  jobs.Stop();
  // Jobs that had started give their results; the others give none.
  for (std::size_t i = 1; i < 100; ++i) {
    const int r = jobs.Take(i);
    EXPECT_TRUE(r == 0 || r == static_cast<int>(i) + 1) << i;
  }
  EXPECT_LE(started.load(), 6);
}
