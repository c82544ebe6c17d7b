#pragma once
// A parsed topic in memory: the markup text it came from, its items in text
// order, and the side tables the items point into (paragraph formats, tables,
// fonts), with the names collected while parsing (links, bookmarks, the files
// the topic depends on). Every user of a topic (editor, previews, each
// publisher) owns its own holder.
//
// Parsing (SetText, LoadTopic, ParseFragment) applies conditional blocks,
// comments, includes, aliases and note zones; the builders turn each code into
// sized items; GetMarkup writes the items back as normalised markup, which
// parses into the same items and writes back byte for byte.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/vcl/classes.h"
#include "topic/markup/table_model.h"
#include "topic/markup/text_measure.h"
#include "topic/markup/topic_items.h"

class QImage;
class QPainter;
class TTopicContext;
struct TLayoutState;
struct TPaintState;
struct TTopicBackground;

class TImageTopic {
 public:
  // Both may be nullptr: the default context and measurer are then used.
  explicit TImageTopic(TTopicContext* context = nullptr, TTextMeasurer* measurer = nullptr);
  ~TImageTopic();
  TImageTopic(const TImageTopic&) = delete;
  TImageTopic& operator=(const TImageTopic&) = delete;

  TTopicContext& Context() const { return *context_; }
  TTextMeasurer& Measurer() const { return *measurer_; }

  // ---------------------------------------------------------------- parsing
  // Parses a text unless it equals the holder's text byte for byte.
  void SetText(std::string_view text);
  const std::string& Text() const { return text_; }
  // Reads a topic of the project with its page material and parses it; false
  // when the topic does not exist (the holder is then reset).
  bool LoadTopic(const std::string& name);
  void Parse();
  // Fills Bookmarks with the bookmarks the topic of that title defines
  // (bookmark codes, and components with a bookmark or title parameter),
  // reading its text from the topic store; nothing for an empty name or the
  // topic the holder last loaded or scanned.
  void CollectBookmarks(const std::string& name);
  // Adds the items of a piece of markup at the insertion index, clearing nothing.
  void ParseFragment(std::string_view markup);
  // The items of one code (brackets included), or a text run for a text with
  // no "<<" and no ">>".
  void DispatchCode(std::string_view code);

  // ---------------------------------------------------------------- the model
  int GetItemCount() const { return items_.Count(); }
  TVrnObjet* GetItem(int n) const;
  int GetTableCount() const { return static_cast<int>(tables_.size()); }
  TTableau* GetTable(int n) const;
  int GetParagraphCount() const { return static_cast<int>(paragraphs_.size()); }
  TParagraphe* GetParagraph(int n) const;
  int GetLinkCount() const { return LinkList.Count(); }

  // Fonts: the table holds normalised font descriptions in order of first use.
  int GetFontCount() const { return static_cast<int>(fonts_.size()); }
  const std::string& GetFontSpec(int n) const;
  // The index of a font description, its font made and added when absent.
  int GetFontIndex(std::string_view description);
  // Copies font n into `font`; nothing for an index out of range.
  void AssignFont(TTopicFont& font, int n) const;
  // The font of an item's font index (the first font for -1).
  TTopicFont FontOf(int index) const;
  void PushFont(int index) { fontStack_.push_back(index); }
  // Pops the font stack into the current font and adds a font end; nothing
  // when the stack is empty.
  void PopFont();

  void FreeObjects();
  void ClearModel();
  void Reset();

  // ---------------------------------------------------------------- item adders
  // A new item (nullptr when item creation is off); it goes to the insertion
  // index, which then moves on, or to the end.
  TVrnObjet* AddItem(int kind, int width, std::string_view marker, std::string_view content, int height);
  TVrnObjet* AddKindItem(int kind);
  TVrnObjet* AddTextItem(std::string_view text);
  void TakeStateFromItem(const TVrnObjet& item);
  int FindRunStart(int index, int kind1, int kind2) const;
  // Parses markup into items before item `index` (a single CR adds a break).
  void InsertMarkupAt(int index, std::string_view markup);

  // ---------------------------------------------------------------- writing
  std::string GetMarkup(int first, int last);
  std::string GetMarkupWithoutNotes();

  // ---------------------------------------------------------------- tables
  int GetTableColumnWidth(int table, int column) const;
  bool GetTableRowBox(int table, int row, int& x, int& width, int& top, int& height) const;
  // The box of a laid-out cell as the table draws it on a PDF page (its
  // column's edges, its row's top and height); false out of range or before
  // the layout gave the row its place.
  bool GetCellBox(int table, int row, int column, int& x, int& y, int& width, int& height) const;
  bool GetTableSize(int table, int& rows, int& columns) const;
  std::string GetRowClass(int table, int row) const;
  std::string GetCellMarkup(int table, int row, int column);
  std::string GetTableClass(int table) const;
  bool GetTableBackground(int table, TColor& color) const;
  bool HasTableBackground(int table) const;

