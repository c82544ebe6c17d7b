// Parsing a topic's markup into items: the character loop, includes and the
// code dispatcher.
#include <stdexcept>

#include "services/messages/message_table.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/topic_context.h"

namespace {

// ParseFragment compares its whole input against this mark and returns at once on a match, so a
// fragment that is exactly these bytes adds no items and changes no parse state.
constexpr std::string_view kNoOutputMark = "\x05\x06\x07";
// Aliases may name other aliases; a chain deeper than this is a loop.
constexpr int kMaxAliasDepth = 16;
// Codes inside the arguments of codes (link captions, component output that
// names components): deeper than this, a code makes nothing, so that no text
// can exhaust the stack.
constexpr int kMaxCodeDepth = 100;

// One more level for as long as it lives.
class TNesting {
 public:
  // The depth goes up on construction and down on destruction, so it is restored however the scope
  // is left, including by an exception. Copies are deleted so that no second object lowers the
  // same counter again.
  explicit TNesting(int& depth) : depth_(depth) { ++depth_; }
  ~TNesting() { --depth_; }
  TNesting(const TNesting&) = delete;
  TNesting& operator=(const TNesting&) = delete;

 private:
  int& depth_;
};

// A plain, case-sensitive substring test: "ROJ(" counts wherever it stands in the code text.
bool Holds(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// The error text that a failing code leaves in the topic.
std::string CodeErrorText(const std::string& content) { return Format(MsgErrorFormat(), content); }

}  // namespace

void TImageTopic::SetText(std::string_view text) {
  // The zone colours go back to their defaults before the comparison, so even a call with an
  // unchanged text leaves them at these values, although it does not parse again.
  FixedZoneColor = 0xC0C0C0;
  ScrollZoneColor = 0xFFFFFF;
  // Texts that differ only in the case of their letters are different texts:
  // the new one is kept and parsed.
  if (text == text_) return;
  text_.assign(text);
  Parse();
}

// Clears the state that carries from one character or code to the next: pending text, visibility
// and its stack, comment and swallow state, alias nesting, the error flag and the insertion index.
// The comment counter and the code serial counter are not touched here.
void TImageTopic::ResetParseState() {
  pending_.clear();
  visible_ = true;
  visibilityStack_.clear();
  inComment_ = false;
  commentSerial_ = 0;
  swallow_ = false;
  swallowOwner_ = nullptr;
  lastReal_ = nullptr;
  aliasName_.clear();
  aliasDepth_ = 0;
  ErrorFlag = false;
  InsertionIndex = -1;
  pendingTarget_.clear();
  keepTarget_ = false;
  currentMacroLink_.clear();
}

// The compile state is reset and the model cleared before the font is chosen, so the font index
// that GetFontIndex returns belongs to the emptied model. The whole text then runs as a
// non-fragment, which is the only mode in which include codes are followed.
void TImageTopic::Parse() {
  inInclude_ = false;
  noNestedInclude_ = false;
  context_->ResetCompileState();
  ClearModel();
  std::string spec = context_->DefaultFontSpec();
  // With no project default, the text starts in this font specification.
  if (spec.empty()) spec = "Arial,12,1,";
  measuringFont_ = TTopicFont();
  currentFont_ = GetFontIndex(spec);
  AssignFont(measuringFont_, currentFont_);
  previousFont_ = -1;
  ResetParseState();
  RunLoop(text_, false);
  LayoutNeeded = true;
}

// Adds to the current model from the current state: nothing is cleared except the alias name. As a
// fragment, include codes are not followed and each top-level code resets the error flag.
void TImageTopic::ParseFragment(std::string_view markup) {
  if (markup == kNoOutputMark) return;
  aliasName_.clear();
  RunLoop(markup, true);
}

// Text is shown only when visible in both senses: not hidden by a condition or comment, and not in
// the publication's plain-text mode.
bool TImageTopic::Shown() const { return visible_ && !context_->PlainTextMode(); }

// The swap empties pending_ and hands its text to AddTextItem in one step, so no pending text can
// be added twice.
void TImageTopic::FlushPending() {
  if (pending_.empty()) return;
  std::string text;
  text.swap(pending_);
  AddTextItem(text);
}

// Each pass takes one of five cases: a CR, a comment end, a comment start, a code start "<<", or a
// run of ordinary characters, which collects in pending_ until something else flushes it. One
// include can be open at a time: its text replaces the scanned view until its end, then the outer
// text goes on after the include code.
void TImageTopic::RunLoop(std::string_view source, bool fragment) {
  const TNesting nesting(loopDepth_);
  // Only the first MarkupLength(source) characters are scanned; anything after them is never
  // parsed.
  std::string_view text = source.substr(0, MarkupLength(source));
  // While an include is open the view points into this string; noNestedInclude_ stops a second
  // include from refilling it while that view is still in use.
  std::string included;         // the text of an open include
  std::string_view outer;       // the text the include suspended
  std::size_t resume = 0;       // where the outer text goes on
  bool includeOpen = false;
  std::size_t pos = 0;
  while (true) {
    // At the end of an include, its last text is flushed before the outer text resumes, so the
    // included text never joins a run with the text after the include code.
    if (pos >= text.size()) {
      if (!includeOpen) break;
      FlushPending();
      text = outer;
      pos = resume;
      includeOpen = false;
      noNestedInclude_ = false;
      inInclude_ = false;
      continue;
    }
    const char c = text[pos];
    const std::size_t left = text.size() - pos;
    // For "a\r\nb": "a" is flushed, a break item is added unless a code swallows it, both CR and
    // LF are skipped, and "b" starts a new run. A lone LF never ends a run and stays inside the
    // text.
    if (c == '\r') {
      FlushPending();
      if (swallow_) {
        swallow_ = false;
        // Kept for writing back only when it stands on the owner's side of a
        // comment mark.
        if (swallowOwner_ != nullptr && swallowOwner_->CommentSerial == (inComment_ ? commentSerial_ : 0))
          swallowOwner_->SwallowedBreak = true;
        swallowOwner_ = nullptr;
      } else if (visible_) {
        AddKindItem(mk::Break);
      }
      // A CR takes the LF of a CR LF pair with it, and nothing else.
      pos += (left > 1 && text[pos + 1] == '\n') ? 2 : 1;
      continue;
    }
    // Visibility goes back to what it was when the comment opened; an empty stack makes the text
    // visible.
    if (c == '-' && inComment_ && left > 3 && text[pos + 1] == '-' && text[pos + 2] == '>') {
      // Outside a comment these three characters are text.
      FlushPending();
      inComment_ = false;
      commentSerial_ = 0;
      if (visibilityStack_.empty()) {
        visible_ = true;
      } else {
        visible_ = visibilityStack_.back();
        visibilityStack_.pop_back();
      }
      pos += 3;
      continue;
    }
    // A "<!--" inside a comment is skipped without a new stack entry, so one "-->" closes comments
    // of any depth. The serial comes from a counter that ResetParseState leaves alone, so comments
    // of a whole topic get different numbers.
    if (c == '<' && left > 4 && text[pos + 1] == '!' && text[pos + 2] == '-' && text[pos + 3] == '-') {
      if (!inComment_) {
        FlushPending();
        visibilityStack_.push_back(visible_);
        visible_ = false;
        inComment_ = true;
        commentSerial_ = ++commentCount_;
      }
      pos += 4;
      continue;
    }
    if (c == '<' && left > 1 && text[pos + 1] == '<') {
      FlushPending();
      const std::size_t end = ReadCodeEnd(text, pos);
      const std::string_view code = text.substr(pos, end - pos);
      pos = end;
      // An include code is dropped entirely, with no item, when an include is already open, when
      // the text is hidden, or when HandleInclude fails.
      if (!fragment && Holds(code, "ROJ(")) {
        swallow_ = false;
        swallowOwner_ = nullptr;
        if (noNestedInclude_ || !visible_ || !HandleInclude(code, included)) continue;
        // The outer view and the position after the include code are saved so the end-of-text case
        // can resume there.
        outer = text;
        resume = pos;
        text = std::string_view(included).substr(0, MarkupLength(included));
        pos = 0;
        includeOpen = true;
        noNestedInclude_ = true;
        inInclude_ = true;
        continue;
      }
      // A fragment parsed on its own tells the errors of its last code; one
      // parsed for a code of a topic leaves the topic's error standing.
      if (fragment && loopDepth_ == 1) ErrorFlag = false;
      DispatchCode(code);
      continue;
    }
    // A run of ordinary characters.
    std::size_t end = pos + 1;
    while (end < text.size()) {
      const char d = text[end];
      if (d == '\r' || d == '<' || (d == '-' && inComment_)) break;
      ++end;
    }
    // Any ordinary character, even a hidden one, cancels a swallow, so text between a swallowing
    // code and its CR keeps that break.
    swallow_ = false;
    swallowOwner_ = nullptr;
    if (visible_) pending_.append(text.substr(pos, end - pos));
    pos = end;
  }
  FlushPending();
}

// Three argument forms: "project:title" reads a topic of another project, ":title" a topic of the
// open project, ":$page" a global page, and a name without a colon the shared-content file. The
// first two forms report success even when they find no text, which includes an empty text.
bool TImageTopic::HandleInclude(std::string_view code, std::string& included) {
  const std::string argument = GetParenContent(GetMarkupContent(code));
  const std::size_t colon = argument.find(':');
  included.clear();
  if (colon != std::string::npos && colon >= 1) {
    // For "Other:Page" the project is "Other" and the title "Page"; only the first colon splits.
    included = context_->ReadProjectTopicTextByName(argument.substr(0, colon), argument.substr(colon + 1));
    return true;
  }
  if (colon == 0) {
    const std::string rest = argument.substr(1);
    if (!rest.empty() && rest[0] == '$') {
      included = context_->GetGlobalPageText(rest.substr(1));
    } else if (!context_->ReadTopicText(rest, included)) {
      included.clear();
    }
    return true;
  }
  const std::string path = context_->GetModelFilePath(argument);
  // The path is recorded as a dependency before it is checked or read.
  Dependencies.Add(path);
  if (path.empty()) return false;
  TStringList lines;
  try {
    lines.LoadFromFile(path);
  } catch (const std::exception&) {
    return false;
  }
  included = lines.Text();
  return true;
}

// Markup holding neither "<<" nor ">>", as an alias can give, is added as text. It first takes its
// state from the item that FindRunStart gives for the position after the insertion index, which is
// the last item when that index is out of range.
void TImageTopic::DispatchCode(std::string_view code) {
  if (!code.starts_with("<<") && !Holds(code, "<<") && !Holds(code, ">>")) {
    int index = InsertionIndex;
    if (index < 0 || index >= GetItemCount()) index = GetItemCount() - 1;
    const int start = FindRunStart(index + 1, mk::Text, mk::Text);
    if (const TVrnObjet* item = GetItem(start); item != nullptr) TakeStateFromItem(*item);
    AddTextItem(code);
    return;
  }
  // Any code cancels a pending swallow; it is set again only if this code swallows.
  swallow_ = false;
  swallowOwner_ = nullptr;
  if (codeDepth_ >= kMaxCodeDepth) return;
  const TNesting nesting(codeDepth_);
  const std::string content = GetMarkupContent(code);
  const std::string arguments = GetParenContent(content);
  // A name counts as an alias when the context has non-empty markup for it.
  const int kind = GetMarkupCode(content, [this](std::string_view name) { return !context_->GetAliasMarkup(name).empty(); });
  const int savedSerial = currentSerial_;
  // Each top-level code gets a new serial; codes reached through an alias keep the alias code's
  // serial, so all their items are written back once. The saved serial is restored at the end for
  // nested calls.
  if (aliasDepth_ == 0) currentSerial_ = ++codeSerial_;
  TVrnObjet* before = lastReal_;
  // A builder that throws leaves the formatted error message in the topic as text, shows it, drops
  // any pending link target and sets the error flag; parsing goes on with the next character.
  try {
    DispatchKind(kind, content, arguments);
  } catch (const std::exception&) {
    const std::string message = CodeErrorText(content);
    context_->ShowError(message);
    pendingTarget_.clear();
    AddTextItem(message);
    ErrorFlag = true;
  }
  // The line break right after a code that swallows it is written back after
  // the code; a paragraph code's own markup stands for its breaks.
  if (swallow_ && lastReal_ != nullptr && lastReal_ != before && lastReal_->Kind != mk::ParagraphFormat) {
    lastReal_->SetsSwallow = true;
    swallowOwner_ = lastReal_;
  }
  currentSerial_ = savedSerial;
}

// The same reporting as a failing code, but no error text is added to the topic.
void TImageTopic::ReportError(const std::string& message) {
  context_->ShowError(message);
  pendingTarget_.clear();
  ErrorFlag = true;
}

// Most codes act only when shown; objects and pictures also need their display switches. Condition
// codes, note zones, global blocks and BPG are handled even in hidden text, so their nesting stays
// balanced.
void TImageTopic::DispatchKind(int kind, const std::string& content, const std::string& arguments) {
  const bool shown = Shown();
  const bool objects = shown && ObjectsShown;
  const bool pictures = shown && PicturesShown;
  switch (kind) {
    case mk::FNT:
      if (!shown) return;
      if (arguments == "END") {
        PopFont();
      } else {
        BuildFontItem(arguments);
      }
      return;
    case mk::JMP:
      if (shown) BuildJumpItem(arguments);
      return;
    case mk::FIG:
    case mk::WDG:
    case mk::DS3:
    case mk::CHK:
    case mk::CBT:
    case mk::INP:
    case mk::TXT:
    case mk::DLL:
    case mk::AVI:
    case mk::TAB:
      if (objects) BuildObjectItem(kind, arguments);
      return;
    case mk::ONG:
      if (objects) BuildTabSetItem(arguments);
      return;
    case mk::SCR:
    case mk::BTN:
    case mk::DBT:
    case mk::ANI:
    case mk::BAN:
      if (shown) BuildObjectItem(kind, arguments);
      return;
    case mk::MCR:
      if (shown) BuildMacroItem(arguments);
      return;
    case mk::BMP:
    case mk::P256:
      if (pictures) BuildPictureItem(kind, arguments);
      return;
    case mk::BSP:
      if (pictures) BuildHotSpotPicture(arguments);
      return;
    case mk::MAP:
      if (objects) BuildPictureItem(kind, arguments);
      return;
    case mk::Division:
      if (!shown) return;
      BuildDivisionItem(arguments);
      swallow_ = true;
      return;
    case mk::REF:
      if (shown) BuildComponentItem(arguments);
      return;
    case mk::WEB:
      if (shown) BuildWebItem(arguments);
      return;
    case mk::Align:
    case mk::Spacing:
    case mk::Indent:
    case mk::Intact:
    // Paragraph codes swallow the following break, except an alignment code that opened or closed
    // a division box, after which the break stays.
    case mk::Frame: {
      if (!shown) return;
      const int boxes = static_cast<int>(divisionStack_.size());
      if (kind == mk::Align) BuildAlignItem(content);
      if (kind == mk::Spacing) BuildSpacingItem(content, false);
      if (kind == mk::Indent) BuildSpacingItem(content, true);
      if (kind == mk::Intact) BuildIntactItem();
      if (kind == mk::Frame) BuildFrameItem(content);
      if (kind != mk::Align || static_cast<int>(divisionStack_.size()) == boxes) swallow_ = true;
      return;
    }
    // An open paragraph box is closed as generated items. Otherwise an open paragraph gets its end
    // item, and the font stored in its format becomes current again.
    case mk::ParagraphEnd:
      if (!shown) return;
      if (paragraphBoxOpen_) {
        paragraphBoxOpen_ = false;
        ++generating_;
        CloseBox();
        --generating_;
      } else if (currentParagraph_ >= 0) {
        AddItem(mk::ParagraphEnd, 0, "c", "\xB6", 0);
        currentFont_ = paragraphs_[currentParagraph_]->FontIndex;
        currentParagraph_ = -1;
      }
      return;
    // At most 16 aliases deep; the trimmed name's markup is dispatched as one code. aliasName_
    // keeps the outermost alias's name through the whole chain.
    case mk::Alias: {
      if (!shown) return;
      if (aliasDepth_ >= kMaxAliasDepth) return;
      const std::string name = TrimText(content);
      const std::string markup = context_->GetAliasMarkup(name);
      const std::string saved = aliasName_;
      if (aliasName_.empty()) aliasName_ = name;
      ++aliasDepth_;
      DispatchCode(markup);
      --aliasDepth_;
      aliasName_ = saved;
      return;
    }
    case mk::TableStart:
    case mk::TableEnd:
    case mk::RowStart:
    case mk::RowEnd:
    case mk::CellStart:
    case mk::CellEnd:
      if (shown) DispatchTableCode(kind, content);
      return;
    case mk::FixedZoneStart:
      if (!shown) return;
      AddItem(mk::FixedZoneStart, 0, "c", content, 0);
      HasFixedZone = true;
      context_->SetFixedZoneFlag(true);
      return;
    case mk::FixedZoneEnd:
      if (!shown) return;
      context_->SetFixedZoneFlag(false);
      AddItem(mk::FixedZoneEnd, 0, "c", content, 0);
      return;
    // The condition is evaluated only when visible, so an If inside hidden text stays hidden.
    // Example: a false If pushes true and hides, and its Else sees true on the stack and shows; a
    // nested If in hidden text pushes false, so its Else keeps it hidden.
    case mk::If:
      swallow_ = true;
      visibilityStack_.push_back(visible_);
      if (visible_) visible_ = context_->EvalCondition(arguments);
      AddItem(mk::If, 0, "c", arguments, 0);
      return;
    case mk::Else:
      swallow_ = true;
      if (!visibilityStack_.empty() && visibilityStack_.back()) visible_ = !visible_;
      AddItem(mk::Else, 0, "", content, 0);
      return;
    // Comments and conditions share one stack; with it empty, the text becomes visible.
    case mk::EndIf:
      swallow_ = true;
      if (visibilityStack_.empty()) {
        visible_ = true;
      } else {
        visible_ = visibilityStack_.back();
        visibilityStack_.pop_back();
      }
      AddItem(mk::EndIf, 0, "", content, 0);
      return;
    // The bookmark is the argument with its fields substituted and trailing blanks removed.
    case mk::ICB:
      if (!shown) return;
      AddItem(mk::ICB, 18, "c", arguments, 15);
      Bookmarks.Add(TrimRight(context_->SubstituteFields(arguments)));
      return;
    case mk::PDF:
      if (objects) AddItem(mk::PDF, 0, "c", arguments, 0);
      return;
    case mk::NoteZoneStart:
      inNoteZone_ = true;
      AddItem(mk::NoteZoneStart, 0, "c", "@@@", 0);
      return;
    case mk::NoteZoneEnd:
      AddItem(mk::NoteZoneEnd, 0, "c", "###", 0);
      inNoteZone_ = false;
      return;
    case mk::GBL:
      AddItem(mk::GBL, 0, "c", content, 0);
      context_->SetGlobalBlockFlag(arguments.empty());
      return;
    case mk::Entity: {
      if (!shown) return;
      // The character stands for itself in the text run; the entity is kept
      // so that the run is written back as the entity, which no code page
      // conversion can lose.
      long long code = -1;
      const std::string digits = Trim(content.substr(1));
      if (!digits.empty() && digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string::npos)
        code = std::stoll(digits);
      char c = ' ';
      if (code > 0 && code <= 0xFFFF) c = static_cast<char>(UnicodeToAnsiCode(static_cast<std::uint16_t>(code)));
      if (TVrnObjet* item = AddTextItem(std::string(1, c)); item != nullptr) item->Entity = content;
      return;
    }
    case mk::BPG:
      AddItem(mk::BPG, 0, "c", content, 0);
      return;
    case mk::NoteReference:
      if (shown) BuildNoteReference(content);
      return;
    // These kinds add no item and change no state.
    case mk::ObjectDispatch:
    case mk::ROJ:
    case mk::NotKnown:
      return;
    default:
      // Three-letter codes the system does not know are kept as written.
      if (shown) AddItem(mk::Verbatim, 0, "c", content, 0);
      return;
  }
}

// Tables are kept in tables_ with parent links; a nested table saves its parent's row and column
// and restores them at its end. With PDF output, each table, its caption and each cell also get
// division boxes made as generated items.
void TImageTopic::DispatchTableCode(int kind, const std::string& content) {
  switch (kind) {
    case mk::TableStart: {
      ++generating_;
      // The break before a table is generated, so it is not written back.
      AddKindItem(mk::Break);
      --generating_;
      swallow_ = true;
      auto table = std::make_unique<TTableau>(content, context_);
      tableClassStack_.push_back(CurrentTableClass);
      CurrentTableClass.clear();
      if (content.starts_with("TABLE.") && content.find(':') != std::string::npos) CurrentTableClass = table->GetClass();
      TVrnObjet* division = nullptr;
      if (PdfOutput) {
        ++generating_;
        const std::string cls = CurrentTableClass.empty() ? "table" : CurrentTableClass;
        division = BuildDivisionItem(cls + "|500,100,16777215,,0,16777215,0");
        if (division != nullptr) division->Shown = false;
        const std::string& caption = table->GetCaption();
        // The caption's title is the text before its first '='; "Sales=top" gives "Sales", and a
        // caption without '=' is used whole.
        const std::string title = caption.substr(0, caption.find('='));
        if (!title.empty()) {
          const std::string captionClass = CurrentTableClass.empty() ? "caption" : CurrentTableClass + " caption";
          BuildDivisionItem(captionClass + "|500,100,16777215,,0,16777215,0");
          AddTextItem(title);
          CloseBox();
        }
        --generating_;
      }
      table->Parent = currentTable_ >= 0 ? tables_[currentTable_].get() : nullptr;
      table->ParentRow = currentRow_;
      table->ParentColumn = currentColumn_;
      currentRow_ = 0;
      currentColumn_ = 0;
      const int index = static_cast<int>(tables_.size());
      table->Index = index;
      tables_.push_back(std::move(table));
      currentTable_ = index;
      if (division != nullptr) division->TableIndex = index;
      if (TVrnObjet* item = AddItem(mk::TableStart, 0, "c", content, 0); item != nullptr)
        item->Class = tables_[index]->GetClass();
      // Row and column start at -1, so the first row code gives row 0 and the first cell code
      // column 0.
      currentRow_ = -1;
      currentColumn_ = -1;
      return;
    }
    case mk::TableEnd: {
      if (tableClassStack_.empty()) {
        CurrentTableClass.clear();
      } else {
        CurrentTableClass = tableClassStack_.back();
        tableClassStack_.pop_back();
      }
      AddItem(mk::TableEnd, 0, "c", content, 0);
      // When no table is open but at least two exist, the last one made is the one ended.
      TTableau* table = nullptr;
      if (currentTable_ >= 0) {
        table = tables_[currentTable_].get();
      } else if (tables_.size() >= 2) {
        table = tables_.back().get();
      }
      if (table != nullptr) {
        // Rows are counted from the last row index, so rows 0 to 2 give RowCount 3.
        table->RowCount = currentRow_ + 1;
        if (table->Parent != nullptr) {
          currentTable_ = table->Parent->Index;
          currentRow_ = table->ParentRow;
          currentColumn_ = table->ParentColumn;
        } else {
          currentTable_ = currentRow_ = currentColumn_ = -1;
        }
      }
      if (PdfOutput) {
        ++generating_;
        CloseBox();
        --generating_;
      }
      return;
    }
    case mk::RowStart: {
      currentColumn_ = -1;
      ++currentRow_;
      std::string marker = "c";
      // "TR.head:..." gives class "head" and marker "K". A plain row pushes an empty entry so that
      // every row end pops one.
      if (content.starts_with("TR.") && content.find(':') != std::string::npos) {
        marker = "K";
        CurrentRowClass = content.substr(3, content.find(':') - 3);
      }
      TVrnObjet* item = AddItem(mk::RowStart, 0, marker, content, 0);
      if (marker == "K") {
        rowFontStack_.push_back(std::to_string(currentFont_));
        if (item != nullptr) item->Class = CurrentRowClass;
        if (PdfOutput) {
          ++generating_;
          BuildFontItem(context_->ClassesToFontParams(CurrentRowClass) + ":");
          --generating_;
        }
      } else {
        rowFontStack_.emplace_back();
      }
      swallow_ = true;
      return;
    }
    case mk::RowEnd:
      if (!rowFontStack_.empty()) {
        int font = 0;
        // An empty entry does not parse as a number, so a plain row end leaves the font unchanged.
        if (TryStrToInt(rowFontStack_.back(), font)) currentFont_ = font;
        rowFontStack_.pop_back();
      }
      AddItem(mk::RowEnd, 0, "c", content, 0);
      swallow_ = true;
      return;
    case mk::CellStart: {
      ++currentColumn_;
      std::string marker = "c";
      std::string cls;
      // A cell takes its own TD class first, then the row's class, then the table's. In a table
      // without those it takes "th" for row 0 of a header-row table and "td" otherwise. Outside
      // any table it takes "td" only when the sheet has a rule for it.
      if (content.starts_with("TD.") && content.find(':') != std::string::npos) {
        cls = content.substr(3, content.find(':') - 3);
        marker = "K";
      } else if (!CurrentRowClass.empty()) {
        cls = CurrentRowClass;
      } else if (!CurrentTableClass.empty()) {
        cls = CurrentTableClass;
      } else if (currentTable_ >= 0) {
        cls = (currentRow_ == 0 && tables_[currentTable_]->GetHeaderRow()) ? "th" : "td";
      } else if (context_->HasRule("td")) {
        cls = "td";
      }
      if (TVrnObjet* item = AddItem(mk::CellStart, 0, marker, content, 0); item != nullptr) item->Class = cls;
      if (PdfOutput) {
        ++generating_;
        BuildDivisionItem(cls + "|500,100,16777215,,0,16777215,0");
        --generating_;
      }
      return;
    }
    case mk::CellEnd:
      if (PdfOutput) {
        ++generating_;
        CloseBox();
        --generating_;
      }
      AddItem(mk::CellEnd, 0, "c", content, 0);
      return;
  }
}

// Returns false only when the topic cannot be read. A heading (kind 3) takes its properties but no
// text is parsed.
bool TImageTopic::LoadTopic(const std::string& name) {
  Reset();
  HasAnimation = HasMultiStateButton = HasExtraLinkPart = HasFixedZone = false;
  TLoadedTopic topic;
  if (!context_->ReadTopicWithProperties(name, topic)) return false;
  FixedZoneColor = topic.FixedZoneColor;
  ScrollZoneColor = topic.ScrollZoneColor;
  InContents = topic.InContents;
  Background = topic.Background;
  Margin = topic.Margin;
  TopicKind = topic.Kind;
  if (topic.Kind == 3) return true;
  context_->SetShownTopicKind(topic.Kind);
  TopicName = name;
  std::string text = topic.Text;
  const std::string header = context_->GlobalHeader();
  // The global header, the footer (with the notes component when footnotes are on) and the
  // components are each wrapped in "<<@@@()>>" and "<<###()>>" codes: the header goes before the
  // topic text, the rest after it.
  if (!header.empty()) text = "<<@@@()>>" + header + "<<###()>>" + text;
  const std::string footer = context_->GlobalFooter();
  if (!footer.empty()) {
    if (!context_->FootnotesOn()) {
      text += "<<@@@()>>" + footer + "<<###()>>";
    } else {
      text += "<<@@@()>><<REF(notes.spr:id=" + context_->NoteIdentifier() + ",Titre=" + context_->NoteTitle() +
              ")>>" + footer + "<<###()>>";
    }
  }
  text += "<<@@@()>>" + context_->ComponentPrefix(name) + "<<###()>>";
  HeadLines.Clear();
  // The text goes straight to Parse, not through SetText, so a reload always parses and keeps the
  // loaded zone colours that SetText would reset.
  text_ = text;
  Parse();
  // The name is set again after parsing so that it holds this name whatever parsing did to it.
  TopicName = name;
  return true;
}
