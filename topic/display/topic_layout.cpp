// Laying a parsed topic out for a page width: lines, floats, boxes, tables,
// the fixed zone and the extent. Text is measured by the holder's measurer:
// the screen's font metrics, or the PDF width tables when the PDF writer made
// the holder.
#include "topic/display/topic_layout.h"

#include "topic/display/backgrounds.h"

#include <algorithm>
#include <climits>

#include "services/text/string_routines.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/topic_context.h"

namespace item_layout {
// Nonzero when Continue found the item inside a false condition branch or under a class with
// display "none"; such items take no room in the line.
bool IsHidden(const TVrnObjet& item) { return item.LayoutFlags[Hidden] != 0; }
}  // namespace item_layout

namespace {

using namespace item_layout;

// Indexes the four-entry Paddings, Margins and BorderWidths arrays of an item.
enum Side { Left = 0, Top = 1, Bottom = 2, Right = 3 };

// Text kinds are placed as runs, and FinishLine lines them up on a baseline using their Descent.
bool IsTextKind(int kind) { return kind == mk::FNT || kind == mk::JMP || kind == mk::MCR || kind == mk::Text; }

// Object kinds are the contiguous range FIG..DLL without Alias, plus five kinds outside that
// range; PlaceObject places them, and FinishLine sets their bottom 3 pixels above the line's
// bottom.
bool IsObjectKind(int kind) {
  return (kind >= mk::FIG && kind <= mk::DLL && kind != mk::Alias) || kind == mk::DBT || kind == mk::ANI ||
         kind == mk::MAP || kind == mk::BAN || kind == mk::AVI;
}

// Picture kinds read their position letter from Marker: 'G' floats left, 'D' floats right,
// anything else stays in the line.
bool IsPictureKind(int kind) { return kind == mk::BMP || kind == mk::BSP || kind == mk::P256 || kind == mk::MAP; }

// Every kind from TableStart to RowEnd goes to DoTable.
bool IsTableKind(int kind) { return kind >= mk::TableStart && kind <= mk::RowEnd; }

}  // namespace

// One run of the layout over a holder's items.
class TTopicLayouter {
 public:
  // Per-run values live in the layouter, shared results in the holder's TLayoutState. The state
  // outlives the layouter, so a layout stopped by Continue can be taken up again through its
  // Pending pointer.
  explicit TTopicLayouter(TImageTopic& topic) : t_(topic), s_(topic.LayoutState()) {}
  // Prepares a layout from item `first`; Continue lays out until a paragraph
  // break below `untilY` (-1: to the end) and tells whether it reached the end.
  void Start(int first, int width);
  bool Continue(int untilY);

 private:
  TVrnObjet& Item(int i) { return *t_.items_[i]; }
  int Count() const { return t_.GetItemCount(); }
  // Design marks (paragraph and component bars, ICB icons) take no room in final rendering or when
  // the holder has them turned off.
  bool MarksHidden() const { return t_.PaintState().FinalRendering || t_.NoDesignMarks; }
  int TopicLeftMargin() const {
    // A negative override means none is set.
    return s_.LeftMarginOverride >= 0 ? s_.LeftMarginOverride : PageLeftMargin();
  }
  // Without an override, the right limit stays 5 pixels inside the layout width.
  int TopicRightLimit() const { return width_ - (s_.RightMarginOverride >= 0 ? s_.RightMarginOverride : 5); }
  int PdfRightLimit() const { return width_ - (s_.RightMarginOverride >= 0 ? s_.RightMarginOverride : 5); }

  void SelectFont(const TVrnObjet& item);
  void ReadParagraph(const TVrnObjet& item);
  void FinishLine(int last);
  void PlaceTextRun(int& i);
  bool SplitRun(int i, const std::string& text);
  void PlaceObject(int i);
  void ParagraphBreak(int i);
  void EnterItemBox(TVrnObjet& item);
  void LeaveItemBox();
  void DoTable(int i);
  std::string RunText(const TVrnObjet& item) const;
  void MarkBar(TVrnObjet& item, int height);

  TImageTopic& t_;
  TLayoutState& s_;
  int width_ = 0;
  // The tallest item of the line being built; 0 while the line is empty.
  int lineHeight_ = 0;
  // Index of the first item of the line being built; FinishLine moves it past the line's last
  // item.
  int lineFirst_ = 0;
  // Cleared by a class with display "none" and set again at FontEnd or ParagraphEnd.
  bool visibleByStyle_ = true;
  // Comes from the paragraph's NotIntact; when false, runs on screen are never wrapped or moved to
  // a new line.
  bool mayBreak_ = true;
  bool inFixedZone_ = false;
  // Set by a right float. While set, later objects do not advance X; ParagraphBreak clears it.
  bool floatRight_ = false;
  int spaceBefore_ = 0, spaceAfter_ = 0;
  // Indent n comes from IndentPixels(n). Indent 0 shifts left-aligned lines and the paragraph end
  // box, indent 1 starts the first line after a format code, and indent 2 is added to
  // right-aligned lines.
  int indent_[3] = {0, 0, 0};
  int paragraphTop_ = 0;
  // Index of the last REF or ROJ bar; a component end draws its frame from that bar's top.
  int lastBar_ = -1;
  // Index being processed, so that EnterItemBox and LeaveItemBox can close the line just before
  // it.
  int current_ = 0;
  int next_ = 0;  // the item the layout goes on with
  // -2 differs from every index, -1 included, so the first item always selects its font.
  int fontIndex_ = -2;       // of the font selected last
  int paragraphIndex_ = -2;  // of the format read last
  std::vector<int> lineHeights_;  // by font index, -1 until measured
  // One frame for each open table; nested tables stack in tables_, and the innermost one is at the
  // back.
  struct TTableFrame {
    TTableau* Table = nullptr;
    int RowTop = 0, RowHeight = 0, CellHeight = 0, CellX = 0;
    int LeftMargin = 0, RightLimit = 0;  // before the table
    int CellLeft = 0, CellRight = 0;     // of the cell being laid out
    int CellsInRow = 0;
  };
  std::vector<TTableFrame> tables_;
};

