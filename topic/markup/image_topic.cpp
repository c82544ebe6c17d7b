// The topic holder: its items, side tables and fonts, the item adders, the
// table queries and the style look-ups of items.
#include "topic/markup/image_topic.h"

#include "topic/display/backgrounds.h"

#include <algorithm>

#include "services/text/string_routines.h"
#include "services/toolbox/output_styles.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/topic_context.h"
#include "topic/display/topic_layout.h"

// These two static class names are shared by every TImageTopic instance, and both the constructor
// and Reset clear them, so creating or resetting any topic drops the classes the previous one
// left.
std::string TImageTopic::CurrentTableClass;
std::string TImageTopic::CurrentRowClass;

namespace {

// Fallback description for font 0 when the context supplies no default font spec.
constexpr const char* kNoFontSpec = "Arial,12,1,-";

// Sorted with duplicates ignored, so adding a name that is already present keeps a single entry.
void MakeSortedUnique(TStringList& list) {
  list.SetSorted(true);
  list.Duplicates = TDuplicates::dupIgnore;
}

// The fields of a font description (the part before ":"), four at least.
std::vector<std::string> FontFields(std::string_view font) {
  // When there is no ':', find returns npos and substr keeps the whole text; padding to four
  // fields keeps indices 0 to 3 valid, so "Arial,12" yields {"Arial","12","",""}.
  std::vector<std::string> fields = SplitArguments(font.substr(0, font.find(':')));
  while (fields.size() < 4) fields.emplace_back();
  return fields;
}

// An unset field (blank or "-" after trimming) is taken from the font in force rather than from
// the description.
bool Unset(const std::string& field) {
  const std::string t = Trim(field);
  return t.empty() || t == "-";
}

}  // namespace

// A null context or measurer is replaced by the defaults, so neither member is ever null.
TImageTopic::TImageTopic(TTopicContext* context, TTextMeasurer* measurer)
    : context_(context != nullptr ? context : &DefaultTopicContext()),
      measurer_(measurer != nullptr ? measurer : &DefaultTextMeasurer()) {
  CurrentTableClass.clear();
  CurrentRowClass.clear();
  MakeSortedUnique(Bookmarks);
  MakeSortedUnique(Dependencies);
  MakeSortedUnique(MenuFiles);
  std::string font = context_->DefaultFontSpec();
  if (font.empty()) font = kNoFontSpec;
  // Entry 0 has no font object, so AssignFont(…, 0) leaves its target unchanged; its index key is
  // the bare spec with no color or style suffix.
  fonts_.push_back({font, nullptr});
  fontIndex_.emplace(font, 0);
}

TImageTopic::~TImageTopic() = default;

// Out-of-range indices give nullptr instead of failing; GetTable and GetParagraph below follow the
// same rule.
TVrnObjet* TImageTopic::GetItem(int n) const {
  return n >= 0 && n < GetItemCount() ? items_[n] : nullptr;
}

TTableau* TImageTopic::GetTable(int n) const {
  return n >= 0 && n < GetTableCount() ? tables_[static_cast<std::size_t>(n)].get() : nullptr;
}

TParagraphe* TImageTopic::GetParagraph(int n) const {
  return n >= 0 && n < GetParagraphCount() ? paragraphs_[static_cast<std::size_t>(n)].get() : nullptr;
}

// ---------------------------------------------------------------- fonts

const std::string& TImageTopic::GetFontSpec(int n) const {
  // The static empty string lets an out-of-range index still return a valid reference.
  static const std::string none;
  return n >= 0 && n < GetFontCount() ? fonts_[static_cast<std::size_t>(n)].description : none;
}

