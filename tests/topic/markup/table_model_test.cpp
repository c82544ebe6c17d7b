// Tables: the table-start code read and written, column geometry, the table
// queries of a topic and the painting of cells.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRect>

#include "topic/markup/table_model.h"
#include "topic_test_support.h"

TEST(TableModel, ACodeWithoutColonKeepsTheDefaults) {
  TTableau table("TABLE");
  EXPECT_EQ(table.GetColumnCount(), 0);
  EXPECT_TRUE(table.GetBorder());
  EXPECT_TRUE(table.GetCellBorders());
  // The colour is initialised so that the false result is checked without reading an indeterminate
  // value.
  TColor color = 0;
  EXPECT_FALSE(table.GetBackground(color));
}

TEST(TableModel, EdgesGiveColumnWidths) {
  // Blanks around the edges are accepted. Each width is an edge minus the one before it: 100,
  // 250-100=150 and 400-250=150.
  TTableau table("TABLE.grille:100, 250 ,400");
  EXPECT_EQ(table.GetClass(), "grille");
  ASSERT_EQ(table.GetColumnCount(), 3);
  EXPECT_EQ(table.GetColumnWidth(0), 100);
  EXPECT_EQ(table.GetColumnWidth(1), 150);
  EXPECT_EQ(table.GetColumnWidth(2), 150);
  // An edge index past the last column gives 0.
  EXPECT_EQ(table.GetColumnEdge(3), 0);
  EXPECT_EQ(table.ColumnLeft(1), 100);
  EXPECT_EQ(table.ColumnRight(1), 250);
  EXPECT_EQ(table.TableRight(), 400);
  table.SetColumnEdge(5, 9);  // out of range: nothing
  EXPECT_EQ(table.GetColumnCount(), 3);
}

TEST(TableModel, AnEdgeBeyondTheLastColumnReplacesTheLast) {
  std::string content = "TABLE:";
  // Builds 257 edges, 10, 20, … up to 2570.
  for (int i = 1; i <= 257; ++i) content += std::to_string(i * 10) + (i < 257 ? "," : "");
  TTableau table(content);
  // The count stops at 256. The 257th edge, 2570, takes the place of the last one, which would
  // have been 2560, and index 254 keeps 2550.
  EXPECT_EQ(table.GetColumnCount(), 256);
  EXPECT_EQ(table.GetColumnEdge(255), 2570);
  EXPECT_EQ(table.GetColumnEdge(254), 2550);
}

TEST(TableModel, OptionsAreDecoded) {
  // One table code per case, with the values expected from it. Alignment and position are numeric
  // codes that the table model returns.
  struct Case {
    const char* content;
    bool border, cellBorders;
    int alignment, percent, position;
    const char* caption;
    bool header;
  } cases[] = {
      {"TABLE:10!BORDER,LEFT,80,Titre=R\xE9sum\xE9@BOTTOM,1,255", true, true, 1, 80, 1, "Titre=R\xE9sum\xE9", true},
      {"TABLE:10!NOBORDER,RIGHT,,@TOP,", false, false, 0, 0, 0, "", false},
      {"TABLE:10!border,center,5,x@middle", true, true, 2, 5, 2, "x", false},
      {"TABLE:10!AUTRE,,,,@XX", false, true, 2, 0, 2, "", false},
  };
  for (const auto& c : cases) {
    TTableau table(c.content);
    // Streaming the content names the failing case in the test output.
    EXPECT_EQ(table.GetBorder(), c.border) << c.content;
    EXPECT_EQ(table.GetCellBorders(), c.cellBorders) << c.content;
    EXPECT_EQ(table.GetCaptionAlignment(), c.alignment) << c.content;
    EXPECT_EQ(table.GetWidthPercent(), c.percent) << c.content;
    EXPECT_EQ(table.GetCaptionPosition(), c.position) << c.content;
    EXPECT_EQ(table.GetCaption(), c.caption) << c.content;
    EXPECT_EQ(table.GetHeaderRow(), c.header) << c.content;
  }
  // In the first case, the last option field, 255, gives the background.
  TColor color = 0;
  EXPECT_TRUE(TTableau(cases[0].content).GetBackground(color));
  EXPECT_EQ(color, 255);
  EXPECT_EQ(TTableau(cases[0].content).GetCaptionPositionName(), "BOTTOM");
}

