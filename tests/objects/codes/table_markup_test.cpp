// The table form's grid: markup written and read back, the editing commands
// and the import of delimited files.
#include <gtest/gtest.h>

#include "objects/codes/table_markup.h"

namespace {

// Builds the markup, fails the test if the builder returns a message, and returns the text.
std::string Markup(const TTableGrid& grid) {
  std::string out;
  EXPECT_EQ(BuildTableMarkup(grid, out), "");
  return out;
}

// Lists the cell texts row by row, left to right, so two grids of the same shape can be compared
// in one check.
std::vector<std::string> Texts(const TTableGrid& grid) {
  std::vector<std::string> out;
  for (const auto& row : grid.Cells)
    for (const auto& cell : row) out.push_back(cell.Text);
  return out;
}

// The default grid has two columns and two rows. Widths are written as running right edges: 150
// and 300 for two columns of 150 each. Each cell is labelled "column,row".
TEST(TableMarkup, TheNewTableIsThreeLines) {
  EXPECT_EQ(Markup(TTableGrid()),
            "<<TABLE:150,300!,Left,,=@Top,>>\r\n"
            "<<TR.:>><<TD: 0,0>> <</TD>><<TD: 1,0>> <</TD>><</TR>>\r\n"
            "<<TR.:>><<TD: 0,1>> <</TD>><<TD: 1,1>> <</TD>><</TR>>\r\n"
            "<</TABLE>>");
}

TEST(TableMarkup, RowsCarryASharedClassAndCellsTheirOwn) {
  TTableGrid grid;
  // Resize takes columns and then rows, while Cell takes row and then column: this is 3 columns by
  // 2 rows.
  grid.Resize(3, 2);
  grid.Widths = {100, 50, 80};
  // Row 0's cells all share "haut", so the class is written once on its TR and none of those cells
  // carries it. Row 1 is mixed, so its TR has no class and "milieu" stays on its cell.
  for (int c = 0; c < 3; ++c) grid.Cell(0, c).Class = "haut";
  grid.Cell(1, 1).Class = "milieu";
  grid.Cell(1, 2).Color = "255";
  // This empty font code does not survive: the expected cell text is "ab".
  grid.Cell(1, 0).Text = "a<<FNT(-,-,-,-:)>>b";
  grid.TableClass = "tab";
  grid.Border = true;
  grid.HAlign = 2;
  grid.VAlign = 1;
  grid.WidthFlag = true;
  grid.WidthPercent = 80;
  grid.Title = "Titre";
  grid.Summary = "R\xE9sum\xE9";
  grid.HeaderRow = true;
  grid.PageColor = false;
  grid.Color = 0xFF00;
  // The widths 100, 50 and 80 become the edges 100, 150 (100+50) and 230 (150+80). HAlign 2 is
  // written "Center", VAlign 1 "Bottom", the 80 percent follows the alignment, and the colour
  // 0xFF00 appears in decimal as 65280.
  EXPECT_EQ(Markup(grid),
            "<<TABLE.tab:100,150,230!BORDER,Center,80,Titre=R\xE9sum\xE9@Bottom,1,65280>>\r\n"
            "<<TR.haut:>><<TD: 0,0>> <</TD>><<TD: 1,0>> <</TD>><<TD: 2,0>> <</TD>><</TR>>\r\n"
            "<<TR:>><<TD: 0,1>>ab <</TD>><<TD.milieu: 1,1>> <</TD>><<TD: 2,1@255>> <</TD>><</TR>>\r\n"
            "<</TABLE>>");
  // With a single cell, its class is shared by the whole row, so it goes on the TR.
  TTableGrid one;
  one.Resize(1, 1);
  one.Cell(0, 0).Class = "seul";
  EXPECT_EQ(Markup(one), "<<TABLE:150!,Left,,=@Top,>>\r\n<<TR.seul:>><<TD: 0,0>> <</TD>><</TR>>\r\n<</TABLE>>");
}

TEST(TableMarkup, WhatIsWrittenReadsBackTheSame) {
  TTableGrid grid;
  grid.Resize(3, 3);
  grid.Widths = {120, 60, 200};
  grid.Cell(0, 0).Text = "Nom";
  grid.Cell(0, 1).Text = "<<B>>Gras<</B>>";
  grid.Cell(1, 2).Text = "Caf\xE9";
  // A special text code inside a cell must come back verbatim after a write and a read.
  grid.Cell(2, 1).Text = "<<SCR(56,x,Arial,10,256,16,258,192,192,192,2,16,9,) >>";
  for (int c = 0; c < 3; ++c) grid.Cell(0, c).Class = "entete";
  grid.Cell(1, 0).Class = "gauche";
  grid.Cell(1, 1).Color = "16711680";
  grid.Cell(2, 2).Color = "255";
  grid.TableClass = "liste";
  grid.Title = "T";
  grid.Summary = "S";
  grid.Border = true;
  grid.HAlign = 0;
  grid.VAlign = 2;
  grid.WidthFlag = true;
  grid.WidthPercent = 50;
  grid.HeaderRow = true;
  grid.PageColor = false;
  grid.Color = 0x00C0FF;
  const std::string markup = Markup(grid);
  TTableGrid back;
  ASSERT_TRUE(ReadTableMarkup(markup, back));
  EXPECT_EQ(back.Widths, grid.Widths);
  EXPECT_EQ(Texts(back), Texts(grid));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
      EXPECT_EQ(back.Cell(r, c).Class, grid.Cell(r, c).Class);
      EXPECT_EQ(back.Cell(r, c).Color, grid.Cell(r, c).Color);
    }
  EXPECT_EQ(back.TableClass, "liste");
  EXPECT_EQ(back.Title, "T");
  EXPECT_EQ(back.Summary, "S");
  EXPECT_TRUE(back.Border);
  EXPECT_EQ(back.HAlign, 0);
  EXPECT_EQ(back.VAlign, 2);
  EXPECT_TRUE(back.WidthFlag);
  EXPECT_EQ(back.WidthPercent, 50);
  EXPECT_TRUE(back.HeaderRow);
  EXPECT_FALSE(back.PageColor);
  EXPECT_EQ(back.Color, 0x00C0FFu);
  // A second write of what was read gives the same markup, so nothing drifts across round trips.
  EXPECT_EQ(Markup(back), markup);
  // The defaults too.
  TTableGrid plain;
  ASSERT_TRUE(ReadTableMarkup(Markup(TTableGrid()), plain));
  EXPECT_EQ(Markup(plain), Markup(TTableGrid()));
  EXPECT_FALSE(plain.Border);
  EXPECT_TRUE(plain.PageColor);
  EXPECT_FALSE(plain.WidthFlag);
}