// The description is resolved as a style reference, then completed with the measuring font's name
// and size; a first field "class.name" takes all four fields from the class when the context has
// parameters for it, otherwise only "name" is kept.
int TImageTopic::GetFontIndex(std::string_view description) {
  const std::string resolved = context_->ResolveStyleReference(description);
  const std::string completed = CompleteFontSpec(resolved, measuringFont_.Name, measuringFont_.Size);
  std::vector<std::string> fields = FontFields(completed);
  if (const std::size_t dot = fields[0].find('.'); dot != std::string::npos) {
    const std::string params = context_->ClassesToFontParams(fields[0].substr(0, dot));
    if (params != "-,-,-,-") {
      fields = FontFields(params);
    } else {
      fields[0] = fields[0].substr(dot + 1);
    }
  }
  // keepsStyle below tests the same condition as Unset on the style field.
  const bool keepsColor = Unset(fields[2]);
  const std::string style = Trim(fields[3]);
  const bool keepsStyle = style.empty() || style == "-";
  // A field left to the font in force makes another font under another one.
  std::string key = completed;
  // Example: with the color and style fields left unset, under a bold measuring font the key gains
  // "|<color>|G---", so the same text under a non-bold font gets its own entry.
  if (keepsColor) key += "|" + std::to_string(measuringFont_.Color);
  if (keepsStyle) {
    key += "|";
    key += measuringFont_.Bold ? 'G' : '-';
    key += measuringFont_.Italic ? 'I' : '-';
    key += measuringFont_.Underline ? 'U' : '-';
    key += measuringFont_.StrikeOut ? 'S' : '-';
  }
  // Found keys reuse the existing index, so each distinct key creates at most one font.
  if (auto it = fontIndex_.find(key); it != fontIndex_.end()) return it->second;

  // The new font starts as a copy of the measuring font, and only the fields that are set override
  // it.
  auto font = std::make_unique<TTopicFont>(measuringFont_);
  if (!Unset(fields[0])) font->Name = PdfOutput ? context_->MapPdfFontName(Trim(fields[0])) : Trim(fields[0]);
  // An unparseable size keeps the copied size.
  if (!Unset(fields[1])) font->Size = StrToIntDef(Trim(fields[1]), font->Size);
  if (!keepsColor) {
    // The color stops at any '&'; a value containing '$' is parsed whole with StrToIntDef, a plain
    // integer is a palette index the context converts, and anything else keeps the copied color.
    const std::string color = Trim(fields[2].substr(0, fields[2].find('&')));
    if (color.find('$') != std::string::npos) {
      font->Color = StrToIntDef(color, font->Color);
    } else if (int index = 0; TryStrToInt(color, index)) {
      font->Color = context_->PaletteIndexToColor(index);
    }
  }
  if (!keepsStyle) {
    // Each letter sets one flag and a missing letter clears it, so "GU" gives bold and underline
    // with no italic or strike-out.
    font->Bold = style.find('G') != std::string::npos;
    font->Italic = style.find('I') != std::string::npos;
    font->Underline = style.find('U') != std::string::npos;
    font->StrikeOut = style.find('S') != std::string::npos;
  }
  // The new index is the count before the push; the entry stores the completed description, not
  // the key.
  const int index = GetFontCount();
  fonts_.push_back({completed, std::move(font)});
  fontIndex_.emplace(std::move(key), index);
  return index;
}

// Does nothing when n is out of range or when the entry has no font object, such as entry 0.
void TImageTopic::AssignFont(TTopicFont& font, int n) const {
  if (n < 0 || n >= GetFontCount()) return;
  if (const TTopicFont* f = fonts_[static_cast<std::size_t>(n)].font.get(); f != nullptr) font = *f;
}

TTopicFont TImageTopic::FontOf(int index) const {
  TTopicFont font;
  // A negative index falls back to entry 0, which gives a default-constructed TTopicFont because
  // that entry has no font object.
  AssignFont(font, index < 0 ? 0 : index);
  return font;
}

// With an empty stack nothing is restored and no FontEnd item is added.
void TImageTopic::PopFont() {
  if (fontStack_.empty()) return;
  currentFont_ = fontStack_.back();
  fontStack_.pop_back();
  AddItem(mk::FontEnd, 0, "F", "END", 0);
}

// ---------------------------------------------------------------- clearing

void TImageTopic::FreeObjects() {
  // Only the paint cache is cleared, and only when a paint state exists.
  if (paintState_) paintState_->Cache.Clear();
}