// WriteSpec writes the header without the "TABLE" word, so it is added back before the code is
// parsed again. A second write must then give the same header.
TEST(TableModel, WriteSpecReadsBackTheSame) {
  const char* contents[] = {
      "TABLE:100,250!BORDER,LEFT,80,Titre=R\xE9sum\xE9@BOTTOM,1,255",
      "TABLE.c:5!,CENTER,1,@MIDDLE,",           // a width of 1 percent stays
      "TABLE:5!NOBORDER,RIGHT,,@TOP,",          // cell borders off stay off
      // Separators inside the class and the caption.
      "TABLE.a%44b%64c%33d%58e:5!BORDER,RIGHT,,Prix%44 taxes%58 5%64 ici%33=r%C3sum%37@TOP,1",
      "TABLE:5!BORDER,RIGHT,,100%37 <b>@TOP,",
  };
  for (const char* content : contents) {
    const TTableau first(content);
    const std::string header = first.WriteSpec();
    const TTableau again("TABLE" + header);
    EXPECT_EQ(again.WriteSpec(), header) << content;
    EXPECT_EQ(again.GetClass(), first.GetClass()) << content;
    EXPECT_EQ(again.GetCaption(), first.GetCaption()) << content;
    EXPECT_EQ(again.GetCaptionPosition(), first.GetCaptionPosition()) << content;
    EXPECT_EQ(again.GetWidthPercent(), first.GetWidthPercent()) << content;
    EXPECT_EQ(again.GetBorder(), first.GetBorder()) << content;
    EXPECT_EQ(again.GetCellBorders(), first.GetCellBorders()) << content;
    EXPECT_EQ(again.GetHeaderRow(), first.GetHeaderRow()) << content;
  }
  // A full header comes back unchanged, and an empty border field stays empty.
  EXPECT_EQ(TTableau(contents[0]).WriteSpec(), ":100,250!BORDER,LEFT,80,Titre=R\xE9sum\xE9@BOTTOM,1,255");
  EXPECT_EQ(TTableau(contents[1]).WriteSpec(), ".c:5!,CENTER,1,@MIDDLE,");
  const TTableau separators(contents[3]);
  // A percent sign followed by a decimal code is decoded: %44 gives a comma, %64 an at sign, %33
  // an exclamation mark and %58 a colon. "%C3" stays literal, and "%37" gives a percent sign.
  EXPECT_EQ(separators.GetClass(), "a,b@c!d:e");
  EXPECT_EQ(separators.GetCaption(), "Prix, taxes: 5@ ici!=r%C3sum%");
  EXPECT_TRUE(separators.GetHeaderRow());
  EXPECT_EQ(EscapeTableField("a,b@c!d:e%f<g>"), "a%44b%64c%33d%58e%37f%60g%62");
  // "%41" is left as it is, because only the escaped separators and brackets are decoded.
  EXPECT_EQ(UnescapeTableField("a%44b%64c%33d%58e%37f%60g%62%41"), "a,b@c!d:e%f<g>%41");
}

// A CSS colour of #FF0000 is expected as 0x0000FF, with red in the low byte. The same order makes
// 255 red and 16711680 blue in the painting tests below.
TEST(TableModel, AClassBackgroundIsNotWrittenIntoTheCode) {
  TTestContext ctx;
  ctx.Css["fond"] = {{"Background-Color", "#FF0000"}};
  TTableau table("TABLE.fond:100", &ctx);
  TColor color = 0;
  ASSERT_TRUE(table.GetBackground(color));
  EXPECT_EQ(color, 0x0000FF);
  // The written code holds the default options and no background field, since the colour comes
  // from the class.
  EXPECT_EQ(table.WriteSpec(), ".fond:100!BORDER,RIGHT,,@TOP,");
}

