#pragma once
// One table of a parsed topic: decoded from the content of its table-start
// code ("TABLE" ... up to ">>"), given its row positions by layout, drawn by
// painting and by the PDF output, and written back as its own markup.
//
// Table-start content: "TABLE", optionally "." and a class, ":", the right
// edges of the columns separated by ",", optionally "!" and the options
// separated by ",": the border word, the caption alignment, the width percent,
// the caption (title "=" summary) followed by "@" and the caption position,
// the header-row flag and the background colour. The class and the caption
// are written with "%" escapes for the characters that separate the fields,
// so that any caption reads back as it was.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

class QPainter;
class QRect;
class TTopicContext;

class TTableau {
 public:
  static constexpr int MaxColumns = 256;

  TTableau() = default;
  // Decodes a table-start content; `context` gives the class's background
  // colour when the content sets none (nullptr: no style sheet).
  explicit TTableau(std::string_view content, TTopicContext* context = nullptr);

  bool IsColumn(int column) const { return column >= 0 && column < columnCount_; }
  int GetColumnEdge(int column) const { return IsColumn(column) ? edges_[column] : 0; }
  void SetColumnEdge(int column, int value);
  // Left and right side of a column from the table's left side, the columns
  // of the enclosing tables included; the left side is never below
  // PageLeftMargin.
  int ColumnLeft(int column) const;
  int ColumnRight(int column) const;
  int TableRight() const { return ColumnRight(columnCount_ - 1); }
  int GetColumnCount() const { return columnCount_; }
  int GetColumnWidth(int column) const;

  bool GetBackground(TColor& color) const;
  int GetCaptionAlignment() const { return captionAlignment_; }
  int GetCaptionPosition() const { return captionPosition_; }
  bool GetBorder() const { return border_; }
  bool GetCellBorders() const { return cellBorders_; }
  int GetWidthPercent() const { return widthPercent_; }
  bool GetHeaderRow() const { return headerRow_; }
  const std::string& GetCaption() const { return caption_; }
  const std::string& GetClass() const { return class_; }
  std::string GetCaptionAlignmentName() const;
  std::string GetCaptionPositionName() const;

  // The table's own markup, what follows "<<TABLE" in its code.
  std::string WriteSpec() const;

  // Fills each cell with its row colour, else the table background.
  void PaintCellBackgrounds(QPainter& canvas, int x, int y) const;
  // The design grid, in grey one pixel down and right, then in black;
  // nothing when the table lies wholly above `visible`.
  void PaintGrid(QPainter& canvas, const QRect& visible) const;

  // What the PDF page writer gives to lay the cells of one page.
  struct TPdfPage {
    int Offset = 0;  // row positions above it lie on earlier pages
    int Bottom = 0;  // the lowest y a row may reach on this page
    int Height = 0;  // the page height, for the PDF's upward y
  };
  // The cell operators from `startRow` on: the cells that fit on the page go
  // to `fitting`, those of the row that breaks the page to `breaking`.
  // Returns the row at which the page breaks, or -1.
  int BuildPdfCellOperators(TTopicContext& context, const TPdfPage& page, int startRow, std::string& fitting,
                            std::string& breaking);

  // Filled by the parser and by layout.
  TStringList RowPositions;  // top of each row (as text); one more entry closes the last row
  TStringList RowColors;     // per row, the cells' colours separated by ","
  TStringList RowClasses;    // per row, the cells' classes separated by ","
  int RowCount = 0;
  int Index = -1;
  TTableau* Parent = nullptr;
  int ParentRow = -1, PageBreakRow = -1, ParentColumn = -1;
  int Width = 0, Height = 0, X = 0, Y = 0;
  int PageLeftMargin = 0;

 private:
  std::array<int, MaxColumns + 1> edges_{};
  int columnCount_ = 0;
  std::string class_;
  int captionAlignment_ = 0;  // 0 RIGHT, 1 LEFT, 2 CENTER
  int captionPosition_ = 0;   // 0 TOP, 1 BOTTOM, 2 MIDDLE
  bool border_ = true;
  bool headerRow_ = false;
  bool hasBackground_ = false;
  bool colorWritten_ = false;  // the colour came from the code, not from the class
  bool cellBorders_ = true;
  int widthPercent_ = 0;
  std::string caption_;
  TColor background_ = 0;
};

// The escapes of the class and the caption inside a table-start code.
std::string EscapeTableField(std::string_view text);
std::string UnescapeTableField(std::string_view text);