// Text without a table makes the read return false and also resets the grid: the 5 by 5 grid comes
// back as the default table.
TEST(TableMarkup, MarkupWithoutATableGivesTheDefaults) {
  TTableGrid grid;
  grid.Resize(5, 5);
  EXPECT_FALSE(ReadTableMarkup("Un texte <<B>>sans<</B>> tableau", grid));
  EXPECT_EQ(Markup(grid), Markup(TTableGrid()));
  EXPECT_FALSE(ReadTableMarkup("", grid));
}

TEST(TableMarkup, TitlesThatWouldCutTheCodeAreRefused) {
  // Each of these would cut the table header, where "=", "@" and "," separate the title, summary
  // and alignment, and ">>" ends the code. They are refused, and the output is emptied.
  for (const char* bad : {"a=b", "a@b", "a,b", "a>>b"}) {
    SCOPED_TRACE(bad);
    TTableGrid grid;
    grid.Title = bad;
    std::string out = "old";
    EXPECT_FALSE(BuildTableMarkup(grid, out).empty());
    EXPECT_EQ(out, "");
    // The title is cleared so that the second check tests the summary alone.
    grid.Title.clear();
    grid.Summary = bad;
    EXPECT_FALSE(BuildTableMarkup(grid, out).empty());
  }
}

TEST(TableGrid, InsertingAndDeletingMovesTextsColoursAndClasses) {
  auto make = [] {
    TTableGrid g;
    g.Resize(2, 2);
    int n = 0;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) {
        ++n;
        // The cell's fields are Text, Color and Class, in that order, numbered 1 to 4 row by row:
        // (0,0)=1, (0,1)=2, (1,0)=3 and (1,1)=4.
        g.Cell(r, c) = {"t" + std::to_string(n), std::to_string(n), "k" + std::to_string(n)};
      }
    return g;
  };
  TTableGrid g = make();
  // The new top row is empty, and everything moves down one: the old (0,1) with "t2", "2" and "k2"
  // is now (1,1).
  ASSERT_TRUE(g.InsertRow(0));
  EXPECT_EQ(g.RowCount(), 3);
  EXPECT_EQ(g.Cell(0, 0).Text, "");
  EXPECT_EQ(g.Cell(0, 0).Class, "");
  EXPECT_EQ(g.Cell(1, 1).Text, "t2");
  EXPECT_EQ(g.Cell(1, 1).Color, "2");
  EXPECT_EQ(g.Cell(1, 1).Class, "k2");
  // Inserting at column 1 pushes "k4", now at (2,1), to (2,2), and leaves the new column empty.
  ASSERT_TRUE(g.InsertColumn(1));
  EXPECT_EQ(g.ColumnCount(), 3);
  EXPECT_EQ(g.Cell(2, 2).Class, "k4");
  EXPECT_EQ(g.Cell(2, 1).Class, "");
  int selection = 0;
  // Deleting the inserted column and row without merging gives back the original 2 by 2 grid.
  ASSERT_TRUE(g.DeleteColumn(1, false, selection));
  ASSERT_TRUE(g.DeleteRow(0, false, selection));
  const TTableGrid original = make();
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(g.Cell(r, c).Text, original.Cell(r, c).Text);
      EXPECT_EQ(g.Cell(r, c).Class, original.Cell(r, c).Class);
      EXPECT_EQ(g.Cell(r, c).Color, original.Cell(r, c).Color);
    }
}

