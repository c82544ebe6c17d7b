// The box of an item from its classes and the other style look-ups.
#include <gtest/gtest.h>

#include "topic_test_support.h"

TEST(ItemBox, ShorthandsAndSidesFollowTheClass) {
  TTestContext ctx;
  ctx.Css["encadre"] = {{"Padding", "2px 4px"},
                        {"Padding-Left", "6px"},
                        {"Border-Top-Width", "3px"},
                        {"Border-Color", "#FF0000 #00FF00"},
                        {"Margin", "1px 2px 3px"},
                        {"Margin-Left", "auto"}};
  TImageTopic topic(&ctx);
  // The missing picture a.gif gives the item the 32 px error size, which the "auto" margin below
  // centres.
  topic.SetText("<<BMP(C.encadre,a.gif)>>");
  TVrnObjet& item = *topic.GetItem(0);
  // 232 is the width the item is placed in, so "auto" leaves (232 - 32) / 2 = 100 on the left.
  topic.ApplyItemBox(item, 232);
  EXPECT_EQ(item.Paddings[1], 2);  // top
  EXPECT_EQ(item.Paddings[2], 2);  // bottom
  EXPECT_EQ(item.Paddings[3], 4);  // right
  EXPECT_EQ(item.Paddings[0], 6);  // left, given on its own
  EXPECT_EQ(item.BorderWidths[1], 3);
  // Colours are stored with red in the low byte, so #FF0000 reads as 0x0000FF. With two values,
  // top and bottom take the first and left and right take the second.
  EXPECT_EQ(item.BorderColors[1], 0x0000FF);  // top: red
  EXPECT_EQ(item.BorderColors[0], 0x00FF00);  // left: green
  // Three margin values give top, then left and right, then bottom.
  EXPECT_EQ(item.Margins[1], 1);
  EXPECT_EQ(item.Margins[3], 2);
  EXPECT_EQ(item.Margins[2], 3);
  EXPECT_EQ(item.Margins[0], (232 - 32) / 2);  // "auto" centres the item
}

TEST(ItemBox, NoClassChangesNothingAndPositionsAreRead) {
  TTestContext ctx;
  ctx.Css["libre"] = {{"Position", "absolute"}, {"Top", "7px"}, {"Left", "9px"}};
  ctx.Css["decale"] = {{"Position", "relative"}, {"Top", "4px"}, {"Left", "5px"}, {"display", "inline"}};
  TImageTopic topic(&ctx);
  topic.SetText("x<<DIV(libre)>><<FNT(decale.-,-,-,-:y)>>");
  TVrnObjet& text = *topic.GetItem(0);
  // Text with no class keeps all-zero margins.
  topic.ApplyItemBox(text, 100);
  EXPECT_EQ(text.Margins, (std::array<int, 4>{0, 0, 0, 0}));
  TVrnObjet* division = nullptr;
  TVrnObjet* run = nullptr;
  for (int i = 0; i < topic.GetItemCount(); ++i) {
    if (topic.GetItem(i)->Kind == 150) division = topic.GetItem(i);
    if (topic.GetItem(i)->Kind == 4 && !topic.GetItem(i)->Generated) run = topic.GetItem(i);
  }
  ASSERT_NE(division, nullptr);
  ASSERT_NE(run, nullptr);
  topic.ApplyItemBox(*division, 100);
  // An absolute position sets Absolute and takes X from Left and Y from Top.
  EXPECT_EQ(division->Absolute, 1);
  EXPECT_EQ(division->X, 9);
  EXPECT_EQ(division->Y, 7);
  topic.ApplyItemBox(*run, 100);
  // A relative position moves the run by its margins, Top going to the top margin and Left to the
  // left.
  EXPECT_EQ(run->Margins[1], 4);
  EXPECT_EQ(run->Margins[0], 5);
}

TEST(ItemStyles, ColoursImagesAndPositionsOfAClass) {
  TTestContext ctx;
  ctx.Css["fond"] = {{"Background-Color", "#102030"},
                     {"Background-Image", "URL( images/fond.png )"},
                     {"Background-Position", "bottom right"}};
  ctx.Css["fond a"] = {{"Color", "#0000FF"}};
  TImageTopic topic(&ctx);
  topic.SetText("<<DIV(fond)>>");
  const TVrnObjet& item = *topic.GetItem(0);
  // #102030 comes back with its bytes reversed, 0x302010.
  EXPECT_EQ(topic.GetItemColor(item, "Background-Color", 0), 0x302010);
  // A property the class lacks returns the default passed in.
  EXPECT_EQ(topic.GetItemColor(item, "Color", 77), 77);
  // The URL( ) wrapper and the spaces inside it are stripped.
  EXPECT_EQ(topic.GetItemBackgroundImage(item), "images/fond.png");
  int x = 0, y = 0;
  topic.GetItemBackgroundPosition(item, 100, 50, 30, 80, x, y);
  // Right alignment puts the 30 px image at 100 - 30 = 70 in the 100 px box.
  EXPECT_EQ(x, 70);
  EXPECT_EQ(y, 0);  // the image is taller than the box: not above it
  // Looks up the "fond a" rule and turns its colour around the same way.
  EXPECT_EQ(topic.GetSubSelectorColor(item, "a", 0), 0xFF0000);
}
