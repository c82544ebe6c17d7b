#pragma once
// The editor HTML of the objects that the visual editor's insertion commands
// put into the page: the same markers that the topic's editor HTML carries,
// so that the reverse conversion reads each one back as its markup code.
// Widget-free; every text the author typed is escaped for where it goes.
#include <string>
#include <vector>

// The end marker of a block ("if", "else", "html"). Written as the editor
// always wrote it: no blank before "class".
std::string EndMarkerHtml(const std::string& name);

// Commands 4, 5 and 6: the PDF page-break markers; empty for other numbers.
std::string PdfBreakHtml(int command);
// A raw HTML block around the selection ("code" when it is empty).
std::string RawHtmlBlockHtml(const std::string& selectionHtml);
// A division around the selection (a blank when empty); `style` is the class
// of the active style, empty when none applies.
std::string DivisionHtml(const std::string& selectionHtml, const std::string& style);
// A preformatted block, with the same style rule.
std::string PreformattedHtml(const std::string& selectionHtml, const std::string& style);
// A condition block: `form` 1 a condition only, 2 with an else branch.
// Empty (nothing to insert) when the form is not above 0, the condition is
// empty, or the selection starts with a heading.
std::string ConditionBlockHtml(int form, const std::string& condition, const std::string& selectionHtml);
// A field: the code and its value as the page shows it.
std::string FieldHtml(const std::string& code, const std::string& value);

// "kind:parameters" of an object argument: the parameters' line breaks
// removed, then each byte 5 turned into a line break.
struct TObjectArgument {
  std::string Kind;
  std::vector<std::string> Lines;  // name=value
  std::string Value(const std::string& name) const;
  void Set(const std::string& name, const std::string& value);
  // The lines joined with byte 5, escaped as a markup argument.
  std::string Encoded() const;
};
TObjectArgument ParseObjectArgument(const std::string& argument, const std::string& defaultKind);

// A bookmark anchor (blanks of the name become "_") followed by the selection.
std::string BookmarkHtml(const std::string& name, const TObjectArgument& argument, const std::string& selectionHtml);
// A web link with its caption (HTML of the page).
std::string WebLinkHtml(const TObjectArgument& argument, const std::string& captionHtml);
// The pieces of a topic link around its caption, from the caption as the
// page gives it: a leading blank becomes a kept blank before the link, a
// trailing one a blank after it, list items wrap the link. `Caption` is what
// is left inside the link.
struct TLinkCaption {
  std::string Before, Caption, After;
};
TLinkCaption SplitLinkCaption(const std::string& captionHtml);
std::string TopicLinkHtml(const TObjectArgument& argument, const TLinkCaption& caption);

// A quick table of c + 1 columns and r + 1 rows of empty cells. The largest
// table that the page can hold: beyond it nothing is inserted.
constexpr int kQuickTableMaxColumns = 64;
constexpr int kQuickTableMaxCells = 4096;
bool QuickTableFits(int lastColumn, int lastRow);
std::string QuickTableHtml(int lastColumn, int lastRow);
// What the quick-table dialog answered, as the last column and row (counted
// from 0); false when nothing is to be inserted (cancelled, or a typed size
// that is not a positive number).
bool QuickTableSize(int modalResult, int gridColumn, int gridRow, const std::string& typedColumns,
                    const std::string& typedRows, int& lastColumn, int& lastRow);

// A list of the selection's lines (each the HTML of one item); empty
// without lines. `style` as for the division ("#name" an id). Inside a list
// item the new list nests in it.
std::string ListHtml(const std::string& tag, const std::vector<std::string>& items, const std::string& style,
                     bool inList);

// A file reference with its preview; `designFolder` holds "file.png".
std::string FileReferenceHtml(const std::string& file, const std::string& previewHtml, const std::string& designFolder);
// A file list (`name` without ".lst") with its preview.
std::string FileListHtml(const std::string& name, const std::string& previewHtml);

// Text typed by the author, as page text and as a double-quoted attribute value.
std::string EscapeHtmlText(const std::string& text);
std::string EscapeHtmlAttribute(const std::string& text);