TEST(TableGrid, DeletingWithMergeKeepsTheTexts) {
  TTableGrid g;
  // 2 columns by 3 rows, with texts a0 and a1 in row 0 through c0 and c1 in row 2.
  g.Resize(2, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) g.Cell(r, c).Text = std::string(1, static_cast<char>('a' + r)) + std::to_string(c);
  int selection = -1;
  ASSERT_TRUE(g.DeleteRow(2, true, selection));  // the last row joins the one above
  // The selection moves to the row that took the texts.
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(g.Cell(1, 0).Text, "b0\r\nc0");
  ASSERT_TRUE(g.DeleteRow(0, true, selection));  // a row joins the next one, first
  EXPECT_EQ(selection, 0);
  EXPECT_EQ(g.Cell(0, 1).Text, "a1\r\nb1\r\nc1");
  EXPECT_FALSE(g.DeleteRow(0, true, selection)) << "the last row stays";
  // Deleting with a merge appends column 1's text to column 0's with a CRLF between them:
  // "a0\r\nb0\r\nc0" plus "a1\r\nb1\r\nc1".
  ASSERT_TRUE(g.DeleteColumn(1, true, selection));
  EXPECT_EQ(selection, 0);
  EXPECT_EQ(g.Cell(0, 0).Text, "a0\r\nb0\r\nc0\r\na1\r\nb1\r\nc1");
  EXPECT_FALSE(g.DeleteColumn(0, false, selection)) << "the last column stays";
  EXPECT_EQ(g.ColumnCount(), 1);
}

TEST(TableGrid, InsertionStopsAt32Columns) {
  TTableGrid g;
  // At 32 columns, InsertColumn refuses and the count stays.
  g.Resize(32, 1);
  EXPECT_FALSE(g.InsertColumn(0));
  EXPECT_EQ(g.ColumnCount(), 32);
  // Oversized sizes are clamped to the grid's limits rather than refused.
  g.Resize(500, 2000);
  EXPECT_EQ(g.ColumnCount(), TTableGrid::MaxColumns);
  EXPECT_EQ(g.RowCount(), TTableGrid::MaxRows);
}