// fonts_ is emptied here as well, so after ClearModel alone GetFontSpec(0) returns the empty
// string; Reset adds entry 0 back.
void TImageTopic::ClearModel() {
  items_.Clear();
  paragraphs_.clear();
  tables_.clear();
  fonts_.clear();
  fontIndex_.clear();
  fontChanges_.clear();
  classStyles_.clear();
  LinkList.Clear();
  TargetsFound.Clear();
  Bookmarks.Clear();
  Dependencies.Clear();
  MenuFiles.Clear();
  BodyAttributes.clear();
  LoadScript.clear();
  ErrorFlag = false;
  swallow_ = false;
  swallowOwner_ = nullptr;
  lastReal_ = nullptr;
  inInclude_ = noNestedInclude_ = inNoteZone_ = inComponent_ = false;
  generating_ = 0;
  pendingTarget_.clear();
  keepTarget_ = false;
  currentMacroLink_.clear();
  macroLink_ = false;
  aliasName_.clear();
  currentFont_ = 0;
  // -1 means no earlier font; AddTextItem uses it when the current font is negative.
  previousFont_ = -1;
  // -1 marks being outside any paragraph, table, column or row; TakeBuildingState copies these
  // into every item.
  currentParagraph_ = currentTable_ = currentColumn_ = currentRow_ = -1;
  InsertionIndex = -1;
  paragraphBoxOpen_ = false;
  pendingAlignment_ = -1;
  firstSlot_ = 0;
  secondSlot_ = 0;
  // The state of lists, headings and boxes belongs to one parse.
  fontStack_.clear();
  tableClassStack_.clear();
  rowFontStack_.clear();
  divisionStack_.clear();
  listKind_ = -1;
  listDepth_ = 0;
  listCounter_ = 0;
  listStack_.clear();
  listClassStack_.clear();
  listFontStack_.clear();
  itemClosed_ = false;
  headingClass_.clear();
  tagStyleStack_.clear();
  LayoutNeeded = true;
}

// Beyond ClearModel, this also clears visibility, comment state, head lines, name and text, then
// rebuilds font 0 the same way the constructor does.
void TImageTopic::Reset() {
  ClearModel();
  visibilityStack_.clear();
  visible_ = true;
  inComment_ = false;
  HeadLines.Clear();
  TopicName.clear();
  text_.clear();
  CurrentTableClass.clear();
  CurrentRowClass.clear();
  FreeObjects();
  std::string font = context_->DefaultFontSpec();
  if (font.empty()) font = kNoFontSpec;
  fonts_.push_back({font, nullptr});
  fontIndex_.emplace(font, 0);
}

// ---------------------------------------------------------------- item adders

TVrnObjet* TImageTopic::Insert(TVrnObjet* item) {
  // Every item is stamped with the parse state: it is generated while generating_ is above zero,
  // and it carries the comment serial only inside a comment.
  item->Paragraphs = &paragraphs_;
  item->Generated = generating_ > 0;
  item->CodeSerial = currentSerial_;
  item->CommentSerial = inComment_ ? commentSerial_ : 0;
  // An InsertionIndex of -1 or past the end appends; otherwise, starting at 3, two adders place
  // their items at 3 and 4.
  if (InsertionIndex < 0 || InsertionIndex >= GetItemCount()) {
    items_.Insert(GetItemCount(), item);
  } else {
    items_.Insert(InsertionIndex, item);
    // Every adder moves on, so that the items of a piece of markup inserted
    // in the middle of a topic keep their order.
    ++InsertionIndex;
  }
  // lastReal_ always points at the most recently added item that was not generated.
  if (!item->Generated) lastReal_ = item;
  LayoutNeeded = true;
  return item;
}

void TImageTopic::TakeBuildingState(TVrnObjet& item, int kind) {
  item.Kind = kind;
  item.FirstSlot = firstSlot_;
  // firstSlot_ is consumed by a single item, while secondSlot_ carries over to every following
  // item.
  firstSlot_ = 0;
  item.SecondSlot = secondSlot_;
  // Only these kinds get the current font index; all other kinds get -1.
  switch (kind) {
    case mk::FNT:
    case mk::JMP:
    case mk::MCR:
    case mk::FixedZoneEnd:
    case mk::Text:
    case mk::ParagraphFormat:
      item.FontIndex = currentFont_;
      break;
    default:
      item.FontIndex = -1;
  }
  item.PreviousFontIndex = previousFont_;
  item.Editable = !inComponent_;
  item.InComponent = inComponent_;
  item.InInclude = inInclude_;
  item.InNoteZone = inNoteZone_;
  item.ListStyle = listKind_;
  item.ListDepth = listDepth_;
  item.ParagraphIndex = currentParagraph_;
  item.TableIndex = currentTable_;
  item.Column = currentColumn_;
  item.Row = currentRow_;
  item.Alias = aliasName_;
  item.MacroLink = macroLink_;
}

