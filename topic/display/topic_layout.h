#pragma once
// The state that laying out and painting a topic keep between calls: where
// the last layout left the pen, its margins and extent, and the painting
// switches with the cache of drawn objects and pictures. A topic holder owns
// one of each (TImageTopic::Layout, TImageTopic::Paint).
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QFont>
#include <QImage>
#include <QStaticText>

#include "platform/vcl/graphics.h"

class TTopicLayouter;
struct TVrnObjet;

// Where the layout keeps its per-item results in the item record.
namespace item_layout {
constexpr std::size_t LineEnd = 0;  // LayoutFlags: the item ends its line
constexpr std::size_t Hidden = 1;   // LayoutFlags: hidden by a condition or by a class's "display: none"
constexpr std::size_t RightEdge = 2;        // LayoutValues: x + width
constexpr std::size_t RoomToRight = 3;      // LayoutValues: from the right edge to the right limit
constexpr std::size_t NaturalWidth = 4;     // LayoutValues: a picture's own size
constexpr std::size_t NaturalHeight = 5;
constexpr std::size_t NextLineTop = 4;      // LayoutValues of a paragraph break: where the next line starts
bool IsHidden(const TVrnObjet& item);
}  // namespace item_layout

struct TLayoutState {
  int Width = -1;  // of the last layout; -1 before any
  int X = 0, Y = 0;
  int LeftMargin = 0, RightLimit = 0;
  // Set by a caller that lays out for a page of its own (the PDF writer);
  // -1 takes the background's margin on the left and 5 pixels on the right.
  int LeftMarginOverride = -1;
  int RightMarginOverride = -1;
  std::vector<std::pair<int, int>> MarginStack;  // right limit, left margin
  struct TFloat {
    bool Active = false;
    int RightLimit = 0, LeftMargin = 0, Y = 0, LineHeight = 0;
  } FloatSave;
  int WidestLine = 0;
  int FixedZoneWidth = 0;
  int FixedZoneHeight = 0;
  int ContentBottom = 0;
  int StartHeightOverride = -1;
  bool PendingSplit = false;
  struct TOpenBox {
    int Item = -1;
    int StartX = 0, StartY = 0;
  };
  std::vector<TOpenBox> OpenBoxes;
  std::vector<int> OpenInlineBoxes;
  std::vector<std::string> ClassStack;
  bool Visible = true;  // the topic's conditional flag
  int FontLineHeight = 10;
  // A layout that placed the page's top only (LayoutTop), to go on with.
  std::shared_ptr<TTopicLayouter> Pending;
};

// Drawn objects and pictures by their content, the least recently used
// dropped first once the cache holds more than `MaxEntries` bitmaps or more
// than `MaxBytes` of pixels, so that a long topic full of pictures scrolls
// from the cache without keeping every bitmap for ever.
class TDrawnItemCache {
 public:
  static constexpr std::size_t MaxEntries = 256;
  static constexpr std::size_t MaxBytes = std::size_t{64} << 20;

  const QImage* Find(const std::string& key);
  const QImage& Add(const std::string& key, QImage image);
  void Clear();
  std::size_t Count() const { return map_.size(); }
  std::size_t Bytes() const { return bytes_; }
  std::size_t Hits = 0, Misses = 0;

 private:
  using Entry = std::pair<std::string, QImage>;
  std::list<Entry> order_;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> map_;
  std::size_t bytes_ = 0;
};

struct TPaintState {
  bool Grid = true;
  bool FinalRendering = false;
  bool Selected = false;
  int GridStepX = 20, GridStepY = 20;
  TColor GridColor = 0x808080;
  TColor CurrentBackground = 0xFFFFFF;
  TDrawnItemCache Cache;
  // Whether a link target is a popup topic, asked once per target.
  std::map<std::string, bool> PopupTargets;
  // The canvas fonts of the topic's fonts, made once.
  using TFontKey = std::tuple<std::string, int, bool, bool, bool, bool>;
  struct TFontEntry {
    QFont Font;
    int Ascent = 0;
  };
  std::map<TFontKey, TFontEntry> Fonts;  // entries never move: texts keep their address
  // Shaped texts by font and text (empty for a text drawn once so far);
  // emptied when it reaches its cap.
  static constexpr std::size_t MaxTexts = 8192;
  std::unordered_map<std::string, std::optional<QStaticText>> Texts;
};