  // ---------------------------------------------------------------- style look-ups
  // Fills an item's margins, borders and paddings from its classes.
  void ApplyItemBox(TVrnObjet& item, int availableWidth);
  TColor GetItemColor(const TVrnObjet& item, std::string_view property, TColor defaultColor);
  std::string GetItemBackgroundImage(const TVrnObjet& item);
  void GetItemBackgroundPosition(const TVrnObjet& item, int boxWidth, int boxHeight, int imageWidth, int imageHeight,
                                 int& x, int& y);
  TColor GetSubSelectorColor(const TVrnObjet& item, std::string_view name, TColor defaultColor);

  // ---------------------------------------------------------------- layout services used here
  int ItemTextWidth(const TVrnObjet& item);
  int TabbedTextWidth(const TTopicFont& font, std::string_view text);
  void JoinTextRuns(int index);
  void JoinAllTextRuns();

  // ---------------------------------------------------------------- state read by others
  std::string TopicName;   // the loaded topic
  TColor FixedZoneColor = 0xC0C0C0;
  TColor ScrollZoneColor = 0xFFFFFF;
  bool InContents = false;
  int Margin = 0;
  int Background = 0;
  int TopicKind = 0;

  TStringList LinkList;        // link targets of the topic
  TStringList TargetsFound;    // topics of the project the topic links to
  TStringList Bookmarks;       // defined by "ICB" codes; sorted, no duplicates
  TStringList Dependencies;    // files the topic depends on; sorted, no duplicates
  TStringList MenuFiles;       // sorted, no duplicates
  TStringList HeadLines;       // page-head lines of raw HTML codes
  std::string BodyAttributes;  // from raw HTML "body" codes
  std::string LoadScript;      // from raw HTML "load" codes

  // Page flags, cleared by LoadTopic.
  bool HasAnimation = false;
  bool HasMultiStateButton = false;
  bool HasExtraLinkPart = false;  // a collapsible section (a DIV with a header)
  bool HasFixedZone = false;

  // Switches.
  bool ObjectsShown = true;
  bool PicturesShown = true;
  bool NoItemCreation = false;
  bool PdfOutput = false;
  bool NoDesignMarks = false;  // previews and PDF: components show their output

  bool ErrorFlag = false;
  bool LayoutNeeded = false;
  int InsertionIndex = -1;
  int FixedZoneEnd = -1;  // set by layout
  std::string TabReplacement = "        ";

  // The table class and row class of the table being parsed: shared by all
  // holders, as a row without its own class keeps the last one across tables.
  static std::string CurrentTableClass;
  static std::string CurrentRowClass;

  // ---- editor HTML
  // The topic's markup as the HTML fragment the visual editor edits: every
  // code becomes an element with a "vr-" class and, mostly, a "vr" attribute
  // from which the editor writes the code back. Clears the topic's items.
  std::string ToEditorHtml(std::string_view markup);
  // The editor HTML of one code, brackets included.
  std::string CodeToEditorHtml(std::string_view code);
  // The conversion's own state lives in its converter, which reads the
  // parser's include table and the topic's table list.
  friend class TEditorHtmlConverter;
  // ---- backgrounds
  // Loads the screen background of the loaded topic (its Background number
  // and Margin), or background `number`; the page left margin follows.
  void LoadBackground();
  void LoadBackgroundNumber(std::uint8_t number);
  // Draws the background grid with its top-left corner at x, y.
  void PaintBackground(QPainter& canvas, int x, int y);
  // The cached picture of a file, loading it on first use; nullptr for an
  // empty name, a file that cannot be read, or when the cache is full.
  const QImage* GetBackgroundPicture(const std::string& fileName);
  // The grid and picture cache, for painting and tests.
  const TTopicBackground& BackgroundState() const;

  // ---- layout and painting
  // Places the items for a page width, from item `first` (which goes back to
  // the paragraph break before it). Nothing is done when the width and the
  // items are those of the last layout. A width of 0 or less lays out
  // nothing: the extent is then empty.
  void Layout(int first, int width);
  // Lays out, from the top, the lines down to `bottom` only (and a little
  // more), so that the top of a long topic shows at once; Layout, or a later
  // call for a lower bottom, goes on from there. The extent is then the part
  // laid out so far.
  void LayoutTop(int width, int bottom);
  // The fixed zone's height, the content's bottom and the width of the
  // widest line (800 when nothing is wider than 0).
  void GetExtent(int& fixedZoneHeight, int& contentBottom, int& width) const;
  // Draws the items that meet the visible band [scrollTop, scrollTop +
  // visibleHeight) (visibleHeight -1: every item), moved by the offsets.
  void Paint(QPainter& canvas, int xOffset, int visibleHeight, int scrollTop, int yOffset);
  void PaintRange(QPainter& canvas, int first, bool drawPictures, int bottomLimit, int topLimit, int yOffset,
                  int xOffset, int last);
  // Draws one object item with its top-left corner at x, y.
  void DrawObjectItem(QPainter& canvas, int x, TVrnObjet& item, int y);
  // The topic's text without codes: runs and links give their text, breaks
  // CR LF.
  std::string GetPlainText() const;
  TLayoutState& LayoutState();
  TPaintState& PaintState();

