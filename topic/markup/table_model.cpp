/*
 * Decodes a table-start code into a TTableau, gives layout and painting its column geometry, and
 * writes the table back as markup. WriteSpec emits the fields in the order the constructor reads
 * them, and it passes class and caption through EscapeTableField so that separators inside them
 * survive. RowPositions, RowColors and RowClasses are filled from outside before painting or PDF
 * output. Both painters and the PDF builder read those rows, and the builder also records the
 * breaking row in PageBreakRow. ColumnLeft and ColumnRight add offsets from the enclosing table
 * through Parent.
 */
#include "topic/markup/table_model.h"

#include <QPainter>
#include <QPen>
#include <QRect>

#include "topic/markup/pdf_operands.h"
#include "topic/markup/markup_grammar.h"
#include "services/text/string_routines.h"
#include "topic/markup/topic_context.h"

namespace {

// Characters that separate the fields of a table-start code, or end the code.
constexpr std::string_view kEscaped = "%,@!:<>\r\n";

// Blank or non-numeric text gives 0, so a malformed edge or option reads as zero.
int ToInt(std::string_view text) { return StrToIntDef(Trim(text), 0); }

// Splits `rest` at its first `sep`: returns the part before, leaves the part after.
std::string CutAt(std::string& rest, char sep) {
  // With no separator, the whole text is the head and `rest` becomes empty, so further cuts keep
  // returning empty fields. Example: rest "10,20" gives "10" and leaves "20".
  const std::size_t p = rest.find(sep);
  std::string head = rest.substr(0, p);
  rest = p == std::string::npos ? std::string() : rest.substr(p + 1);
  return head;
}

// ColorToRGB resolves the TColor first, as PdfColorOperator does, so screen and PDF split the same
// components.
QColor ToQColor(TColor c) {
  c = ColorToRGB(c);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace

// Each separator becomes "%" and its decimal code, which for every character of kEscaped has the
// two digits UnescapeTableField expects. "%" itself is escaped, so a literal "%44" is written
// "%3744" and reads back unchanged. Example: "a,b" becomes "a%44b".
std::string EscapeTableField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (kEscaped.find(c) != std::string_view::npos) {
      out += '%';
      out += std::to_string(static_cast<unsigned char>(c));
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeTableField(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "%" and the two-digit code of one of the escaped characters.
    if (text[i] == '%' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] >= '0' &&
        text[i + 2] <= '9') {
      const int code = (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
      // A code that is not one of the escaped characters leaves the "%" as plain text.
      if (code > 0 && kEscaped.find(static_cast<char>(code)) != std::string_view::npos) {
        out += static_cast<char>(code);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

TTableau::TTableau(std::string_view content, TTopicContext* context) {
  const std::size_t colon = content.find(':');
  // Without a colon nothing is decoded, and the table keeps its defaults with no columns.
  if (colon == std::string_view::npos) return;
  const std::string_view head = content.substr(0, colon);
  const std::size_t dot = head.find('.');
  // The class is whatever follows the first dot before the colon; the word in front of it is not
  // checked.
  if (dot != std::string_view::npos) class_ = UnescapeTableField(head.substr(dot + 1));

  const std::string_view after = content.substr(colon + 1);
  const std::size_t bang = after.find('!');
  // The edges run up to "!", or to the end when there are no options.
  std::string edges(after.substr(0, bang));
  if (!Trim(edges).empty()) {
    while (true) {
      // This is tested before the cut, because CutAt empties `edges` once the last field is taken.
      const bool last = edges.find(',') == std::string::npos;
      const int edge = ToInt(CutAt(edges, ','));
      // Beyond MaxColumns edges the count stops growing, and each further edge overwrites the last
      // slot.
      if (columnCount_ < MaxColumns) {
        edges_[columnCount_++] = edge;
      } else {
        edges_[MaxColumns - 1] = edge;
      }
      if (last) break;
    }
  }
  if (bang != std::string_view::npos) {
    std::string options(after.substr(bang + 1));
    // Any border word other than "BORDER" turns the table border off. Only "NOBORDER" also turns
    // the cell borders off, and an empty word leaves them on.
    const std::string word = UpperCase(Trim(CutAt(options, ',')));
    border_ = word == "BORDER";
    if (word == "NOBORDER") cellBorders_ = false;
    const std::string alignment = UpperCase(Trim(CutAt(options, ',')));
    // An unknown or missing word gives 2 (CENTER). The caption position below also falls back to
    // 2, but only when "@" is present; otherwise it stays 0 (TOP).
    captionAlignment_ = alignment == "RIGHT" ? 0 : alignment == "LEFT" ? 1 : 2;
    const std::string percent = Trim(CutAt(options, ','));
    // A non-numeric percent gives 0, which WriteSpec then leaves empty.
    if (!percent.empty()) widthPercent_ = StrToIntDef(percent, 0);
    // One extra comma after the percent is dropped, so the caption field is still found.
    if (!options.empty() && options[0] == ',') options.erase(0, 1);
    const std::string captionField = CutAt(options, ',');
    // The caption is escaped when written, so its first "@" is the one that starts the position.
    const std::size_t at = captionField.find('@');
    caption_ = UnescapeTableField(captionField.substr(0, at));
    if (at != std::string::npos) {
      const std::string position = UpperCase(Trim(captionField.substr(at + 1)));
      captionPosition_ = position == "TOP" ? 0 : position == "BOTTOM" ? 1 : 2;
    }
    // Only the exact text "1" sets the header row.
    headerRow_ = Trim(CutAt(options, ',')) == "1";
    // Everything left, including further commas, is read as one integer colour. Non-numeric text
    // gives 0 but still counts as a set background.
    const std::string color = Trim(options);
    if (!color.empty()) {
      hasBackground_ = true;
      colorWritten_ = true;
      background_ = StrToIntDef(color, 0);
    }
  }
  // The class colour is only a fallback here and leaves colorWritten_ false.
  if (!hasBackground_ && context != nullptr && !class_.empty()) {
    TColor c = 0;
    if (context->CssColorToColor(context->GetPropertyValue(class_, "Background-Color"), c)) {
      hasBackground_ = true;
      background_ = c;
    }
  }
}

void TTableau::SetColumnEdge(int column, int value) {
  // Out-of-range columns are ignored. The value is stored as given, with no check that edges keep
  // increasing.
  if (IsColumn(column)) edges_[column] = value;
}

int TTableau::GetColumnWidth(int column) const {
  if (!IsColumn(column)) return 0;
  // Widths are differences of successive right edges: edges 100 and 250 give widths 100 and 150.
  return column == 0 ? edges_[0] : edges_[column] - edges_[column - 1];
}

int TTableau::ColumnLeft(int column) const {
  // Column 0, and any out-of-range column, starts at 0; each later column starts at the previous
  // right edge.
  int left = (column > 0 && IsColumn(column)) ? edges_[column - 1] : 0;
  // The enclosing table's column, with its own enclosing ones.
  if (Parent != nullptr) left += Parent->ColumnLeft(ParentColumn) - 4;
  // Example: with edges 100 and 250, no parent and PageLeftMargin 20, column 0 gives 20 and column
  // 1 gives 100.
  return left < PageLeftMargin ? PageLeftMargin : left;
}

int TTableau::ColumnRight(int column) const {
  int right = IsColumn(column) ? edges_[column] : 0;
  // Adds the parent's right edge of the column before ParentColumn, which is 0 when that index is
  // outside the parent.
  if (Parent != nullptr) right += Parent->ColumnRight(ParentColumn - 1);
  return right;
}

bool TTableau::GetBackground(TColor& color) const {
  // `color` is left untouched when there is no background.
  if (hasBackground_) color = background_;
  return hasBackground_;
}

std::string TTableau::GetCaptionAlignmentName() const {
  return captionAlignment_ == 0 ? "RIGHT" : captionAlignment_ == 1 ? "LEFT" : "CENTER";
}

std::string TTableau::GetCaptionPositionName() const {
  return captionPosition_ == 0 ? "TOP" : captionPosition_ == 1 ? "BOTTOM" : "MIDDLE";
}

// Example: edges 100 and 250 with default options give ":100,250!BORDER,RIGHT,,@TOP,", which the
// constructor reads back to the same settings. Empty fields keep their commas so that later fields
// stay in place.
std::string TTableau::WriteSpec() const {
  std::string out;
  if (!class_.empty()) out += "." + EscapeTableField(class_);
  out += ':';
  for (int i = 0; i < columnCount_; ++i) {
    if (i > 0) out += ',';
    out += std::to_string(edges_[i]);
  }
  out += '!';
  // Cell borders off reads back only from "NOBORDER".
  out += border_ ? "BORDER" : (cellBorders_ ? "" : "NOBORDER");
  out += ',' + GetCaptionAlignmentName() + ',';
  // A percent of 0 stays empty and reads back as 0.
  if (widthPercent_ > 0) out += std::to_string(widthPercent_);
  out += ',' + EscapeTableField(caption_) + '@' + GetCaptionPositionName() + ',';
  if (headerRow_) out += '1';
  // A colour taken from the class is not written, so that the class keeps
  // deciding it.
  if (hasBackground_ && colorWritten_) out += ',' + std::to_string(background_);
  return out;
}

void TTableau::PaintCellBackgrounds(QPainter& canvas, int x, int y) const {
  // The caller's pen is saved here and restored at the end.
  const QPen pen = canvas.pen();
  canvas.setPen(Qt::NoPen);
  // Each row takes the next entry as its bottom, so n positions give n - 1 rows.
  for (int row = 0; row + 1 < RowPositions.Count(); ++row) {
    const int top = y + StrToIntDef(RowPositions[row], 0);
    const int bottom = y + StrToIntDef(RowPositions[row + 1], 0);
    std::string colors = row < RowColors.Count() ? RowColors[row] : std::string();
    for (int column = 0; column < columnCount_; ++column) {
      const int left = x + ColumnLeft(column);
      const int right = x + ColumnRight(column);
      // One colour field is consumed per column. An empty or missing field falls back to the table
      // background, and with no background the cell is left unpainted.
      const std::string field = Trim(CutAt(colors, ','));
      TColor color = 0;
      if (!field.empty()) {
        color = StrToIntDef(field, 0);
      } else if (hasBackground_) {
        color = background_;
      } else {
        continue;
      }
      canvas.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(color));
    }
  }
  canvas.setPen(pen);
}

void TTableau::PaintGrid(QPainter& canvas, const QRect& visible) const {
  // Only a table lying wholly above the visible area is skipped; one below it is still drawn.
  if (Y + Height < visible.top()) return;
  int left = ColumnLeft(0);
  if (left < PageLeftMargin) left = PageLeftMargin;
  // Without row positions, the grid starts at Y.
  const int top = RowPositions.Count() > 0 ? StrToIntDef(RowPositions[0], 0) : Y;
  const QPen pen = canvas.pen();
  for (int pass = 0; pass < 2; ++pass) {
    // Pass 0 draws a grey copy one pixel right and down, and pass 1 draws the black grid over it.
    const int d = pass == 0 ? 1 : 0;
    canvas.setPen(QPen(pass == 0 ? QColor(0xC0, 0xC0, 0xC0) : QColor(0, 0, 0)));
    canvas.drawRect(QRect(left + d, top + d, Width, Height));
    // Only interior row lines are drawn; the first and last positions are covered by the
    // rectangle.
    for (int row = 1; row + 1 < RowPositions.Count(); ++row) {
      const int ry = StrToIntDef(RowPositions[row], 0) + d;
      canvas.drawLine(left + d, ry, left + d + Width, ry);
    }
    // A line is drawn at the right edge of every column but the last, whose side is left to the
    // rectangle.
    for (int column = 0; column + 1 < columnCount_; ++column) {
      const int cx = ColumnRight(column) + d;
      canvas.drawLine(cx, top + d, cx, top + d + Height);
    }
  }
  canvas.setPen(pen);
}

namespace {

// The number before "px" of a border width, "1" when there is none.
std::string BorderWidth(TTopicContext& context, const std::string& cls) {
  const std::string value = context.GetPropertyValue(cls, "Border-Top-width");
  if (value.empty()) return "1";
  // Example: "2px" gives "2"; a value without "px" is used whole.
  return Trim(value.substr(0, value.find("px")));
}

}  // namespace

int TTableau::BuildPdfCellOperators(TTopicContext& context, const TPdfPage& page, int startRow, std::string& fitting,
                                    std::string& breaking) {
  // Without a table class, the style sheet's "table" rule gives the border width and colour.
  const std::string cls = class_.empty() ? "table" : class_;
  // Both streams open with a saved graphics state and the line width. Each is closed by "Q" on
  // every return path.
  const std::string start = "q " + BorderWidth(context, cls) + " w ";
  fitting = start;
  breaking = start;
  TColor borderColor = 0;
  const bool hasBorderColor = context.CssColorToColor(context.GetPropertyValue(cls, "Border-Color"), borderColor);
  // This tag is used for every row of the call. It is "th" only when the header row is on and
  // drawing starts at row 0.
  const std::string tag = headerRow_ && startRow == 0 ? "th" : "td";
  // A negative start, or fewer than two positions from startRow, leaves no complete row to draw.
  if (startRow < 0 || RowPositions.Count() - startRow < 2) {
    fitting += "Q ";
    breaking += "Q ";
    return -1;
  }
  int result = -1;
  for (int row = startRow; row + 1 < RowPositions.Count(); ++row) {
    const int top = StrToIntDef(RowPositions[row], 0) - page.Offset;
    const int bottom = StrToIntDef(RowPositions[row + 1], 0) - page.Offset;
    int height = bottom - top;
    std::string* stream = &fitting;
    // A row breaks the page when its bottom plus its own height passes page.Bottom. Example: top
    // 700, bottom 740 and Bottom 760 give 780 > 760, so the row goes to `breaking` with height 60.
    // The returned row is the first such row; PageBreakRow ends as the last.
    if (bottom + height > page.Bottom) {
      PageBreakRow = row;
      if (result < 0) result = row;
      stream = &breaking;
      height = page.Bottom - top;  // drawn down to the page bottom
    }
    const std::vector<std::string> classes =
        SplitArguments(row < RowClasses.Count() ? RowClasses[row] : std::string(), ',');
    const std::vector<std::string> colors = SplitArguments(row < RowColors.Count() ? RowColors[row] : std::string(), ',');
    for (int column = 0; column < columnCount_; ++column) {
      // Both sides are shifted by the table's X, and the width is their difference.
      const int left = X + ColumnLeft(column);
      const int width = X + ColumnRight(column) - left;
      const std::size_t c = static_cast<std::size_t>(column);
      std::string cellClass = c < classes.size() ? Trim(classes[c]) : std::string();
      // The cell's own class comes first, then the table class, then the "th" or "td" rule if the
      // style sheet has one.
      if (cellClass.empty()) cellClass = !class_.empty() ? class_ : (context.HasRule(tag) ? tag : std::string());
      TColor stroke = borderColor;
      bool hasStroke = hasBorderColor;
      std::string prefix, suffix;
      if (!cellClass.empty()) {
        TColor own = 0;
        if (context.CssColorToColor(context.GetPropertyValue(cellClass, "Border-Color"), own)) {
          stroke = own;
          hasStroke = true;
        }
        // A classed cell wraps its rectangle in its own q/Q with its own line width, so that width
        // does not carry over to later cells.
        prefix = " q " + BorderWidth(context, cellClass) + " w ";
        suffix = " Q ";
      }
      TColor fill = 0;
      bool hasFill = true;
      const std::string field = c < colors.size() ? Trim(colors[c]) : std::string();
      // A row colour is a colour value, or a CSS colour as the style sheet gives it.
      if (!field.empty() && (TryStrToInt(field, fill) || context.CssColorToColor(field, fill))) {
      } else if (hasBackground_) {
        fill = background_;
      } else if (!cellClass.empty() &&
                 context.CssColorToColor(context.GetPropertyValue(cellClass, "Background-Color"), fill)) {
      } else if (hasStroke || border_) {
        fill = 0xFFFFFF;  // only a border to draw: the cell is white inside
      } else {
        hasFill = false;
      }
      // With cell borders off or no border colour, the border is stroked in the fill colour; a
      // cell with neither colour is skipped.
      if (!cellBorders_ || !hasStroke) {
        stroke = fill;
        hasStroke = hasFill;
      }
      if (!hasFill && !hasStroke) continue;
      *stream += prefix;
      // The fill colour is set with the nonstroking operator and the border with the stroking one.
      // The rectangle uses the PDF's upward y, so its lower edge is page.Height - top - height,
      // such as 842 - 100 - 40 = 702. "re B" fills and strokes it.
      if (hasFill) *stream += PdfColorOperator(fill, true);
      if (hasStroke) *stream += PdfColorOperator(stroke, false);
      *stream += std::to_string(left) + " " + std::to_string(page.Height - top - height) + " " + std::to_string(width) +
                 " " + std::to_string(height) + " re B\r";
      *stream += suffix;
    }
  }
  // Closes the graphics state opened by `start`.
  fitting += "Q ";
  breaking += "Q ";
  // The result is -1 when every row fit on the page.
  return result;
}