// The inner table is placed in outer column 1, which starts at 100. Left edges add 100 and take
// off 4: 100-4=96 and 50+100-4=146. Right edges add 100 only: 80+100=180.
TEST(TableModel, NestedColumnsAddTheEnclosingOnes) {
  TTableau outer("TABLE:100,300");
  TTableau inner("TABLE:50,80");
  inner.Parent = &outer;
  inner.ParentColumn = 1;
  EXPECT_EQ(inner.ColumnLeft(0), 100 - 4);
  EXPECT_EQ(inner.ColumnLeft(1), 50 + 100 - 4);
  EXPECT_EQ(inner.ColumnRight(1), 80 + 100);
  EXPECT_EQ(inner.ColumnRight(7), 100);  // out of range: the nesting alone
  // Once a page left margin is set, the first column's left edge is expected to be that margin,
  // 120, and not 96.
  inner.PageLeftMargin = 120;
  EXPECT_EQ(inner.ColumnLeft(0), 120);
}

TEST(TableModel, TheTopicAnswersItsTableQueries) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText(
      "<<TABLE.t:100,200!BORDER,LEFT,,Cap@TOP,1>>"
      "<<TR.haut:>><<TD>>a<</TD>><<TD.c:0,1@255>><<FNT(Arial,-,-,G:gras)>><</TD>><</TR>>"
      "<<TR>><<TD>>b<</TD>><<TD>><<TABLE:40>><<TR>><<TD>>x<</TD>><</TR>><</TABLE>><</TD>><</TR>>"
      "<</TABLE>>");
  // The nested table counts as the second table, and its Parent is the first.
  ASSERT_EQ(topic.GetTableCount(), 2);
  int rows = 0, columns = 0;
  ASSERT_TRUE(topic.GetTableSize(0, rows, columns));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(topic.GetTable(1)->Parent, topic.GetTable(0));
  // Column widths are 100 and 200-100=100. A table index out of range gives 0.
  EXPECT_EQ(topic.GetTableColumnWidth(0, 0), 100);
  EXPECT_EQ(topic.GetTableColumnWidth(0, 1), 100);
  EXPECT_EQ(topic.GetTableColumnWidth(9, 0), 0);
  EXPECT_EQ(topic.GetRowClass(0, 0), "haut");
  EXPECT_EQ(topic.GetRowClass(0, 1), "");
  EXPECT_EQ(topic.GetTableClass(0), "t");
  EXPECT_EQ(topic.GetCellMarkup(0, 0, 0), "a");
  // The markup of a cell with its own code begins with that code's header, written as "TD.c:255".
  EXPECT_EQ(topic.GetCellMarkup(0, 0, 1), "TD.c:255<<FNT(Arial,-,-,G:gras)>>");
  EXPECT_FALSE(topic.GetTableSize(5, rows, columns));
  // Row boxes from the positions layout leaves in the table.
  topic.GetTable(0)->RowPositions.SetText("10\r\n40\r\n70\r\n");
  topic.GetTable(0)->X = 20;
  int x = 0, width = 0, top = 0, height = 0;
  ASSERT_TRUE(topic.GetTableRowBox(0, 1, x, width, top, height));
  EXPECT_EQ(x, 25);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(top, 40);
  EXPECT_EQ(height, 30);
  // Row 2 has no next position, so it has no box.
  EXPECT_FALSE(topic.GetTableRowBox(0, 2, x, width, top, height));
  // Cells take their class from the row, the table, or the header row.
  std::vector<std::string> classes;
  // Five items of kind 124 are expected, one for each cell of the two rows and of the nested
  // table.
  for (int i = 0; i < topic.GetItemCount(); ++i)
    if (topic.GetItem(i)->Kind == 124) classes.push_back(topic.GetItem(i)->Class);
  EXPECT_EQ(classes, (std::vector<std::string>{"haut", "c", "haut", "haut", "haut"}));
}

TEST(TableModel, CellsArePaintedWithTheirRowColours) {
  // The table background is 16711680, shown as blue, and the first row's first cell colour is 255,
  // shown as red.
  TTableau table("TABLE:10,20!BORDER,LEFT,,@TOP,,16711680");  // blue background
  table.RowPositions.SetText("0\r\n10\r\n20\r\n");
  // The first line gives the colours of row 0, one per cell. An empty entry, or a row with no
  // entry, falls back to the table background.
  table.RowColors.SetText("255,\r\n\r\n");  // red, then the background
  QImage image(30, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  table.PaintCellBackgrounds(painter, 0, 0);
  painter.end();
  EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(15, 5), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(15, 15), QColor(0, 0, 255));
  // The pixel at (25,25) lies beyond the last edge, 20, and beyond the last row top, 20, so it
  // stays white.
  EXPECT_EQ(image.pixelColor(25, 25), QColor(255, 255, 255));
}

