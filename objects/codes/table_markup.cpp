/*
 * Holds the table that the table form edits as a plain grid of cells and column widths, along with
 * the row and column commands that change it. ImportDelimited fills the grid from the lines of a
 * separated text file. BuildTableMarkup turns the grid into "<<TABLE...>>" markup. ReadTableMarkup
 * goes the other way: it takes the layout, options, classes and colours from a scratch
 * TImageTopic, and each cell's text from its own scan of the raw markup. The writer puts a blank
 * before each "<</TD>>" and classes on rows, and the reader relies on both, so the two must change
 * together.
 */
#include "objects/codes/table_markup.h"

#include <algorithm>

#include "platform/vcl/sysutils.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/table_model.h"
#include "topic/markup/topic_items.h"

namespace {

// The order follows the HAlign and VAlign indexes of TTableGrid: 0 right, 1 left, 2 centre; and 0
// top, 1 bottom, 2 middle.
const char* const kHAligns[] = {"Right", "Left", "Center"};
const char* const kVAligns[] = {"Top", "Bottom", "Middle"};

std::string RemoveAll(std::string text, std::string_view what) {
  // The search resumes at the same position after each erase, so a match formed by joining the two
  // sides of an erased one is removed too.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

// The cell text between the first and second commas of a special text code.
std::string BetweenFirstCommas(const std::string& text) {
  // In a special text code the first field is the width and the second is the text. With no comma
  // the result is empty; with only one comma it is everything after it.
  const std::size_t first = text.find(',');
  if (first == std::string::npos) return {};
  const std::size_t second = text.find(',', first + 1);
  return text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// Whether a code's content is `name` followed by what may follow a name.
bool IsCode(std::string_view content, std::string_view name) {
  // The content is upper-cased before the compare, so "td.x:" matches "TD". "TDX" does not match,
  // and neither does "/TD" match "TD".
  if (content.size() < name.size() || UpperCase(content.substr(0, name.size())) != name) return false;
  if (content.size() == name.size()) return true;
  const char next = content[name.size()];
  return next == '.' || next == ':' || next == '!' || next == '@' || next == ' ';
}

struct TRawCell {
  int Row = 0;
  int Column = 0;
  std::string Text;
};

// The cells of the first table of the markup, by their order in it, with
// their texts exactly as written (a table nested in a cell stays in its text);
// the one blank that the writer puts before each cell's closer is dropped.
std::vector<TRawCell> RawCells(std::string_view markup) {
  std::vector<TRawCell> cells;
  // `depth` counts nested TABLE codes, and only codes at depth 1 move the row and column. Cells
  // seen before the first TR have row -1 and are skipped.
  int depth = 0, row = -1, column = -1;
  std::size_t textStart = std::string_view::npos;
  for (std::size_t at = markup.find("<<"); at != std::string_view::npos; at = markup.find("<<", at)) {
    const std::size_t end = markup.find(">>", at + 2);
    if (end == std::string_view::npos) break;
    const std::string_view content = markup.substr(at + 2, end - at - 2);
    const std::size_t next = end + 2;
    if (IsCode(content, "TABLE")) {
      ++depth;
    } else if (IsCode(content, "/TABLE")) {
      // The scan stops at the close of the first table once it has a row. A "/TABLE" seen before
      // any row does not stop it.
      if (--depth <= 0 && row >= 0) break;
    } else if (depth == 1 && IsCode(content, "TR")) {
      ++row;
      column = -1;
    } else if (depth == 1 && IsCode(content, "TD")) {
      ++column;
      textStart = next;
    } else if (depth == 1 && IsCode(content, "/TD") && textStart != std::string_view::npos && row >= 0) {
      std::string text(markup.substr(textStart, at - textStart));
      // Removes the blank that BuildTableMarkup writes before "<</TD>>".
      if (text.ends_with(' ')) text.pop_back();
      cells.push_back({row, column, std::move(text)});
      textStart = std::string_view::npos;
    }
    at = next;
  }
  return cells;
}

}  // namespace

void TTableGrid::Resize(int columns, int rows) {
  // Out-of-range counts are clamped: Resize(0, 5000) gives 1 column and 999 rows. Cells that
  // remain keep their text.
  columns = std::clamp(columns, 1, MaxColumns);
  rows = std::clamp(rows, 1, MaxRows);
  Widths.resize(static_cast<std::size_t>(columns), DefaultWidth);
  Cells.resize(static_cast<std::size_t>(rows));
  for (auto& row : Cells) row.resize(static_cast<std::size_t>(columns));
}

bool TTableGrid::InsertRow(int row) {
  // A row equal to RowCount appends. The call is refused once MaxRows rows exist.
  if (RowCount() >= MaxRows || row < 0 || row > RowCount()) return false;
  Cells.insert(Cells.begin() + row, std::vector<TTableCell>(static_cast<std::size_t>(ColumnCount())));
  return true;
}

bool TTableGrid::InsertColumn(int column) {
  // Insertion stops at MaxInsertedColumns (32), while Resize allows up to 101 columns, so a grid
  // wider than 32 columns refuses every insertion.
  if (ColumnCount() >= MaxInsertedColumns || column < 0 || column > ColumnCount()) return false;
  Widths.insert(Widths.begin() + column, DefaultWidth);
  for (auto& row : Cells) row.insert(row.begin() + column, TTableCell{});
  return true;
}

bool TTableGrid::DeleteRow(int row, bool merge, int& selection) {
  // `selection` is set even when the call is refused.
  selection = row;
  if (RowCount() <= 1 || row < 0 || row >= RowCount()) return false;
  if (merge) {
    const bool last = row == RowCount() - 1;
    // The last row joins the one above it, its text after a CRLF. Any other row goes in front of
    // the row below it. With rows 0..2, deleting row 1 makes row 2 read "gone\r\nold"; that row
    // becomes index 1, which is also the selection.
    const int target = last ? row - 1 : row + 1;
    for (int c = 0; c < ColumnCount(); ++c) {
      std::string& into = Cells[target][c].Text;
      const std::string& gone = Cells[row][c].Text;
      into = last ? into + "\r\n" + gone : gone + "\r\n" + into;
    }
    if (last) selection = row - 1;
  }
  Cells.erase(Cells.begin() + row);
  selection = std::min(selection, RowCount() - 1);
  return true;
}

bool TTableGrid::DeleteColumn(int column, bool merge, int& selection) {
  // `selection` is set even when the call is refused.
  selection = column;
  if (ColumnCount() <= 1 || column < 0 || column >= ColumnCount()) return false;
  const bool last = column == ColumnCount() - 1;
  if (merge) {
    const int target = last ? column - 1 : column + 1;
    for (auto& row : Cells) {
      std::string& into = row[target].Text;
      const std::string& gone = row[column].Text;
      into = last ? into + "\r\n" + gone : gone + "\r\n" + into;
    }
    // With a merge, the selection moves one column to the left unless column 0 was deleted.
    // Without a merge it stays, clamped to the new last column.
    if (column > 0) selection = column - 1;
  }
  Widths.erase(Widths.begin() + column);
  for (auto& row : Cells) row.erase(row.begin() + column);
  selection = std::min(selection, ColumnCount() - 1);
  return true;
}

void TTableGrid::SameWidthFrom(int column) {
  if (column < 0 || column >= ColumnCount()) return;
  for (int c = column + 1; c < ColumnCount(); ++c) Widths[c] = Widths[column];
}

std::string TTableGrid::StyledCellText(int row, int column) const {
  const std::string& text = Cells[row][column].Text;
  // A text that already holds a special text code is returned unchanged. Otherwise it is wrapped
  // with the column width less 4 and fixed default fields: a 150 width gives "<<SCR(146,".
  if (text.find("<<SCR(") != std::string::npos) return text;
  return "<<SCR(" + std::to_string(Widths[column] - 4) + "," + text +
         ",Arial,10,256,16,258,192,192,192,2,16,9,) >>";
}

bool TTableGrid::CopyStyle(int row, int column, TCopyScope scope) {
  const std::string& model = Cells[row][column].Text;
  if (model.find("<<SCR(") == std::string::npos) return false;
  const std::size_t first = model.find(',');
  if (first == std::string::npos) return false;
  const std::size_t second = model.find(',', first + 1);
  // The prefix is everything up to the model's first comma, and the suffix is everything from its
  // second comma on. The target's own text is placed between them, so only the styling fields are
  // copied.
  const std::string prefix = model.substr(0, first) + ",";
  const std::string suffix = second == std::string::npos ? std::string(",") : "," + model.substr(second + 1);
  auto restyle = [&](TTableCell& cell) {
    const std::string content =
        cell.Text.find("<<SCR(") == std::string::npos ? cell.Text : BetweenFirstCommas(cell.Text);
    cell.Text = prefix + content + suffix;
  };
  // `model` refers into Cells and is rewritten by the Grid pass, so a copy is kept and put back.
  const std::string original = model;  // the model cell may be among the targets
  if (scope == TCopyScope::Grid) {
    for (auto& r : Cells)
      for (auto& cell : r) restyle(cell);
    Cells[row][column].Text = original;
  } else if (scope == TCopyScope::Row) {
    // Row and Column scopes reach only the cells to the right of, or below, the model.
    for (int c = column + 1; c < ColumnCount(); ++c) restyle(Cells[row][c]);
  } else {
    for (int r = row + 1; r < RowCount(); ++r) restyle(Cells[r][column]);
  }
  return true;
}

void TTableGrid::CopyColor(int row, int column, bool alongRow) {
  const std::string color = Cells[row][column].Color;
  if (alongRow) {
    for (int c = column + 1; c < ColumnCount(); ++c) Cells[row][c].Color = color;
  } else {
    for (int r = row + 1; r < RowCount(); ++r) Cells[r][column].Color = color;
  }
}

char ImportSeparator(std::string_view text) {
  // "TAB" gives the tab character, an empty box gives ';', and any other text gives its first
  // character.
  if (text == "TAB") return '\t';
  return text.empty() ? ';' : text.front();
}

std::string TTableGrid::ImportDelimited(const std::vector<std::string>& lines, char separator) {
  // No lines means no change and no message.
  if (lines.empty()) return {};
  std::vector<std::vector<std::string>> fields;
  std::size_t columns = 1;
  for (const std::string& line : lines) {
    std::vector<std::string> row;
    std::size_t start = 0;
    for (;;) {
      // Each line splits into at least one field, so an empty line gives one empty cell.
      const std::size_t at = line.find(separator, start);
      row.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
      if (at == std::string::npos) break;
      start = at + 1;
    }
    // The column count is the widest line: "a;b" and "c" give 2 columns, and cell [1][1] stays
    // empty.
    columns = std::max(columns, row.size());
    fields.push_back(std::move(row));
  }
  // Both limits are checked before anything changes, so a refusal leaves the grid as it was.
  if (columns > static_cast<std::size_t>(MaxColumns))
    return "Le fichier a " + std::to_string(columns) + " colonnes : un tableau en compte au plus " +
           std::to_string(MaxColumns) + ".";
  if (lines.size() > static_cast<std::size_t>(MaxRows))
    return "Le fichier a " + std::to_string(lines.size()) + " lignes : un tableau en compte au plus " +
           std::to_string(MaxRows) + ".";
  // Texts are cleared before Resize so the cells it keeps start empty, while their colours and
  // classes remain.
  for (auto& row : Cells)
    for (auto& cell : row) cell.Text.clear();
  Resize(static_cast<int>(columns), static_cast<int>(lines.size()));
  for (std::size_t r = 0; r < fields.size(); ++r)
    for (std::size_t c = 0; c < fields[r].size(); ++c) Cells[r][c].Text = fields[r][c];
  return {};
}

std::string BuildTableMarkup(const TTableGrid& grid, std::string& markup) {
  markup.clear();
  // The title and summary go inside "title=summary@" of a comma-separated field, so these
  // characters would split it.
  for (const std::string* text : {&grid.Title, &grid.Summary})
    if (text->find_first_of("=@,") != std::string::npos || text->find(">>") != std::string::npos)
      return "Le titre et le r\xE9sum\xE9 du tableau ne peuvent contenir ni \"=\", ni \"@\", ni \",\", ni \">>\".";
  if (grid.TableClass.find_first_of(":,!>") != std::string::npos)
    return "Le nom de classe du tableau \"" + grid.TableClass + "\" n'est pas valide.";
  std::string out = "<<TABLE";
  if (!grid.TableClass.empty()) out += "." + grid.TableClass;
  out += ":";
  int edge = 0;
  // Columns are written as running right edges: widths 150, 150 and 100 give "150,300,400".
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    edge += grid.Widths[c];
    if (c > 0) out += ",";
    out += std::to_string(edge);
  }
  out += "!";
  if (grid.Border) out += "BORDER";
  // Out-of-range alignments fall back to index 1 (left) and to index 0 (top).
  out += std::string(",") + kHAligns[grid.HAlign >= 0 && grid.HAlign < 3 ? grid.HAlign : 1] + ",";
  if (grid.WidthFlag) out += std::to_string(grid.WidthPercent);
  out += "," + grid.Title + "=" + grid.Summary + "@";
  out += std::string(kVAligns[grid.VAlign >= 0 && grid.VAlign < 3 ? grid.VAlign : 0]) + ",";
  if (grid.HeaderRow) out += "1";
  // A colour is written only when the table has one of its own.
  if (!grid.PageColor) out += "," + std::to_string(grid.Color);
  out += ">>\r\n";
  for (int r = 0; r < grid.RowCount(); ++r) {
    const auto& row = grid.Cells[r];
    // When every cell in the row shares one class, the class goes on the TR and the TDs carry
    // none. An all-empty row therefore writes "<<TR.:>>".
    const bool same = std::all_of(row.begin(), row.end(), [&](const TTableCell& c) { return c.Class == row[0].Class; });
    out += same ? "<<TR." + row[0].Class + ":>>" : std::string("<<TR:>>");
    for (int c = 0; c < grid.ColumnCount(); ++c) {
      const TTableCell& cell = row[c];
      out += "<<TD";
      if (!same && !cell.Class.empty()) out += "." + cell.Class;
      // Each TD carries its column and row, then "@" and its colour when it has one.
      out += ": " + std::to_string(c) + "," + std::to_string(r);
      if (!cell.Color.empty()) out += "@" + cell.Color;
      out += ">>" + cell.Text + " <</TD>>";
    }
    out += "<</TR>>\r\n";
  }
  out += "<</TABLE>>";
  // Empty font codes are stripped from the whole output, cell texts included.
  markup = RemoveAll(out, "<<FNT(-,-,-,-:)>>");
  return {};
}

bool ReadTableMarkup(std::string_view markup, TTableGrid& grid) {
  // The grid is reset first, so a false return leaves the defaults.
  grid = TTableGrid();
  // Component scripts stay off: reading a table must not run them.
  TImageTopic topic;
  topic.NoDesignMarks = false;
  topic.SetText(markup);
  if (topic.GetTableCount() == 0) return false;
  TTableau* table = topic.GetTable(0);
  int rows = 0, columns = 0;
  topic.GetTableSize(0, rows, columns);
  if (columns < 1 || rows < 1) return false;
  // Resize clamps the sizes the topic gives; the bounds checks below skip items that fall outside
  // the grid.
  grid.Resize(columns, rows);
  for (int c = 0; c < grid.ColumnCount(); ++c) grid.Widths[c] = table->GetColumnWidth(c);
  // PageColor is set when GetBackground answers false, and then the table's Color is not written
  // back.
  grid.PageColor = !table->GetBackground(grid.Color);
  grid.TableClass = table->GetClass();
  const std::string caption = table->GetCaption();
  // The caption splits at its first "=". With none, it is all title and the summary is empty.
  const std::size_t eq = caption.find('=');
  grid.Title = caption.substr(0, eq);
  grid.Summary = eq == std::string::npos ? std::string() : caption.substr(eq + 1);
  grid.HAlign = table->GetCaptionAlignment();
  grid.Border = table->GetBorder();
  grid.WidthPercent = table->GetWidthPercent();
  grid.WidthFlag = grid.WidthPercent > 0;
  grid.VAlign = table->GetCaptionPosition();
  grid.HeaderRow = table->GetHeaderRow();
  std::vector<std::string> rowClasses(static_cast<std::size_t>(grid.RowCount()));
  // One pass over the items: asking the topic row by row walks them all for
  // each row.
  for (int i = 0; i < topic.GetItemCount(); ++i) {
    const TVrnObjet& item = *topic.GetItem(i);
    if (item.Kind != mk::RowStart || item.TableIndex != 0 || item.Row < 0 || item.Row >= grid.RowCount()) continue;
    const std::string& c = item.Content;
    // The class is what lies between "TR." and the first ":".
    if (c.starts_with("TR.") && c.find(':') != std::string::npos) rowClasses[item.Row] = c.substr(3, c.find(':') - 3);
  }
  for (int i = 0; i < topic.GetItemCount(); ++i) {
    const TVrnObjet& item = *topic.GetItem(i);
    if (item.Kind != mk::CellStart || item.TableIndex != 0) continue;
    if (item.Row < 0 || item.Row >= grid.RowCount() || item.Column < 0 || item.Column >= grid.ColumnCount()) continue;
    TTableCell& cell = grid.Cell(item.Row, item.Column);
    const std::string& content = item.Content;
    std::string ownClass;
    if (content.starts_with("TD.") && content.find(':') != std::string::npos)
      ownClass = content.substr(3, content.find(':') - 3);
    if (const std::size_t at = content.find('@'); at != std::string::npos) cell.Color = Trim(content.substr(at + 1));
    // A row class takes precedence over the cell's own, matching the writer, which puts a shared
    // class only on the row.
    cell.Class = rowClasses[item.Row].empty() ? ownClass : rowClasses[item.Row];
  }
  // The texts are taken from the markup as written: the topic gives back its
  // items as normalised markup, which drops or rewrites codes of the cells.
  for (const TRawCell& raw : RawCells(markup))
    if (raw.Row < grid.RowCount() && raw.Column < grid.ColumnCount()) grid.Cell(raw.Row, raw.Column).Text = raw.Text;
  return true;
}
