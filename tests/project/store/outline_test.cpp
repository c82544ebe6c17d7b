/*
 * Tests TOutline, a tree kept as a flat run of 1-based indexes in tree order, so that adding or
 * deleting an item shifts the indexes of every item after it. The tests check how items are
 * numbered, how items are found by text and by data value, and how deleting a subtree also drops
 * the selection. They also check that the tab-indented text form reads and writes back, and that a
 * chain 200,000 levels deep can be built, searched, deleted and cleared. Shape prints the whole
 * tree as one vector, so a single comparison checks both the order and the level of every item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/store/outline.h"

namespace {
// "text@level" for every item in order.
std::vector<std::string> Shape(const TOutline& o) {
  // One "text@level" string per item, indexes 1 to ItemCount().
  std::vector<std::string> out;
  for (int i = 1; i <= o.ItemCount(); ++i) out.push_back(o.Items(i)->Text() + "@" + std::to_string(o.Items(i)->Level()));
  return out;
}
}  // namespace

// AddChild returns the index the new item takes in tree order, which can fall before items added
// earlier.
TEST(Outline, ItemsAreNumberedInTreeOrder) {
  TOutline o;
  const int root = o.AddChild(0, "Projet", -1);
  const int a = o.AddChild(root, "A", 10);
  const int b = o.AddChild(root, "B", 11);
  const int a1 = o.AddChild(a, "A1", 12);  // inserted between A and B
  EXPECT_EQ(root, 1);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  // A1 goes in as the last child of A, at index 3, which pushes B to index 4.
  EXPECT_EQ(a1, 3);
  EXPECT_EQ(Shape(o), (std::vector<std::string>{"Projet@1", "A@2", "A1@3", "B@2"}));
  EXPECT_EQ(o.Add(a1, "A2"), 4);  // sibling of A1
  // Insert puts the new item at the given index, at the level of the item that was there, so A
  // moves to 3.
  EXPECT_EQ(o.Insert(2, "Z", 9), 2);  // before A, same level
  EXPECT_EQ(Shape(o), (std::vector<std::string>{"Projet@1", "Z@2", "A@2", "A1@3", "A2@3", "B@2"}));
  EXPECT_EQ(o.Items(4)->Parent()->Text(), "A");
  // After Z was inserted, A1 is item 4, and its parent A is now at index 3.
  EXPECT_EQ(o.Items(4)->ParentIndex(), 3);
  // The root counts all five items below it, at every depth.
  EXPECT_EQ(o.Items(1)->DescendantCount(), 5);
  // Valid indexes run from 1 to ItemCount(). Index 0 and index 7, one past the six items, both
  // throw.
  EXPECT_THROW(o.Items(0), EOutlineError);
  EXPECT_THROW(o.Items(7), EOutlineError);
}

TEST(Outline, FindsItemsByTextAndDataAfterChanges) {
  TOutline o;
  o.AddChild(0, "Projet", -1);
  for (int i = 0; i < 50; ++i) o.AddChild(1, "T" + std::to_string(i), i);
  EXPECT_EQ(o.GetTextItem("T0"), 2);
  EXPECT_EQ(o.GetTextItem("T49"), 51);
  EXPECT_EQ(o.GetTextItem("t0"), 0);  // case counts
  EXPECT_EQ(o.GetTextItem("none"), 0);
  // Deleting item 2 (T0) moves T1 up into index 2, and lookup follows the new indexes.
  o.Delete(2);
  EXPECT_EQ(o.GetTextItem("T0"), 0);
  EXPECT_EQ(o.GetTextItem("T1"), 2);
  // Renaming must update lookup by text at once: the old text is no longer found and the new one
  // is.
  o.Items(2)->SetText("Renamed");
  EXPECT_EQ(o.GetTextItem("T1"), 0);
  EXPECT_EQ(o.GetTextItem("Renamed"), 2);
  // Two items with one text: the first in tree order answers.
  o.Insert(2, "T49");
  EXPECT_EQ(o.GetTextItem("T49"), 2);
  // T30 was added with data 30, so lookup by data and lookup by text must give the same index.
  EXPECT_EQ(o.GetDataItem(30), o.GetTextItem("T30"));
  EXPECT_EQ(o.GetDataItem(999), 0);
}

TEST(Outline, DeletingTakesTheSubtreeAndTheSelection) {
  TOutline o;
  o.AddChild(0, "Projet");
  const int a = o.AddChild(1, "A");
  o.AddChild(a, "A1");
  o.AddChild(a + 1, "A11");
  o.AddChild(1, "B");
  const std::uint64_t before = o.ChangeCount();
  o.SetSelectedItem(4);  // A11
  // Deleting A removes A1 and A11 with it. The selection was inside that subtree, so it drops to
  // 0.
  o.Delete(a);
  EXPECT_GT(o.ChangeCount(), before);
  EXPECT_EQ(Shape(o), (std::vector<std::string>{"Projet@1", "B@2"}));
  EXPECT_EQ(o.SelectedItem(), 0);
  EXPECT_EQ(o.GetTextItem("A11"), 0);
  o.SetSelectedItem(2);
  // C is appended after B, so B keeps index 2. Z is then inserted at 2, and the selection moves
  // with B to 3.
  o.AddChild(1, "C");
  o.Insert(2, "Z");
  EXPECT_EQ(o.SelectedItem(), 3);  // the selection follows its item
  // Selecting an index that does not exist leaves no selection.
  o.SetSelectedItem(99);
  EXPECT_EQ(o.SelectedItem(), 0);
}

TEST(Outline, TextFormatRoundTrips) {
  TOutline o;
  // Each leading tab adds one level. "deep" has four tabs under B, a level-2 item, so it is placed
  // at level 3 under B.
  o.SetText("Projet\r\n\tA\r\n\t\tA1\r\n\tB\r\n\t\t\t\tdeep\r\nTop\r\n");
  // A line deeper by more than one level hangs under the deepest open item.
  EXPECT_EQ(Shape(o), (std::vector<std::string>{"Projet@1", "A@2", "A1@3", "B@2", "deep@3", "Top@1"}));
  // Written back, "deep" gets the two tabs of its level, not the four it was read with.
  EXPECT_EQ(o.GetText(), "Projet\r\n\tA\r\n\t\tA1\r\n\tB\r\n\t\tdeep\r\nTop\r\n");
  o.SetText("");
  EXPECT_EQ(o.ItemCount(), 0);
}

TEST(Outline, VeryDeepOutlinesDoNotExhaustTheStack) {
  TOutline o;
  int parent = 0;
  // Each new item becomes the parent of the next, giving a single chain where item i+1 sits at
  // level i+1.
  for (int i = 0; i < 200000; ++i) parent = o.AddChild(parent, "n", i);
  EXPECT_EQ(o.ItemCount(), 200000);
  EXPECT_EQ(o.Items(200000)->Level(), 200000);
  // The last item added holds data 199999 and sits at the end, at index 200000.
  EXPECT_EQ(o.GetDataItem(199999), 200000);
  // Item 2 heads the whole chain below the root, so deleting it leaves only the root.
  o.Delete(2);
  EXPECT_EQ(o.ItemCount(), 1);
  parent = 1;
  for (int i = 0; i < 200000; ++i) parent = o.AddChild(parent, "n", i);
  o.Clear();
  EXPECT_EQ(o.ItemCount(), 0);
}
