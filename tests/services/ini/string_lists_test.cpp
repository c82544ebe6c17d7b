#include <gtest/gtest.h>

#include "services/ini/string_lists.h"
#include "services/text/encoding.h"

TEST(FStringList, SearchFoldsAsciiOnly) {
  TFStringList l;
  l.Add("ABC");
  l.Add("É"_a);
  EXPECT_EQ(l.IndexOf("abc"), 0);
  EXPECT_EQ(l.IndexOf("é"_a), -1);
  EXPECT_EQ(l.IndexOfPart("B"), 0);
  EXPECT_EQ(l.IndexOfPart("b"), -1);

  TFStringList s;
  s.SetSorted(true);
  for (const char* x : {"delta", "Alpha", "charlie", "bravo", "ALPHA"}) s.Add(x);
  EXPECT_EQ(s.ToVector(), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"}));
  int at = -1;
  EXPECT_TRUE(s.Find("CHARLIE", at));
  EXPECT_EQ(at, 2);
  EXPECT_FALSE(s.Find("c", at));
  EXPECT_EQ(at, 2);  // the insert place
  EXPECT_EQ(FastCompareText("ab", "ABC"), -1);
  EXPECT_EQ(FastCompareText("[", "a"), 1);  // 'a' folds to 'A' (0x41), below '[' (0x5B)
}

TEST(FastStringList, CacheAndLinesAreTwoStores) {
  TFastStringList l;
  l.Add("Mode=1");
  l.Add("mode=2");
  EXPECT_EQ(l.GetValue("mode"), "2");  // the line match is case-sensitive
  EXPECT_EQ(l.GetValue("MODE"), "2");  // the cache look-up is not

  TFastStringList a;
  a.SetValue("a", "x");
  EXPECT_EQ(a.Text(), "a=x\r\n");
  a.SetValue("a", "y");
  EXPECT_EQ(a.Text(), "a=x\r\n");
  EXPECT_EQ(a.GetValue("a"), "y");
  EXPECT_EQ(a.GetValuesText(), "a=y\r\n");

  TFastStringList d;
  d.Add("a=x");
  d.SetValue("a", "");
  EXPECT_EQ(d.Count(), 0);
  EXPECT_EQ(d.GetValue("a"), "");
  d.SetValue("n", "");
  EXPECT_EQ(d.Text(), "n=\r\n");

  TFastStringList b;
  EXPECT_EQ(b.GetValue("b"), "");
  b.Add("b=1");
  EXPECT_EQ(b.GetValue("b"), "");  // cached empty until the next Clear
  std::string lines = b.Text();
  b.Clear();
  b.SetText(lines);
  EXPECT_EQ(b.GetValue("b"), "1");

  TFastStringList loaded;
  loaded.SetText("x=1\r\ny=2\r\n");
  EXPECT_EQ(loaded.GetValuesText(), "");
}

TEST(FastStringList, ValuesTextRoundTrip) {
  TFastStringList l;
  l.SetValuesText("b=2\r\nA=1\r\nB=3\r\nnoequals\r\n");
  // b and B are one name: both take the value of the first line.
  EXPECT_EQ(l.GetValuesText(), "=\r\nA=1\r\nb=2\r\n");
  TFastStringList copy;
  copy.SetValuesText(l.GetValuesText());
  EXPECT_EQ(copy.GetValue("a"), "1");
  EXPECT_EQ(copy.GetValue("B"), "2");
}

// Many names, asked in any order: the values text lists them in the order of
// the list's comparison (ASCII letters folded, other bytes by their code),
// each name as first asked.
TEST(FastStringList, ValuesTextInTheListsOrder) {
  TFastStringList l;
  for (int i = 999; i >= 0; --i) l.SetValue("t" + std::to_string(i), std::to_string(i));
  for (const char* name : {"Zed", "alpha", "_x", "\xE9t\xE9", "\xC9t\xE9", "Beta", "ALPHA"}) l.GetValue(name);
  const std::string text = l.GetValuesText();
  EXPECT_EQ(text.substr(0, 45), "alpha=\r\nBeta=\r\nt0=0\r\nt1=1\r\nt10=10\r\nt100=100\r\n");
  EXPECT_EQ(text.substr(text.size() - 33), "t999=999\r\nZed=\r\n_x=\r\n\xC9t\xE9=\r\n\xE9t\xE9=\r\n");
  EXPECT_EQ(l.GetValue("T500"), "500");
  l.SetValue("T500", "cinq cents");
  EXPECT_EQ(l.GetValue("t500"), "cinq cents");
}

TEST(IntegerList, StackAndArray) {
  TIntegerList l;
  EXPECT_EQ(l.Pop(), 0);
  EXPECT_EQ(l.Push(5), 0);
  EXPECT_EQ(l.Push(-7), 1);
  EXPECT_EQ(l.GetValue(-1), 0);
  EXPECT_EQ(l.GetValue(2), 0);
  EXPECT_EQ(l.GetValue(1), -7);
  EXPECT_EQ(l.Pop(), -7);
  EXPECT_EQ(l.Count(), 1);
}
