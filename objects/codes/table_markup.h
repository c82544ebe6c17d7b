#pragma once
// The table that the table form edits, widget-free: its cells (text, own
// colour, class), its column widths and options; the editing commands of the
// form; the import of a delimited text file; the markup written on OK and the
// reading of an existing table's markup.
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/graphics.h"

struct TTableCell {
  std::string Text;
  std::string Color;  // decimal colour value; empty: the page's colour
  std::string Class;
};

class TTableGrid {
 public:
  // The written column edges are a list of 101 entries: a wider table could
  // not be read back.
  static constexpr int MaxColumns = 101;
  static constexpr int MaxRows = 999;
  // Insertion stops here; a wider table is made by the column count.
  static constexpr int MaxInsertedColumns = 32;
  static constexpr int DefaultWidth = 150;

  TTableGrid() { Resize(2, 2); }

  int ColumnCount() const { return static_cast<int>(Widths.size()); }
  int RowCount() const { return static_cast<int>(Cells.size()); }
  // Clamped to 1..MaxColumns and 1..MaxRows; new columns take the default
  // width, new cells are empty.
  void Resize(int columns, int rows);
  TTableCell& Cell(int row, int column) { return Cells[row][column]; }
  const TTableCell& Cell(int row, int column) const { return Cells[row][column]; }

  // The editing commands; each answers false when refused (nothing changed).
  bool InsertRow(int row);
  bool InsertColumn(int column);
  // With `merge`, the deleted texts join the next row (column), or the
  // previous one for the last; `selection` then gives where the caret goes.
  bool DeleteRow(int row, bool merge, int& selection);
  bool DeleteColumn(int column, bool merge, int& selection);
  // Every column right of `column` takes its width.
  void SameWidthFrom(int column);
  // The cell's text wrapped in a default special text when it holds none.
  std::string StyledCellText(int row, int column) const;
  enum class TCopyScope { Grid, Row, Column };
  // Copies the special-text style of a cell; false when it holds none.
  bool CopyStyle(int row, int column, TCopyScope scope);
  // Copies the cell's colour right along its row, or down its column.
  void CopyColor(int row, int column, bool alongRow);

  // Fills the grid from the lines of a delimited file: texts cleared first,
  // colours and classes kept. Returns an empty text, or the French message
  // of a refusal (nothing then changed).
  std::string ImportDelimited(const std::vector<std::string>& lines, char separator);

  std::vector<int> Widths;
  std::vector<std::vector<TTableCell>> Cells;  // [row][column]

  std::string TableClass;
  std::string Title;
  std::string Summary;
  bool Border = false;
  bool HeaderRow = false;
  bool WidthFlag = false;
  int WidthPercent = 0;
  int HAlign = -1;  // 0 right, 1 left, 2 centre; -1 none chosen (left)
  int VAlign = -1;  // 0 top, 1 bottom, 2 middle; -1 none chosen (top)
  bool PageColor = true;  // no colour of the table's own
  TColor Color = 0;
};

// The separator of the separator box's text: its first character, "TAB"
// for the tab character.
char ImportSeparator(std::string_view text);

// The whole table markup into `markup`. Returns an empty text, or the French
// message of what stops it (a title or summary that would cut the code).
std::string BuildTableMarkup(const TTableGrid& grid, std::string& markup);

// Reads the first table of the markup into `grid` on a scratch topic with
// component scripts off. False, the grid left on its defaults, when the
// markup holds no table.
bool ReadTableMarkup(std::string_view markup, TTableGrid& grid);