void TTopicLayouter::SelectFont(const TVrnObjet& item) {
  if (item.FontIndex == fontIndex_) return;
  fontIndex_ = item.FontIndex;
  // Each font of the table is measured once per layout.
  const std::size_t n = static_cast<std::size_t>(std::max(0, item.FontIndex));
  if (n >= lineHeights_.size()) lineHeights_.resize(n + 1, -1);
  if (lineHeights_[n] < 0) lineHeights_[n] = t_.Measurer().Metrics(t_.FontOf(item.FontIndex)).Height;
  // FontLineHeight gives the height of an empty line or of a paragraph break that has no item in
  // its line.
  s_.FontLineHeight = lineHeights_[n];
}

void TTopicLayouter::ReadParagraph(const TVrnObjet& item) {
  // Runs of items share their format: it is read again only when it changes.
  if (item.ParagraphIndex == paragraphIndex_) return;
  paragraphIndex_ = item.ParagraphIndex;
  const TParagraphe* p = t_.GetParagraph(item.ParagraphIndex);
  // An item without a format gets no spacing and no indents, and its lines may break.
  if (p == nullptr) {
    spaceBefore_ = spaceAfter_ = 0;
    indent_[0] = indent_[1] = indent_[2] = 0;
    mayBreak_ = true;
    return;
  }
  // Spacing 0 is the space above the paragraph and spacing 2 the space below it.
  spaceBefore_ = p->SpacingValue(0);
  spaceAfter_ = p->SpacingValue(2);
  for (int n = 0; n < 3; ++n) indent_[n] = p->IndentPixels(n);
  mayBreak_ = p->NotIntact;
}

// Closes the line from lineFirst_ to last. Each item is shifted for alignment and dropped to the
// common bottom, then Y moves down by the line height and X returns to the left margin. For
// example, with RightLimit 600 and X 450 the room is 150: a centred line shifts by 75, and a
// right-aligned one by 150 plus indent 2.
void TTopicLayouter::FinishLine(int last) {
  if (t_.PdfOutput) s_.RightLimit = std::min(s_.RightLimit, PdfRightLimit());
  last = std::min(last, Count() - 1);
  const bool inCell = !tables_.empty();
  // While a float is open, the items beside it keep the X and Y they were placed at.
  if (!s_.FloatSave.Active && lineFirst_ <= last) {
    // The alignment of the line comes from its first measured item.
    int alignment = 0;
    const TParagraphe* format = nullptr;
    for (int i = lineFirst_; i <= last; ++i) {
      const TVrnObjet& it = Item(i);
      // Only the first item with a height that is not hidden decides, and only if it is of a kind
      // below RowEnd or is plain text.
      if (it.Height > 0 && (it.Kind < mk::RowEnd || it.Kind == mk::Text) && !IsHidden(it)) {
        if (const TParagraphe* p = t_.GetParagraph(it.ParagraphIndex); p != nullptr) {
          format = p;
          alignment = p->Alignment;
        }
        break;
      }
    }
    int shift = 0;
    if (format != nullptr) {
      const int room = s_.RightLimit - s_.X;
      switch (alignment) {
        case 1: shift = room / 2; break;
        case 2: shift = std::max(0, room) + format->IndentPixels(2); break;
        default: shift = format->IndentPixels(0); break;
      }
    }
    // On screen, cell lines are lifted 5 pixels, which cancels the 5 pixels CellStart adds to each
    // cell's top.
    const int cellLift = (inCell && !t_.PdfOutput) ? 5 : 0;
    for (int i = lineFirst_; i <= last; ++i) {
      TVrnObjet& it = Item(i);
      // An empty font line makes the line at least as tall as that font.
      if (it.Kind == mk::EmptyFontLine) lineHeight_ = std::max(lineHeight_, it.Height);
    }
    for (int i = lineFirst_; i <= last; ++i) {
      TVrnObjet& it = Item(i);
      it.LayoutFlags[LineEnd] = 0;
      // The right edge is recorded before the alignment shift.
      it.LayoutValues[RightEdge] = it.X + it.Width;
      it.LineValue = lineHeight_;
      if (IsHidden(it)) continue;
      int down = 0;
      bool shifted = true;
      if (IsTextKind(it.Kind)) {
        down = lineHeight_ + it.Descent - it.Height;
      } else if (IsObjectKind(it.Kind) || it.Kind == mk::BPG) {
        down = lineHeight_ - it.Height - 3;
      } else if (it.Kind == mk::ICB || it.Kind == mk::PDF) {
        down = t_.PdfOutput ? lineHeight_ + it.Descent - it.Height : lineHeight_ - it.Height - 3;
        // Icons and PDF marks move down but keep their X.
        shifted = false;
      } else {
        // Other kinds, such as table and paragraph codes, keep their place.
        continue;
      }
      it.Y += down - cellLift;
      if (shifted) it.X += shift;
    }
  }
  // Lines in the fixed zone make the zone taller.
  if (inFixedZone_) s_.FixedZoneHeight += lineHeight_;
  s_.Y += lineHeight_;
  if (last >= 0) Item(last).LayoutFlags[LineEnd] = 1;
  // The max keeps lineFirst_ from moving back when last lies before it.
  lineFirst_ = std::max(lineFirst_, last + 1);
  s_.WidestLine = std::max(s_.WidestLine, s_.X);
  s_.X = s_.LeftMargin;
  // A cell's height grows line by line; CellEnd takes the tallest cell as the row height.
  if (!tables_.empty()) tables_.back().CellHeight += lineHeight_;
  lineHeight_ = 0;
}

