#pragma once
// The items of a parsed topic and its paragraph formats.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"

class TParagraphe;
using TParagraphList = std::vector<std::unique_ptr<TParagraphe>>;

// One text run, break, object code or structural code of a topic.
struct TVrnObjet {
  const TParagraphList* Paragraphs = nullptr;  // the topic's formats, for the class of the item's paragraph
  int X = 0, Y = 0;
  int Width = 0, Height = 0;
  int LineValue = 0;
  int Descent = 0;
  int Kind = 0;
  int ParagraphIndex = -1;
  int FontIndex = -1;  // for kinds 4, 5, 117, 129, 143 and 146 only
  int PreviousFontIndex = -1;
  int TableIndex = -1;
  int Column = -1, Row = -1;
  std::array<int, 6> LayoutValues{};  // container width, available width and four more of layout
  int Absolute = 0;
  int SecondSlot = 0;
  int Reserved = 0;
  bool Editable = true;  // false for items made from a component's output
  bool Shown = true;     // false for the division made for a table with a caption
  std::array<std::uint8_t, 9> LayoutFlags{};
  bool InInclude = false;
  bool InComponent = false;
  bool InNoteZone = false;
  bool LayoutFlag = true;
  std::uint8_t FirstSlot = 0;
  bool MacroLink = false;
  bool PlainLink = false;  // the link is drawn as plain text
  std::string Class;
  TColor LinkColor = 0;
  bool HasField = false;  // the text holds "[#"
  bool HasTab = false;
  int ListStyle = -1, ListDepth = -1;
  std::string Content;
  std::string LinkTarget;
  std::string Marker;
  std::string Alias;
  std::string ResolvedTarget;
  bool External = false;
  bool OtherHelp = false;
  std::array<int, 4> Margins{};       // left, top, bottom, right
  std::array<int, 4> BorderWidths{};  // left, top, bottom, right
  std::array<TColor, 4> BorderColors{};
  std::array<int, 4> Paddings{};

  // How the item stands in the text it was parsed from, for writing it back.
  // Made by the parser for a code, not written in the text (the break before
  // a table, the boxes and bullets of lists, a component's output, ...):
  // writing the code again makes it again.
  bool Generated = false;
  // The items made by one code share a serial number (0 for text runs), so
  // that an alias or a font code with several lines is written once.
  int CodeSerial = 0;
  // The code set the swallow-next-break state, and the line break that
  // followed it was swallowed; both are written back after the code.
  bool SetsSwallow = false;
  bool SwallowedBreak = false;
  // Items made inside a comment (codes that act on the visibility, and text
  // they made visible) carry the comment's number, so that they are written
  // back inside a comment again; 0 outside comments.
  int CommentSerial = 0;
  // For a text run made from a character entity: the entity's content ("&"
  // and the number), written back as the entity.
  std::string Entity;
};

// The items of a topic in text order. Access by index is direct; inserting
// many items at one place (a fragment parsed into the start of a long topic)
// costs only the items inserted, as the free room moves to where the last
// insertion happened. The store owns the items, which it makes in blocks; an
// item taken out stays allocated until the store is cleared.
class TItemStore {
 public:
  TItemStore() = default;
  ~TItemStore();
  TItemStore(const TItemStore&) = delete;
  TItemStore& operator=(const TItemStore&) = delete;

  int Count() const { return static_cast<int>(slots_.size() - (gapEnd_ - gapStart_)); }
  TVrnObjet* operator[](int index) const {
    const std::size_t i = static_cast<std::size_t>(index);
    return slots_[i < gapStart_ ? i : i + (gapEnd_ - gapStart_)];
  }
  // A new item with the default values, not yet in the list.
  TVrnObjet* New();
  // Puts an item before `index` (Count() appends).
  void Insert(int index, TVrnObjet* item);
  void Erase(int index);
  void Clear();
  // The items as one plain list, for a pass that keeps or drops each; the
  // list may be shortened.
  std::vector<TVrnObjet*>& Flatten();

 private:
  void MoveGap(std::size_t to);
  std::vector<TVrnObjet*> slots_;
  std::size_t gapStart_ = 0, gapEnd_ = 0;
  struct Block {
    TVrnObjet* items;
    std::size_t used;
    std::size_t capacity;
  };
  std::vector<Block> blocks_;
};

// A paragraph format, made by the paragraph codes.
class TParagraphe {
 public:
  std::uint8_t Alignment = 0;  // 0 "Gauche", 1 "Centré", 2 "Droite", 3 "Justifié"
  std::uint8_t Frame = 0;      // 0 "Sans", 1 "Boite", 2 "Haut", 3 "Bas", 4 "Gauche", 5 "Droite"
  std::uint8_t Rule = 0;       // 0 "Normale", 1 "Double", 2 "Epaisse", 3 "Ombrée", 4 "Pointillée"
  bool NoSpacing = true;
  bool NoIndent = true;
  bool NotIntact = true;
  std::array<std::string, 3> Spacing;
  std::array<std::string, 3> Indent;
  std::string Class;
  int FontIndex = 0;

  std::string AlignmentName() const;
  std::string FrameName() const;
  std::string RuleName() const;
  // The format written as paragraph codes.
  std::string Markup() const;
  // The indent values in pixels at a screen resolution (centimetres with "."
  // as decimal separator; 0 when empty).
  int IndentPixels(int n, int pixelsPerInch = 96) const;
  // The spacing values as whole numbers (0 when empty or not a number).
  int SpacingValue(int n) const;
};