TEST(TableGrid, StylesAndColoursAreCopied) {
  TTableGrid g;
  g.Resize(3, 3);
  g.Widths[0] = 104;
  g.Cell(0, 0).Text = "Nom";
  g.Cell(0, 1).Text = "Prix";
  g.Cell(1, 0).Text = "<<SCR(50,Vieux,Arial,8,0,1,0,255,255,255,0,16,9,)>>";
  // Fails while the source cell holds no special text code.
  EXPECT_FALSE(g.CopyStyle(0, 0, TTableGrid::TCopyScope::Row)) << "no special text yet";
  // A plain text comes back wrapped in a styled special text code; a cell that already holds a
  // code is returned unchanged.
  const std::string styled = g.StyledCellText(0, 0);
  EXPECT_EQ(styled, "<<SCR(100,Nom,Arial,10,256,16,258,192,192,192,2,16,9,) >>");
  EXPECT_EQ(g.StyledCellText(1, 0), g.Cell(1, 0).Text);
  g.Cell(0, 0).Text = styled;
  // Row scope restyles the other cells of row 0 and keeps their text; row 1 is untouched.
  ASSERT_TRUE(g.CopyStyle(0, 0, TTableGrid::TCopyScope::Row));
  EXPECT_EQ(g.Cell(0, 1).Text, "<<SCR(100,Prix,Arial,10,256,16,258,192,192,192,2,16,9,) >>");
  EXPECT_EQ(g.Cell(1, 0).Text, "<<SCR(50,Vieux,Arial,8,0,1,0,255,255,255,0,16,9,)>>");
  // Column scope gives column 0 the style and keeps each cell's text, so the empty (2,0) gets a
  // code with an empty text. Cells outside the column stay as they are.
  ASSERT_TRUE(g.CopyStyle(0, 0, TTableGrid::TCopyScope::Column));
  EXPECT_EQ(g.Cell(1, 0).Text, "<<SCR(100,Vieux,Arial,10,256,16,258,192,192,192,2,16,9,) >>");
  EXPECT_EQ(g.Cell(2, 0).Text, "<<SCR(100,,Arial,10,256,16,258,192,192,192,2,16,9,) >>");
  EXPECT_EQ(g.Cell(1, 1).Text, "");
  // Grid scope reaches every cell, and the source cell stays as it was.
  ASSERT_TRUE(g.CopyStyle(0, 0, TTableGrid::TCopyScope::Grid));
  EXPECT_EQ(g.Cell(2, 2).Text, "<<SCR(100,,Arial,10,256,16,258,192,192,192,2,16,9,) >>");
  EXPECT_EQ(g.Cell(0, 0).Text, styled);
  g.Cell(1, 1).Color = "255";
  // One call for the row and one for the column: afterwards the cells after (1,1) in its row and
  // in its column have its colour, and the cells before it do not.
  g.CopyColor(1, 1, true);
  g.CopyColor(1, 1, false);
  EXPECT_EQ(g.Cell(1, 2).Color, "255");
  EXPECT_EQ(g.Cell(2, 1).Color, "255");
  EXPECT_EQ(g.Cell(1, 0).Color, "");
  EXPECT_EQ(g.Cell(0, 1).Color, "");
}

TEST(TableGrid, DelimitedFilesAreImported) {
  EXPECT_EQ(ImportSeparator(";"), ';');
  EXPECT_EQ(ImportSeparator(":"), ':');
  EXPECT_EQ(ImportSeparator(","), ',');
  // The word "TAB" stands for the tab character.
  EXPECT_EQ(ImportSeparator("TAB"), '\t');
  TTableGrid g;
  g.Cell(0, 0) = {"ancien", "255", "k"};
  // The empty line still makes a row of its own, giving four rows; the longest line, with four
  // fields, sets the column count.
  ASSERT_EQ(g.ImportDelimited({"a;b", "c;;e;f", "", "g"}, ';'), "");
  EXPECT_EQ(g.ColumnCount(), 4) << "a longer line widens the table";
  EXPECT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.Cell(0, 0).Text, "a");
  EXPECT_EQ(g.Cell(0, 0).Color, "255") << "colours and classes stay";
  EXPECT_EQ(g.Cell(0, 0).Class, "k");
  EXPECT_EQ(g.Cell(1, 1).Text, "") << "an empty field keeps its column";
  EXPECT_EQ(g.Cell(1, 2).Text, "e");
  EXPECT_EQ(g.Cell(1, 3).Text, "f");
  EXPECT_EQ(g.Cell(3, 0).Text, "g");
  EXPECT_EQ(g.Cell(0, 3).Text, "");
  // Beyond 101 columns: refused in French, the grid unchanged.
  const std::string wide(101, '\t');  // 102 fields
  const std::string message = g.ImportDelimited({"x", wide}, '\t');
  // The refusal names the limit of 101.
  EXPECT_NE(message.find("101"), std::string::npos) << message;
  EXPECT_EQ(g.Cell(0, 0).Text, "a");
  // 100 tabs and "z" make exactly 101 fields, the most accepted, with "z" in column index 100.
  const std::string widest(100, '\t');
  ASSERT_EQ(g.ImportDelimited({widest + "z"}, '\t'), "");
  EXPECT_EQ(g.ColumnCount(), 101);
  EXPECT_EQ(g.Cell(0, 100).Text, "z");
  std::string markup;
  // A table of 101 columns also survives a write and a read.
  ASSERT_EQ(BuildTableMarkup(g, markup), "");
  TTableGrid back;
  ASSERT_TRUE(ReadTableMarkup(markup, back));
  EXPECT_EQ(back.ColumnCount(), 101);
  EXPECT_EQ(back.Cell(0, 100).Text, "z");
  // Nothing to read: nothing changes.
  EXPECT_EQ(g.ImportDelimited({}, ';'), "");
  EXPECT_EQ(g.ColumnCount(), 101);
}

}  // namespace