// Returns the shown text. For FNT that is what follows the colon, for JMP and MCR what comes
// before "^", and an MCR is also cut right after its first "%". Fields are substituted only when
// the text holds "[#".
std::string TTopicLayouter::RunText(const TVrnObjet& item) const {
  std::string text;
  if (item.Kind == mk::FNT) {
    const std::size_t colon = item.Content.find(':');
    if (colon != std::string::npos) text = item.Content.substr(colon + 1);
  } else if (item.Kind == mk::JMP || item.Kind == mk::MCR) {
    text = item.Content.substr(0, item.Content.find('^'));
    if (item.Kind == mk::MCR)
      if (const std::size_t p = text.find('%'); p != std::string::npos) text.erase(p + 1);
  } else {
    text = item.Content;
  }
  if (text.find("[#") != std::string::npos) text = t_.Context().SubstituteFields(text);
  return text;
}

// Cuts run i at a word boundary so that its first part ends the line; the
// rest becomes a new item right after it. False when the run cannot be cut.
bool TTopicLayouter::SplitRun(int i, const std::string& text) {
  TVrnObjet& item = Item(i);
  const TTopicFont font = t_.FontOf(item.FontIndex);
  TTextMeasurer& m = t_.Measurer();
  const int room = s_.RightLimit - s_.X;
  std::size_t pos = 0;
  std::string kept;
  std::size_t restStart = std::string::npos;
  int width = item.Paddings[Left] + item.Paddings[Right];
  while (pos < text.size()) {
    std::size_t blank = text.find(' ', pos);
    // A blank at the very end does not split: the last word comes with the
    // rest of the text. On screen it stays with the line it crosses, which
    // is then the whole run; in PDF mode it begins the next line.
    if (blank == std::string::npos || blank + 1 >= text.size()) {
      if (t_.PdfOutput && width + m.TextWidth(font, text.substr(pos)) >= room) restStart = pos;
      break;
    }
    const std::string word = text.substr(pos, blank - pos) + " ";
    const int ww = m.TextWidth(font, word);
    if (width + ww >= room) {
      if (t_.PdfOutput) {
        restStart = pos;
      } else {
        kept += word;
        width += ww;
        restStart = blank + 1;
      }
      break;
    }
    kept += word;
    width += ww;
    pos = blank + 1;
  }
  // Nothing is cut when no word was kept, or when the whole text went into the first part.
  if (restStart == std::string::npos || kept.empty()) return false;
  std::string rest = text.substr(restStart);
  // An FNT run keeps its "spec:" prefix on both parts, so each part still carries its font.
  const std::string spec = item.Kind == mk::FNT ? item.Content.substr(0, item.Content.find(':') + 1) : std::string();
  // The rest starts as a copy of the item, then gets its own text and size, and is inserted right
  // after it.
  TVrnObjet* next = t_.items_.New();
  *next = item;
  item.Content = spec + kept;
  item.Width = m.TextWidth(font, kept);
  item.Height = m.TextHeight(font, kept);
  item.HasField = false;
  item.HasTab = kept.find('\t') != std::string::npos;
  t_.TakeStateFromItem(item);
  next->Content = spec + rest;
  next->HasField = false;
  next->HasTab = rest.find('\t') != std::string::npos;
  next->Width = m.TextWidth(font, rest);
  next->Height = m.TextHeight(font, rest);
  next->Generated = item.Generated;
  t_.items_.Insert(i + 1, next);
  s_.PendingSplit = true;
  return true;
}

// A run that fits is placed. Otherwise it is cut at a word boundary, or the line is closed and the
// run is laid out again at the start of the next one. A run too wide even for an empty line is
// placed there anyway.
void TTopicLayouter::PlaceTextRun(int& i) {
  TVrnObjet& item = Item(i);
  if (!item.Class.empty()) t_.ApplyItemBox(item, width_);
  const int w = item.Width + item.Paddings[Left] + item.Paddings[Right];
  const bool cuttable = item.Kind == mk::FNT || item.Kind == mk::Text;
  const bool lineEmpty = lineFirst_ >= i || s_.X <= s_.LeftMargin;
  auto place = [&] {
    item.X = s_.X;
    item.Y = s_.Y;
    // The item's width now: a cut run keeps only its first part.
    s_.X += item.Width + item.Paddings[Left] + item.Paddings[Right] + item.Margins[Right];
    lineHeight_ = std::max(lineHeight_, item.Height);
  };
  // A paragraph that may not break keeps its runs on one line on screen, even past the limit.
  if (s_.X + w < s_.RightLimit || (!mayBreak_ && !t_.PdfOutput)) {
    place();
    return;
  }
  // Only FNT and text runs that start before the limit and hold a blank can be cut.
  if (cuttable && s_.X < s_.RightLimit) {
    const std::string text = RunText(item);
    if (text.find(' ') != std::string::npos && SplitRun(i, text)) {
      place();
      // The first part ends the line; the inserted rest is the next item the loop places.
      FinishLine(i);
      return;
    }
  }
  if (!lineEmpty) {
    // The run starts the next line and is laid out again from there.
    FinishLine(i - 1);
    // FinishLine sets lineFirst_ to i, so on the retry the line counts as empty and the run cannot
    // be moved again; the loop's increment brings i back to this item.
    --i;
    return;
  }
  // Too wide even for an empty line: it stays at the line start.
  place();
}

// A bar takes a band of its own: Y moves down by its height, and so does the fixed zone when
// inside it.
void TTopicLayouter::MarkBar(TVrnObjet& item, int height) {
  item.X = s_.X;
  item.Y = s_.Y;
  item.Height = height;
  s_.Y += height;
  if (inFixedZone_) s_.FixedZoneHeight += height;
}