TVrnObjet* TImageTopic::AddItem(int kind, int width, std::string_view marker, std::string_view content, int height) {
  // Returns nullptr with no other effect when item creation is switched off.
  if (NoItemCreation) return nullptr;
  TVrnObjet* item = items_.New();
  TakeBuildingState(*item, kind);
  std::string mark(marker);
  // A picture marker "X.cls" is split into the marker "X" and the class "cls".
  if (kind == mk::BMP) {
    if (const std::size_t dot = mark.find('.'); dot != std::string::npos) {
      item->Class = mark.substr(dot + 1);
      mark.erase(dot);
    }
  }
  item->Marker = std::move(mark);
  // Only ASCII letters are upper-cased.
  for (char& c : item->Marker)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  item->Content.assign(content);
  item->Width = width;
  item->Height = height;
  if (kind == mk::FNT) {
    // Field and tab flags look only at the text after the first ':'; with no colon both stay
    // false.
    const std::size_t colon = item->Content.find(':');
    const std::string_view inline_ =
        colon == std::string::npos ? std::string_view() : std::string_view(item->Content).substr(colon + 1);
    item->HasField = inline_.find("[#") != std::string_view::npos;
    item->HasTab = inline_.find('\t') != std::string_view::npos;
  }
  if (PdfOutput) item->Descent = measurer_->Metrics(FontOf(currentFont_)).Descent;
  // Jumps and macros carry their own target, also inside a macro's caption.
  const bool ownTarget = kind == mk::JMP || kind == mk::MCR;
  // Jumps and macros, and any item outside a macro caption, use pendingTarget_; other items inside
  // a caption use the caption's link.
  const std::string target = (ownTarget || currentMacroLink_.empty()) ? pendingTarget_ : currentMacroLink_;
  // A jump, or any item with a target, gets one link color; a macro with no target gets another;
  // other items keep their color.
  if (kind == mk::JMP || !target.empty()) {
    item->LinkColor = 0x008000;
  } else if (kind == mk::MCR) {
    item->LinkColor = 0xFF0000;
  }
  TVrnObjet* raw = Insert(item);
  if (!target.empty()) ResolveLink(*raw, target);
  // Unless keepTarget_ is set, a pending target applies to this one item only.
  if (!keepTarget_) pendingTarget_.clear();
  return raw;
}

TVrnObjet* TImageTopic::AddKindItem(int kind) {
  if (NoItemCreation) return nullptr;
  TVrnObjet* item = items_.New();
  TakeBuildingState(*item, kind);
  return Insert(item);
}

TVrnObjet* TImageTopic::AddTextItem(std::string_view text) {
  // The swallow state is reset even when no item gets created.
  swallow_ = false;
  swallowOwner_ = nullptr;
  if (NoItemCreation) return nullptr;
  LayoutNeeded = true;
  TVrnObjet* item = items_.New();
  TakeBuildingState(*item, mk::Text);
  if (currentFont_ < 0) item->FontIndex = previousFont_;
  // In PDF output tabs are replaced in the content, but HasTab is still computed from the original
  // text.
  item->Content = PdfOutput ? ReplaceAll(text, "\t", TabReplacement) : std::string(text);
  item->Class = headingClass_;
  item->HasField = text.find("[#") != std::string_view::npos;
  item->HasTab = text.find('\t') != std::string_view::npos;
  // The order here is the reverse of AddItem: the macro link wins over the pending target;
  // LinkTarget is always stored, but the link is resolved only for PDF output.
  const std::string target = !currentMacroLink_.empty() ? currentMacroLink_ : pendingTarget_;
  item->LinkTarget = target;
  const TTopicFont font = FontOf(item->FontIndex);
  item->Width = ItemTextWidth(*item);
  // When fields are present, height is measured on the text after the context substitutes them.
  item->Height = item->HasField ? measurer_->TextHeight(font, context_->SubstituteFields(item->Content))
                                 : measurer_->TextHeight(font, item->Content);
  if (PdfOutput) {
    item->Descent = measurer_->Metrics(font).Descent;
    if (!target.empty()) item->LinkColor = 0xFF0000;
  }
  TVrnObjet* raw = Insert(item);
  if (PdfOutput && !target.empty()) ResolveLink(*raw, target);
  return raw;
}