 private:
  // Parsing.
  void RunLoop(std::string_view text, bool fragment);
  void FlushPending();
  bool HandleInclude(std::string_view code, std::string& included);
  void DispatchKind(int kind, const std::string& content, const std::string& arguments);
  void DispatchTableCode(int kind, const std::string& content);
  void ReportError(const std::string& message);
  bool Shown() const;
  TVrnObjet* Insert(TVrnObjet* item);
  void TakeBuildingState(TVrnObjet& item, int kind);
  void ResolveLink(TVrnObjet& item, const std::string& target);
  void ResetParseState();

  // Builders of text, lists and paragraphs.
  void BuildFontItem(const std::string& argument);
  void BuildWebItem(const std::string& argument);
  void BuildComponentItem(const std::string& argument);
  void EnsureParagraph();
  void BuildAlignItem(const std::string& content);
  void BuildSpacingItem(const std::string& content, bool indent);
  void BuildFrameItem(const std::string& content);
  void BuildIntactItem();
  void SetParagraphAlignment(int value);
  void CollectMapTargets(const std::string& arguments);
  void BeginTagStyle(const std::string& tag);
  void EndTagStyle();
  void OpenBox(const std::string& argument);
  void CloseBox();
  int AlignmentOfClass(const std::string& cls, bool& found);
  // The font parameters and the alignment a class gives, read from the style
  // sheet once per parse (the sheet does not change while a topic is parsed).
  struct ClassStyle {
    std::string fontParams;
    int alignment = 0;
    bool aligned = false;
  };
  const ClassStyle& StyleOfClass(const std::string& cls);

  // Builders of object codes.
  void BuildObjectItem(int kind, const std::string& arguments);
  void BuildPictureItem(int kind, const std::string& arguments);
  void BuildHotSpotPicture(const std::string& arguments);
  void BuildJumpItem(const std::string& arguments);
  void BuildMacroItem(const std::string& arguments);
  void BuildTabSetItem(const std::string& arguments);
  TVrnObjet* BuildDivisionItem(const std::string& arguments);
  void BuildNoteReference(const std::string& content);
  void AddDependency(const std::string& file);

  std::string text_;
  TTopicContext* context_;
  TTextMeasurer* measurer_;
  TItemStore items_;
  TParagraphList paragraphs_;
  std::vector<std::unique_ptr<TTableau>> tables_;
  struct FontEntry {
    std::string description;
    std::unique_ptr<TTopicFont> font;
  };
  std::vector<FontEntry> fonts_;
  std::unordered_map<std::string, int> fontIndex_;
  // The font a description gives over each font in force, found once.
  std::unordered_map<std::string, int> fontChanges_;
  std::unordered_map<std::string, ClassStyle> classStyles_;
  TTopicFont measuringFont_;

  // Parse state.
  std::string pending_;
  bool visible_ = true;
  std::vector<bool> visibilityStack_;
  bool inComment_ = false;
  int commentSerial_ = 0;  // of the comment being read, 0 outside
  int commentCount_ = 0;
  bool swallow_ = false;
  TVrnObjet* swallowOwner_ = nullptr;
  TVrnObjet* lastReal_ = nullptr;
  bool inInclude_ = false;
  bool noNestedInclude_ = false;
  bool inNoteZone_ = false;
  bool inComponent_ = false;
  int generating_ = 0;
  int codeSerial_ = 0;
  int currentSerial_ = 0;
  int aliasDepth_ = 0;
  int loopDepth_ = 0;
  int codeDepth_ = 0;  // codes being dispatched, one inside another  // character loops running, fragments within a parse included
  std::string pendingTarget_;
  bool keepTarget_ = false;  // the pending target is kept for the items of a link's label
  std::string currentMacroLink_;
  bool macroLink_ = false;
  std::string aliasName_;
  int currentFont_ = 0;
  int previousFont_ = -1;
  int currentParagraph_ = -1;
  int currentTable_ = -1;
  int currentColumn_ = -1;
  int currentRow_ = -1;
  std::vector<int> fontStack_;
  std::vector<std::string> tableClassStack_;
  std::vector<std::string> rowFontStack_;
  std::vector<std::string> divisionStack_;
  // Lists of raw HTML.
  struct ListState {
    int kind;
    int counter;
  };
  int listKind_ = -1;
  int listDepth_ = 0;
  int listCounter_ = 0;
  std::vector<ListState> listStack_;
  std::vector<std::string> listClassStack_;
  std::vector<std::string> listFontStack_;
  bool itemClosed_ = false;
  std::string headingClass_;
  std::vector<int> tagStyleStack_;
  std::uint8_t firstSlot_ = 0;
  int secondSlot_ = 0;
  int pendingAlignment_ = -1;  // an alignment waiting for the next division
  bool paragraphBoxOpen_ = false;  // PDF output: a box opened by a classed paragraph

  // ---- backgrounds
  std::unique_ptr<TTopicBackground> background_;

  // ---- layout and painting
  friend class TTopicLayouter;
  friend class TTopicPainter;
  void StartLayout(int first, int width);
  std::unique_ptr<TLayoutState> layoutState_;
  std::unique_ptr<TPaintState> paintState_;
};