void TTopicLayouter::PlaceObject(int i) {
  TVrnObjet& item = Item(i);
  const bool picture = IsPictureKind(item.Kind);
  // The natural size is taken the first time, while both stored values are still 0.
  if (picture && item.LayoutValues[NaturalWidth] == 0 && item.LayoutValues[NaturalHeight] == 0) {
    item.LayoutValues[NaturalWidth] = item.Width;
    item.LayoutValues[NaturalHeight] = item.Height;
  }
  if (picture) {
    // Each layout starts from the picture's own size, so a box is not added twice.
    item.Width = item.LayoutValues[NaturalWidth];
    item.Height = item.LayoutValues[NaturalHeight];
  }
  const char position = picture && !item.Marker.empty() ? item.Marker[0] : 'C';
  // The box (margins, borders, paddings) is added only for a picture with a class or one inside a
  // float.
  if (picture && (!item.Class.empty() || s_.FloatSave.Active)) {
    t_.ApplyItemBox(item, width_);
    item.Width += item.Margins[Left] + item.Margins[Right] + item.BorderWidths[Left] + item.BorderWidths[Right] +
                  item.Paddings[Left] + item.Paddings[Right];
    item.Height += item.Margins[Top] + item.Margins[Bottom] + item.BorderWidths[Top] + item.BorderWidths[Bottom] +
                   item.Paddings[Top] + item.Paddings[Bottom];
  }
  const bool floats = position == 'G' || position == 'D';
  // An object that does not fit the rest of the line, but would fit an empty one, starts a new
  // line. This does not happen in the fixed zone or when the line is already empty.
  if (!floats && s_.X + item.Width > s_.RightLimit && item.Width < s_.RightLimit - s_.LeftMargin && !inFixedZone_ &&
      lineFirst_ < i && s_.X > s_.LeftMargin)
    FinishLine(i - 1);
  item.X = s_.X;
  item.Y = s_.Y;
  lineHeight_ = std::max(lineHeight_, item.Height);
  // A left float is taken only when no float is open. It saves the limits, moves the left margin
  // to 5 pixels past the picture, and starts a fresh line height for the text beside it.
  if (position == 'G' && !s_.FloatSave.Active) {
    s_.FloatSave = {true, s_.RightLimit, s_.LeftMargin, s_.Y, lineHeight_};
    s_.MarginStack.emplace_back(s_.RightLimit, s_.LeftMargin);
    s_.LeftMargin = item.X + item.Width + 5;
    lineHeight_ = 0;
  } else if (position == 'D' && !s_.FloatSave.Active) {
    item.X = s_.RightLimit - item.Width;
    s_.FloatSave = {true, s_.RightLimit, s_.LeftMargin, s_.Y, lineHeight_};
    s_.MarginStack.emplace_back(s_.RightLimit, s_.LeftMargin);
    s_.RightLimit = item.X - 20;
    lineHeight_ = 0;
    floatRight_ = true;
    return;
  }
  if (!floatRight_) s_.X += item.Width;
}

void TTopicLayouter::ParagraphBreak(int i) {
  TVrnObjet& item = Item(i);
  if (s_.FloatSave.Active) {
    // The float ends: the next paragraph starts below both the picture and
    // the text beside it.
    const int bottom = std::max(s_.Y + lineHeight_, s_.FloatSave.Y + s_.FloatSave.LineHeight);
    s_.FloatSave.Active = false;
    if (!s_.MarginStack.empty()) {
      s_.RightLimit = s_.MarginStack.back().first;
      s_.LeftMargin = s_.MarginStack.back().second;
      s_.MarginStack.pop_back();
    }
    FinishLine(i - 1);
    s_.Y = std::max(s_.Y, bottom);
    s_.X = s_.LeftMargin;
  }
  floatRight_ = false;
  // A break in an empty line is as tall as the current font's line.
  if (lineHeight_ == 0) lineHeight_ = s_.FontLineHeight;
  item.X = s_.X;
  item.Y = s_.Y;
  item.Width = std::max(0, s_.RightLimit - s_.X);
  item.Height = lineHeight_;
  FinishLine(i);
  // Start resumes a layout from this break, using this value as the Y of the next line.
  item.LayoutValues[NextLineTop] = s_.Y;
}

void TTopicLayouter::EnterItemBox(TVrnObjet& item) {
  if (s_.X > s_.LeftMargin || lineHeight_ > 0) FinishLine(current_ - 1);
  // Each layout starts from the box's own width, not from the last one's result.
  if (item.LayoutValues[NaturalWidth] == 0) item.LayoutValues[NaturalWidth] = item.Width > 0 ? item.Width : -1;
  item.Width = std::max(0, item.LayoutValues[NaturalWidth]);
  t_.ApplyItemBox(item, width_);
  item.X = s_.X;
  item.Y = s_.Y;
  s_.MarginStack.emplace_back(s_.RightLimit, s_.LeftMargin);
  const int boxX = item.X + item.Margins[Left];
  const int boxY = item.Y + item.Margins[Top];
  // For example, with X 10, margins 5, a width of 200, padding 4 and border 1, the box starts at
  // 15 and ends at 215. Inner lines then run from 20 to 205, and the item's Width becomes 185.
  int boxRight = item.Width > 0 ? boxX + item.Width : s_.RightLimit;
  boxRight = std::min(boxRight, s_.RightLimit);
  s_.RightLimit = boxRight - item.Paddings[Right] - item.BorderWidths[Right] - item.Margins[Right];
  if (t_.PdfOutput) s_.RightLimit = std::min(s_.RightLimit, PdfRightLimit());
  s_.LeftMargin = boxX + item.Paddings[Left] + item.BorderWidths[Left];
  item.Width = std::max(0, s_.RightLimit - s_.LeftMargin);
  s_.X = s_.LeftMargin;
  // A class's text-indent moves only the start of the first line.
  const std::string indent = item.Class.empty() ? std::string() : t_.Context().GetPropertyValue(item.Class, "text-indent");
  if (!indent.empty()) s_.X += t_.Context().CssSizeToPixels(s_.RightLimit - s_.LeftMargin, indent);
  s_.Y = boxY + item.Paddings[Top] + item.BorderWidths[Top];
}