void TImageTopic::ResolveLink(TVrnObjet& item, const std::string& pending) {
  const std::string target = Trim(pending);
  item.LinkTarget = target;
  item.PlainLink = target.find('%') != std::string::npos;
  std::size_t from = 0;
  // The macro starts after '%' or after a later '!'; for "a%b!Topic" it is "Topic", and when '!'
  // comes before '%', the '%' wins.
  if (const std::size_t p = target.find('%'); p != std::string::npos) from = p + 1;
  if (const std::size_t p = target.find('!'); p != std::string::npos && p + 1 > from) from = p + 1;
  const std::string macro = target.substr(from);
  const std::string converted = context_->ConvertMacroToLink(macro, TopicName);
  std::string name = converted.empty() ? macro : converted;
  name = name.substr(0, name.find('>'));
  const bool exists = !name.empty() && context_->TopicExists(name);
  // Resolution order: an existing topic, then an http, mailto: or ftp: address, then a
  // ':'-prefixed target minus the colon, then the macro's text after '>' (so "win>Topic" gives
  // "Topic").
  if (!exists && !target.starts_with(':')) item.LinkColor = 0x0000FF;
  if (exists) {
    TargetsFound.Add(name);
    item.ResolvedTarget = name;
  } else if (!converted.empty() && converted.find(':') != std::string::npos &&
             (converted.starts_with("http") || converted.starts_with("mailto:") || converted.starts_with("ftp:"))) {
    item.ResolvedTarget = converted;
    item.External = true;
  } else if (target.starts_with(':')) {
    item.ResolvedTarget = target.substr(1);
  } else {
    const std::size_t gt = macro.find('>');
    item.ResolvedTarget = gt == std::string::npos ? macro : macro.substr(gt + 1);
  }
  // LinkList gets every resolved target, whichever branch produced it.
  LinkList.Add(item.ResolvedTarget);
}

void TImageTopic::TakeStateFromItem(const TVrnObjet& item) {
  inNoteZone_ = item.InNoteZone;
  inInclude_ = item.InInclude;
  // An FNT item whose content has no ':' restores the font that was in force before it, not its
  // own font.
  if (item.Kind == mk::FNT && item.Content.find(':') == std::string::npos) {
    currentFont_ = item.PreviousFontIndex;
  } else {
    currentFont_ = item.FontIndex;
  }
  inComponent_ = item.InComponent;
  listKind_ = item.ListStyle;
  // A negative list depth is clamped to 0.
  listDepth_ = item.ListDepth < 0 ? 0 : item.ListDepth;
  currentParagraph_ = item.ParagraphIndex;
  currentTable_ = item.TableIndex;
  currentColumn_ = item.Column;
  currentRow_ = item.Row;
  aliasName_ = item.Alias;
}

int TImageTopic::FindRunStart(int index, int kind1, int kind2) const {
  // The search never goes below FixedZoneEnd when the index lies past it; otherwise it stops at 0,
  // and when nothing matches the result is that stop.
  const int stop = std::max(0, (FixedZoneEnd >= 0 && index > FixedZoneEnd) ? FixedZoneEnd : 0);
  int found = stop;
  for (int i = std::min(index, GetItemCount()) - 1; i >= stop; --i) {
    const int kind = items_[i]->Kind;
    if (kind == kind1 || kind == kind2) {
      found = i;
      break;
    }
  }
  // Steps back over directly preceding list tags; with WEB "ul" at 5, "li" at 6 and a match at 7,
  // the result is 5, since tags are compared upper-cased.
  while (found > stop) {
    const TVrnObjet& before = *items_[found - 1];
    if (before.Kind != mk::WEB) break;
    const std::string tag = UpperCase(before.Content);
    if (tag != "LI" && tag != "UL" && tag != "\\UL" && tag != "OL" && tag != "\\OL") break;
    --found;
  }
  return found;
}

void TImageTopic::InsertMarkupAt(int index, std::string_view markup) {
  if (index < 0) return;
  // An index at or past the end appends; a single "\r" becomes a Break item instead of being
  // parsed.
  InsertionIndex = index < GetItemCount() ? index : -1;
  if (markup == "\r") {
    AddKindItem(mk::Break);
  } else {
    ParseFragment(markup);
  }
  LayoutNeeded = true;
  // Resetting to -1 makes later adders append again.
  InsertionIndex = -1;
}

// ---------------------------------------------------------------- tables

int TImageTopic::GetTableColumnWidth(int table, int column) const {
  const TTableau* t = GetTable(table);
  return t != nullptr ? t->GetColumnWidth(column) : 0;
}