TEST(TableModel, TheGridIsDrawnInBlackOverGrey) {
  TTableau table("TABLE:10,20");
  table.RowPositions.SetText("0\r\n10\r\n20\r\n");
  // Width and Height bound the outer frame. The row line at 10 and the column edge at 10 are the
  // inner lines.
  table.Width = 20;
  table.Height = 20;
  QImage image(30, 30, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  table.PaintGrid(painter, QRect(0, 0, 30, 30));
  painter.end();
  EXPECT_EQ(image.pixelColor(5, 0), QColor(0, 0, 0));          // outer top edge
  EXPECT_EQ(image.pixelColor(5, 10), QColor(0, 0, 0));         // inner row line
  EXPECT_EQ(image.pixelColor(10, 5), QColor(0, 0, 0));         // inner column line
  EXPECT_EQ(image.pixelColor(5, 11), QColor(0xC0, 0xC0, 0xC0));  // its shadow
}

TEST(TableModel, PdfCellOperatorsSplitAtThePageBottom) {
  TTestContext ctx;
  TTableau table("TABLE:100,200!BORDER,LEFT,,@TOP,,255");  // a red background
  table.RowPositions.SetText("0\r\n20\r\n40\r\n60\r\n");
  std::string fitting, breaking;
  // Page values are {0, 45, 800}, and PDF y is measured from the bottom: row 0, which runs from 0
  // to 20, becomes y = 800-20 = 780 with height 20.
  EXPECT_EQ(table.BuildPdfCellOperators(ctx, {0, 45, 800}, 0, fitting, breaking), 1);
  EXPECT_EQ(fitting,
            "q 1 w 1 0 0 rg 1 0 0 RG 0 780 100 20 re B\r"
            "1 0 0 rg 1 0 0 RG 100 780 100 20 re B\rQ ");
  // The row that passes the bottom and those after it are drawn down to it.
  EXPECT_EQ(breaking,
            "q 1 w 1 0 0 rg 1 0 0 RG 0 755 100 25 re B\r"
            "1 0 0 rg 1 0 0 RG 100 755 100 25 re B\r"
            "1 0 0 rg 1 0 0 RG 0 755 100 5 re B\r"
            "1 0 0 rg 1 0 0 RG 100 755 100 5 re B\rQ ");
  // Starting at row 3, past the last position, gives -1 and only the empty save and restore pair.
  EXPECT_EQ(table.BuildPdfCellOperators(ctx, {0, 45, 800}, 3, fitting, breaking), -1);
  EXPECT_EQ(fitting, "q 1 w Q ");
}

TEST(TableModel, PdfCellsTakeTheirClassBorderAndColours) {
  TTestContext ctx;
  // The table class sets a 2 pt line width. The row class "vert" then gives the first cell a width
  // of 3 and a green fill, "0 1 0 rg".
  ctx.Css["grille"] = {{"Border-Top-width", "2px"}, {"Border-Color", "#000000"}};
  ctx.Css["vert"] = {{"Background-Color", "#00FF00"}, {"Border-Top-width", "3px"}};
  TTableau table("TABLE.grille:50,100");
  table.RowPositions.SetText("0\r\n10\r\n");
  table.RowClasses.SetText("vert,\r\n");
  // The second cell's own colour, #808080, comes out as the grey fill ".5 g", drawn with the table
  // class's width of 2.
  table.RowColors.SetText(",#808080\r\n");
  std::string fitting, breaking;
  EXPECT_EQ(table.BuildPdfCellOperators(ctx, {0, 500, 600}, 0, fitting, breaking), -1);
  EXPECT_EQ(fitting,
            "q 2 w  q 3 w 0 1 0 rg 0 G 0 590 50 10 re B\r Q "
            " q 2 w .5 g 0 G 50 590 50 10 re B\r Q Q ");
}