// Closes the box most recently opened by a Division code, restores the margins around it, and sets
// its height from its top margin down to its bottom border.
void TTopicLayouter::LeaveItemBox() {
  if (s_.OpenBoxes.empty()) return;
  const TLayoutState::TOpenBox box = s_.OpenBoxes.back();
  s_.OpenBoxes.pop_back();
  if (s_.X > s_.LeftMargin || lineHeight_ > 0) FinishLine(current_ - 1);
  if (!s_.MarginStack.empty()) {
    s_.RightLimit = s_.MarginStack.back().first;
    s_.LeftMargin = s_.MarginStack.back().second;
    s_.MarginStack.pop_back();
  }
  if (box.Item < 0 || box.Item >= Count()) return;
  TVrnObjet& item = Item(box.Item);
  s_.Y += item.Paddings[Bottom] + item.BorderWidths[Bottom];
  item.Height = s_.Y - item.Y - item.Margins[Top];
  item.LayoutValues[RoomToRight] = s_.RightLimit - (item.X + item.Width);
  // An absolute box takes no room: the layout goes back to where the box began.
  if (item.Absolute != 0) {
    s_.X = box.StartX;
    s_.Y = box.StartY;
  } else {
    s_.Y += item.Margins[Bottom];
    s_.X = s_.LeftMargin;
  }
}

// The class and colour of a row or cell code "TR.class:" / "TD.class:".
static std::string CodeClass(const std::string& content, const char* prefix) {
  // Both prefixes are three characters long, so the class starts at offset 3; "TD.x:" gives "x",
  // and a code without a colon gives nothing.
  if (!content.starts_with(prefix)) return {};
  const std::size_t colon = content.find(':');
  return colon == std::string::npos ? std::string() : content.substr(3, colon - 3);
}

void TTopicLayouter::DoTable(int i) {
  TVrnObjet& item = Item(i);
  TTableau* table = t_.GetTable(item.TableIndex);
  if (table == nullptr) return;
  switch (item.Kind) {
    case mk::TableStart: {
      // A table starts on a line of its own. Its frame saves the margins so TableEnd can restore
      // them, and a nested table lays out within the enclosing cell.
      if (s_.X > s_.LeftMargin || lineHeight_ > 0) FinishLine(i - 1);
      TTableFrame frame;
      frame.Table = table;
      frame.LeftMargin = s_.LeftMargin;
      frame.RightLimit = s_.RightLimit;
      if (!tables_.empty()) {
        const TTableFrame& outer = tables_.back();
        s_.LeftMargin = outer.CellLeft;
        s_.RightLimit = outer.CellRight;
        s_.X = s_.LeftMargin;
      }
      item.X = s_.X;
      item.Y = s_.Y;
      // An inner table's columns already count the enclosing ones from its left side.
      table->X = (!tables_.empty() && table->Parent != nullptr) ? tables_.back().Table->X : s_.X;
      table->Y = s_.Y;
      // Row tops, colours and classes are rebuilt on every layout.
      table->RowPositions.Clear();
      table->RowColors.Clear();
      table->RowClasses.Clear();
      frame.RowTop = s_.Y;
      tables_.push_back(frame);
      break;
    }
    case mk::RowStart: {
      if (tables_.empty()) return;
      TTableFrame& f = tables_.back();
      if (f.Table != table) return;
      // Each row starts below the tallest cell of the row before it; the first row starts at the
      // table's top. RowPositions holds the tops as text.
      if (table->RowPositions.Count() > 0) f.RowTop += f.RowHeight;
      f.RowHeight = 0;
      f.CellsInRow = 0;
      s_.Y = f.RowTop;
      item.X = s_.X;
      item.Y = s_.Y + 5;
      table->RowPositions.Add(std::to_string(f.RowTop));
      table->RowColors.Add("");
      table->RowClasses.Add("");
      lineFirst_ = i + 1;
      break;
    }
    case mk::CellStart: {
      if (tables_.empty() || tables_.back().Table != table) return;
      TTableFrame& f = tables_.back();
      // Column edges count from the table's X, with 4 pixels of inner space on the left. A column
      // whose right edge is 0 or less reaches to 5 pixels inside the layout width.
      const int right = table->ColumnRight(item.Column);
      f.CellLeft = table->ColumnLeft(item.Column) + table->X + 4;
      f.CellRight = right > 0 ? right + table->X : width_ - 5;
      if (t_.PdfOutput) f.CellRight = std::min(f.CellRight, PdfRightLimit());
      s_.LeftMargin = f.CellLeft;
      s_.RightLimit = f.CellRight;
      s_.X = s_.LeftMargin;
      // Lines of a cell are lifted 5 pixels on screen: starting them 5 lower
      // keeps the text inside its row, under the row's line.
      s_.Y = f.RowTop + (t_.PdfOutput ? 0 : 5);
      // The cell's frame starts 10 pixels left of its text; CellEnd uses it.
      f.CellX = s_.X - 10;
      f.CellHeight = 0;
      lineHeight_ = 0;
      lineFirst_ = i + 1;
      item.X = s_.X;
      item.Y = s_.Y;
      std::string cls = CodeClass(item.Content, "TD.");
      // Without a class in its own code, a cell takes its row's class.
      if (cls.empty() && item.Row >= 0) cls = t_.GetRowClass(item.TableIndex, item.Row);
      TColor color = clNone;
      if (!cls.empty() && !t_.Context().CssColorToColor(t_.Context().GetPropertyValue(cls, "background-color"), color))
        color = clNone;
      const int row = table->RowColors.Count() - 1;
      if (row >= 0) {
        // One field per cell, empty for a cell without its own colour.
        auto append = [&](TStringList& list, const std::string& value) {
          // Each cell adds one comma-separated field to its row's entry; for three cells where
          // only the second has a colour, the entry is ",N,".
          list.Put(row, f.CellsInRow == 0 ? value : list[row] + "," + value);
        };
        append(table->RowColors, color == clNone ? std::string() : std::to_string(color));
        append(table->RowClasses, cls);
        ++f.CellsInRow;
      }
      break;
    }
    case mk::CellEnd: {
      if (tables_.empty() || tables_.back().Table != table) return;
      FinishLine(i - 1);
      TTableFrame& f = tables_.back();
      // The row is as tall as its tallest cell.
      f.RowHeight = std::max(f.RowHeight, f.CellHeight);
      item.X = f.CellX;
      item.Y = f.RowTop;
      item.Width = s_.RightLimit;
      item.Height = f.RowHeight;
      lineFirst_ = i + 1;
      break;
    }
    case mk::TableEnd: {
      if (tables_.empty() || tables_.back().Table != table) return;
      // The bottom of the last row is added to RowPositions, so it holds one entry more than there
      // are rows. The margins are restored, and an enclosing cell grows to hold the table.
      if (s_.X > s_.LeftMargin || lineHeight_ > 0) FinishLine(i - 1);
      const TTableFrame f = tables_.back();
      tables_.pop_back();
      const int bottom = f.RowTop + f.RowHeight;
      table->RowPositions.Add(std::to_string(bottom));
      table->Height = bottom - table->Y;
      table->Width = table->TableRight();
      s_.LeftMargin = f.LeftMargin;
      s_.RightLimit = f.RightLimit;
      s_.X = s_.LeftMargin;
      s_.Y = bottom;
      item.X = s_.X;
      item.Y = bottom;
      lineHeight_ = 0;
      lineFirst_ = i + 1;
      if (!tables_.empty()) tables_.back().CellHeight = std::max(tables_.back().CellHeight, bottom - tables_.back().RowTop);
      // A table in the fixed zone sets the zone's height to the table's bottom.
      if (inFixedZone_) s_.FixedZoneHeight = bottom;
      break;
    }
    default:
      break;
  }
}