bool TImageTopic::GetTableRowBox(int table, int row, int& x, int& width, int& top, int& height) const {
  const TTableau* t = GetTable(table);
  // Both row and row+1 need a position, since the height is their difference; positions that do
  // not parse count as 0.
  if (t == nullptr || row < 0 || row + 1 >= t->RowPositions.Count()) return false;
  // The box spans from the first column's left edge to the last column's right edge, with a 5
  // offset on x and, in PDF output only, on top.
  x = t->X + 5;
  width = t->ColumnRight(t->GetColumnCount() - 1) - t->ColumnLeft(0);
  top = StrToIntDef(t->RowPositions[row], 0) + (PdfOutput ? 5 : 0);
  height = StrToIntDef(t->RowPositions[row + 1], 0) - StrToIntDef(t->RowPositions[row], 0);
  return true;
}

bool TImageTopic::GetCellBox(int table, int row, int column, int& x, int& y, int& width, int& height) const {
  const TTableau* t = GetTable(table);
  if (t == nullptr || !t->IsColumn(column) || row < 0 || row + 1 >= t->RowPositions.Count()) return false;
  x = t->X + t->ColumnLeft(column);
  width = t->X + t->ColumnRight(column) - x;
  y = StrToIntDef(t->RowPositions[row], 0);
  height = StrToIntDef(t->RowPositions[row + 1], 0) - y;
  // The outputs are written even when the cell turns out empty and false is returned.
  return width > 0 && height > 0;
}

bool TImageTopic::GetTableSize(int table, int& rows, int& columns) const {
  const TTableau* t = GetTable(table);
  if (t == nullptr) return false;
  rows = t->RowCount;
  columns = t->GetColumnCount();
  return rows >= 0 && columns >= 0;
}

std::string TImageTopic::GetRowClass(int table, int row) const {
  if (GetTable(table) == nullptr) return {};
  for (int i = 0; i < GetItemCount(); ++i) {
    const TVrnObjet* item = items_[i];
    // The first RowStart item of that table and row decides; only content shaped like "TR.cls:…"
    // yields a class.
    if (item->Kind == mk::RowStart && item->TableIndex == table && item->Row == row) {
      const std::string& c = item->Content;
      if (c.starts_with("TR.") && c.find(':') != std::string::npos) return c.substr(3, c.find(':') - 3);
      return {};
    }
  }
  return {};
}

std::string TImageTopic::GetCellMarkup(int table, int row, int column) {
  if (GetTable(table) == nullptr) return {};
  int start = -1;
  for (int i = 0; i < GetItemCount(); ++i) {
    const TVrnObjet& item = *items_[i];
    if (item.Kind == mk::CellStart && item.TableIndex == table && item.Row == row && item.Column == column) {
      start = i;
      break;
    }
  }
  if (start < 0) return {};
  const TVrnObjet& cell = *items_[start];
  std::string out;
  bool hasClass = false;
  // The rebuilt markup is "TD.cls:" when there is a class, then the trimmed text after '@', then
  // the cell items' own markup.
  if (cell.Content.starts_with("TD.") && cell.Content.find(':') != std::string::npos) {
    out = "TD." + cell.Content.substr(3, cell.Content.find(':') - 3) + ":";
    hasClass = true;
  }
  if (const std::size_t at = cell.Content.find('@'); at != std::string::npos) out += Trim(cell.Content.substr(at + 1));
  // The cell's items run to its end code at the same nesting.
  int first = start + 1;
  // last = first - 1 leaves an empty range when the end code directly follows; without an end code
  // the range runs to the last item.
  int last = first - 1;
  for (int i = first; i < GetItemCount(); ++i) {
    const TVrnObjet& item = *items_[i];
    if (item.Kind == mk::CellEnd && item.TableIndex == table) break;
    last = i;
  }
  // With a class prefix, a leading EmptyFontLine item is left out of the rebuilt markup.
  if (hasClass && first <= last && items_[first]->Kind == mk::EmptyFontLine) ++first;
  if (first <= last) out += GetMarkup(first, last);
  return out;
}

std::string TImageTopic::GetTableClass(int table) const {
  const TTableau* t = GetTable(table);
  return t != nullptr ? t->GetClass() : std::string();
}

bool TImageTopic::GetTableBackground(int table, TColor& color) const {
  const TTableau* t = GetTable(table);
  return t != nullptr && t->GetBackground(color);
}

bool TImageTopic::HasTableBackground(int table) const {
  // Only the result matters, so the color is discarded.
  TColor unused = 0;
  return GetTableBackground(table, unused);
}