// Resets the margins and floats. It resumes at the paragraph break at or before `first`, taking
// that break's next-line top or the start-height override as Y. Otherwise it starts at item 0 with
// Y 0.
void TTopicLayouter::Start(int first, int width) {
  width_ = width;
  const int count = Count();
  if (first < 0 || first >= count) first = 0;
  s_.MarginStack.clear();
  s_.FloatSave = {};
  s_.LeftMargin = TopicLeftMargin();
  s_.RightLimit = TopicRightLimit();
  int start = 0;
  if (first > 0) {
    int brk = first;
    while (brk > 0 && Item(brk).Kind != mk::Break) --brk;
    if (Item(brk).Kind == mk::Break) {
      const TVrnObjet& b = Item(brk);
      start = brk + 1;
      s_.X = s_.LeftMargin;
      s_.Y = s_.StartHeightOverride >= 0 ? s_.StartHeightOverride : b.LayoutValues[NextLineTop];
      // When resuming inside the fixed zone, the zone's height is the Y of the break.
      if (t_.FixedZoneEnd > 0 && brk < t_.FixedZoneEnd) s_.FixedZoneHeight = b.Y;
    }
  }
  if (start == 0) {
    s_.X = s_.LeftMargin;
    s_.Y = 0;
    s_.FixedZoneHeight = 0;
    // -1 marks that no fixed zone end has been seen yet; Continue turns it into 0 at the end.
    t_.FixedZoneEnd = -1;
  }
  s_.OpenBoxes.clear();
  s_.OpenInlineBoxes.clear();
  s_.ClassStack.clear();
  s_.WidestLine = 0;
  s_.FixedZoneWidth = 0;
  s_.ContentBottom = 0;
  s_.Visible = true;
  // Lines are 10 high until a font is selected.
  s_.FontLineHeight = 10;
  s_.PendingSplit = false;
  lineFirst_ = start;
  next_ = start;
}

bool TTopicLayouter::Continue(int untilY) {
  TTopicContext& css = t_.Context();
  auto display = [&](const std::string& cls) { return cls.empty() ? std::string() : Trim(css.GetPropertyValue(cls, "display")); };

  for (; next_ < Count(); ++next_) {
    // i is an alias of next_, so PlaceTextRun's step back is kept by the loop.
    int& i = next_;
    current_ = i;
    TVrnObjet& item = Item(i);
    ReadParagraph(item);
    const bool visible = s_.Visible && visibleByStyle_;
    item.LayoutFlags[Hidden] = visible ? 0 : 1;
    const int kind = item.Kind;
    // These kinds are handled even when hidden, because they end a hidden stretch or change the
    // structure.
    const bool always = kind == mk::FontEnd || kind == mk::ParagraphEnd || (kind >= mk::If && kind <= mk::EndIf) ||
                        kind == mk::FixedZoneStart || kind == mk::FixedZoneEnd || kind == mk::Break;
    if (!visible && !always) {
      // A hidden item sits at the current point and takes no room.
      item.X = s_.X;
      item.Y = s_.Y;
      s_.ContentBottom = s_.Y + lineHeight_;
      continue;
    }
    switch (kind) {
      case mk::FNT:
      case mk::EmptyFontLine: {
        SelectFont(item);
        const std::string shown = display(item.Class);
        // display "none" hides everything up to the next FontEnd or ParagraphEnd.
        if (shown == "none") {
          visibleByStyle_ = false;
          item.LayoutFlags[Hidden] = 1;
          break;
        }
        if (shown == "block") {
          // A block class may set its paragraph's alignment from text-align; an auto left and
          // right margin with no text-align centres it.
          if (TParagraphe* p = t_.GetParagraph(item.ParagraphIndex); p != nullptr) {
            const std::string align = Trim(css.GetPropertyValue(item.Class, "text-align"));
            if (align == "left") p->Alignment = 0;
            else if (align == "right") p->Alignment = 2;
            else if (align == "center") p->Alignment = 1;
            else if (align == "justify") p->Alignment = 3;
            else if (align.empty() && Trim(css.GetPropertyValue(item.Class, "margin-left")) == "auto" &&
                     Trim(css.GetPropertyValue(item.Class, "margin-right")) == "auto")
              p->Alignment = 1;
          }
        }
        // In PDF mode, an FNT with a class opens an inline box. Its starting X is kept in
        // RoomToRight, and the matching FontEnd closes it.
        if (t_.PdfOutput && kind == mk::FNT && !item.Class.empty()) {
          t_.ApplyItemBox(item, width_);
          item.LayoutValues[RoomToRight] = s_.X;
          s_.OpenInlineBoxes.push_back(i);
          s_.ClassStack.push_back(item.Class);
          s_.X += item.Margins[Left] + item.Paddings[Left];
          s_.Y += item.Margins[Top];
        }
        if (kind == mk::EmptyFontLine) {
          item.X = s_.X;
          item.Y = s_.Y;
          item.Height = std::max(item.Height, s_.FontLineHeight);
        } else if (item.Content.find(':') != std::string::npos) {
          PlaceTextRun(i);
        } else {
          item.X = s_.X;
          item.Y = s_.Y;
        }
        break;
      }
      case mk::FontEnd: {
        visibleByStyle_ = true;
        item.LayoutFlags[Hidden] = s_.Visible ? 0 : 1;
        if (t_.PdfOutput && !s_.OpenInlineBoxes.empty()) {
          TVrnObjet& box = Item(s_.OpenInlineBoxes.back());
          s_.OpenInlineBoxes.pop_back();
          s_.ClassStack.pop_back();
          s_.X += box.Margins[Right] + box.Paddings[Right];
          s_.Y += box.Margins[Bottom];
          // An inline box is as tall as the font's line plus its paddings and 4 pixels.
          box.Height = s_.FontLineHeight + box.Paddings[Top] + box.Paddings[Bottom] + 4;
          if (display(box.Class) == "block") FinishLine(i);
        }
        item.X = s_.X;
        item.Y = s_.Y;
        break;
      }
      case mk::JMP:
      case mk::MCR:
      case mk::Text:
        // A negative font index keeps the font selected last.
        if (item.FontIndex >= 0) SelectFont(item);
        PlaceTextRun(i);
        break;
      case mk::REF:
      case mk::ROJ:
        lastBar_ = i;
        item.Width = s_.RightLimit;
        MarkBar(item, MarksHidden() ? 0 : 15);
        break;
      case mk::ComponentEnd:
      case mk::ComponentEnd + 1: {
        // The component's frame runs from the top of the last bar to the bottom of the current
        // line, plus 4.
        const int barTop = lastBar_ >= 0 ? Item(lastBar_).Y : s_.Y;
        item.X = s_.X;
        item.Y = barTop;
        item.Width = s_.RightLimit;
        item.Height = s_.Y + lineHeight_ - barTop + 4;
        if (!MarksHidden()) {
          s_.Y += 15;
          if (inFixedZone_) s_.FixedZoneHeight += 15;
        }
        break;
      }
      case mk::ICB:
        // The icon is 19 pixels wide on screen with design marks shown, and 0 otherwise.
        item.Width = (t_.PdfOutput || MarksHidden()) ? 0 : 19;
        item.X = s_.X;
        item.Y = s_.Y;
        s_.X += item.Width;
        lineHeight_ = std::max(lineHeight_, item.Height);
        break;
      case mk::PDF:
      case mk::BPG:
        item.X = s_.X;
        item.Y = s_.Y;
        item.Height = 0;
        break;
      case mk::ParagraphFormat: {
        // A paragraph class with display "none" hides the paragraph until its end. Otherwise the
        // line is closed, the format bar is drawn, and the space above and the first-line indent
        // are applied.
        const TParagraphe* p = t_.GetParagraph(item.ParagraphIndex);
        if (p != nullptr && display(p->Class) == "none") {
          visibleByStyle_ = false;
          item.LayoutFlags[Hidden] = 1;
          break;
        }
        if (s_.X > s_.LeftMargin || lineHeight_ > 0) FinishLine(i - 1);
        item.Width = s_.RightLimit;
        item.X = s_.LeftMargin - 2;
        MarkBar(item, MarksHidden() ? 0 : 15);
        // MarkBar sets X to the current X, so the bar's X is set again afterwards.
        item.X = s_.LeftMargin - 2;
        paragraphTop_ = s_.Y;
        s_.Y += spaceBefore_;
        s_.X = s_.LeftMargin + indent_[1];
        break;
      }
      case mk::ParagraphEnd: {
        if (s_.X > s_.LeftMargin || lineHeight_ > 0) FinishLine(i - 1);
        if (visibleByStyle_) {
          // The paragraph's frame runs from its format code's bar to the bottom of its last line,
          // plus the space after and 4.
          item.X = s_.LeftMargin + indent_[0] - 2;
          item.Y = paragraphTop_;
          item.Width = s_.RightLimit + indent_[0];
          item.Height = spaceAfter_ + s_.Y + lineHeight_ - item.Y + 4;
          // The space after a paragraph parts it from the next one.
          s_.Y += spaceAfter_;
          if (!MarksHidden()) {
            s_.Y += 15;
            if (inFixedZone_) s_.FixedZoneHeight += 15;
          }
        }
        visibleByStyle_ = true;
        item.LayoutFlags[Hidden] = s_.Visible ? 0 : 1;
        break;
      }
      case mk::If:
        // Conditions do not nest: Else inverts the current state and EndIf makes items visible
        // again.
        s_.Visible = css.EvalCondition(item.Content);
        break;
      case mk::Else:
        s_.Visible = !s_.Visible;
        item.LayoutFlags[Hidden] = 0;
        break;
      case mk::EndIf:
        s_.Visible = true;
        item.LayoutFlags[Hidden] = 0;
        break;
      case mk::FixedZoneStart:
        // 0 while inside the zone. After it, FixedZoneEnd is one past the end code, so GetExtent
        // reads the zone's height from that code's Y.
        t_.FixedZoneEnd = 0;
        inFixedZone_ = true;
        item.X = s_.X;
        item.Y = s_.Y;
        break;
      case mk::FixedZoneEnd: {
        // The zone's width is its widest line; the rest of the topic starts below the zone's
        // height.
        s_.FixedZoneWidth = std::max(s_.WidestLine, s_.X);
        s_.WidestLine = 0;
        s_.X = 0;
        inFixedZone_ = false;
        s_.FixedZoneHeight += lineHeight_;
        item.X = 0;
        item.Y = s_.FixedZoneHeight;
        t_.FixedZoneEnd = i + 1;
        FinishLine(i);
        s_.Y = item.Y;
        break;
      }
      case mk::Break:
        ParagraphBreak(i);
        break;
      case mk::Division: {
        item.X = s_.X;
        item.Y = s_.Y;
        // A content beginning with "END" closes the innermost box. Any other content opens a box
        // and records where it began, for absolute boxes.
        if (Trim(item.Content) == "END" || UpperCase(Trim(item.Content)).starts_with("END")) {
          LeaveItemBox();
          break;
        }
        if (display(item.Class) == "none") visibleByStyle_ = false;
        s_.OpenBoxes.push_back({i, s_.X, s_.Y});
        EnterItemBox(item);
        break;
      }
      default:
        if (IsTableKind(kind)) {
          DoTable(i);
        } else if (IsObjectKind(kind)) {
          PlaceObject(i);
        } else {
          item.X = s_.X;
          item.Y = s_.Y;
        }
        break;
    }
    s_.ContentBottom = s_.Y + lineHeight_;
    // A layout asked for the top of the page stops at a paragraph break
    // below it, outside tables, boxes, floats and the fixed zone.
    if (untilY >= 0 && kind == mk::Break && s_.Y > untilY && tables_.empty() && s_.OpenBoxes.empty() &&
        !s_.FloatSave.Active && !inFixedZone_ && s_.OpenInlineBoxes.empty()) {
      // Returning skips the loop's increment, so the next call resumes after the break.
      ++next_;
      return false;
    }
  }
  // The last line is closed, and any tables left open are dropped.
  FinishLine(Count() - 1);
  while (!tables_.empty()) tables_.pop_back();
  s_.ContentBottom = std::max(s_.ContentBottom, s_.Y);
  if (t_.FixedZoneEnd == -1) t_.FixedZoneEnd = 0;
  return true;
}

// ---------------------------------------------------------------- the holder's side

TLayoutState& TImageTopic::LayoutState() {
  // Created on first use and kept, so a paused layout's state stays with the holder.
  if (!layoutState_) layoutState_ = std::make_unique<TLayoutState>();
  return *layoutState_;
}

TPaintState& TImageTopic::PaintState() {
  if (!paintState_) paintState_ = std::make_unique<TPaintState>();
  return *paintState_;
}

// With the same width and no layout needed, only a paused layout is carried to the end. Otherwise
// the layout starts again and runs to the end.
void TImageTopic::Layout(int first, int width) {
  TLayoutState& s = LayoutState();
  if (width == s.Width && !LayoutNeeded) {
    if (s.Pending) {
      // A layout of the page's top goes on to the end.
      const std::shared_ptr<TTopicLayouter> pending = std::move(s.Pending);
      pending->Continue(-1);
    }
    return;
  }
  StartLayout(first, width);
  if (s.Pending) {
    const std::shared_ptr<TTopicLayouter> pending = std::move(s.Pending);
    pending->Continue(-1);
  }
}

// Lays out only until the first paragraph break below `bottom`, keeping the rest pending; Pending
// is dropped once the end is reached.
void TImageTopic::LayoutTop(int width, int bottom) {
  TLayoutState& s = LayoutState();
  if (width != s.Width || LayoutNeeded) StartLayout(0, width);
  if (s.Pending && s.Pending->Continue(bottom)) s.Pending.reset();
}

void TImageTopic::StartLayout(int first, int width) {
  TLayoutState& s = LayoutState();
  s.Pending.reset();
  s.Width = width;
  LayoutNeeded = false;
  // No width or no items: the extent is empty, and no layouter is kept.
  if (width <= 0 || GetItemCount() == 0) {
    // Nothing to place: an empty extent, whatever the items.
    s.WidestLine = s.FixedZoneWidth = s.FixedZoneHeight = s.ContentBottom = 0;
    s.X = s.Y = 0;
    FixedZoneEnd = 0;
    return;
  }
  s.Pending = std::make_shared<TTopicLayouter>(*this);
  s.Pending->Start(first, width);
}

// Without a layout, a default state is read. The fixed zone's height comes from the end code's Y
// when one was seen, and the width is 800 when nothing was measured.
void TImageTopic::GetExtent(int& fixedZoneHeight, int& contentBottom, int& width) const {
  static const TLayoutState none;
  const TLayoutState& s = layoutState_ ? *layoutState_ : none;
  if (FixedZoneEnd > 0 && FixedZoneEnd <= GetItemCount()) {
    fixedZoneHeight = items_[FixedZoneEnd - 1]->Y;
  } else {
    fixedZoneHeight = s.FixedZoneHeight;
  }
  contentBottom = s.ContentBottom;
  width = std::max(s.WidestLine, s.FixedZoneWidth);
  if (width == 0) width = 800;
}
