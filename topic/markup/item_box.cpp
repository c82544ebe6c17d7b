// The box of an item (margins, borders, paddings) and the other look-ups of
// an item's classes in the project style sheet.
#include <array>

#include "services/text/string_routines.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/topic_context.h"

namespace {

// Indexes into the four-entry Paddings, BorderWidths, BorderColors and Margins arrays of an item,
// so every array is in this order and not in the top, right, bottom, left order of the CSS
// shorthands.
enum Side { Left = 0, Top = 1, Bottom = 2, Right = 3 };

// Splits a property value at spaces only, skipping runs of them; an empty or all-blank value gives
// no parts.
std::vector<std::string> Blanks(const std::string& value) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && value[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < value.size() && value[i] != ' ') ++i;
    if (i > start) parts.push_back(value.substr(start, i - start));
  }
  return parts;
}

// One to four values of a shorthand, as top, right, bottom, left.
bool Shorthand(const std::string& value, std::array<std::string, 4>& trbl) {
  // With zero or more than four parts this returns false and leaves trbl as it was, so callers
  // keep the values they already had.
  const std::vector<std::string> v = Blanks(value);
  switch (v.size()) {
    case 1: trbl = {v[0], v[0], v[0], v[0]}; return true;
    case 2: trbl = {v[0], v[1], v[0], v[1]}; return true;
    case 3: trbl = {v[0], v[1], v[2], v[1]}; return true;
    case 4: trbl = {v[0], v[1], v[2], v[3]}; return true;
    default: return false;
  }
}

// Returns a reference to a shared empty string when the item has no paragraph list or its index is
// out of range, so callers can test empty() without null checks.
const std::string& ParagraphClass(const TVrnObjet& item) {
  static const std::string none;
  if (item.Paragraphs == nullptr || item.ParagraphIndex < 0 ||
      item.ParagraphIndex >= static_cast<int>(item.Paragraphs->size()))
    return none;
  return (*item.Paragraphs)[static_cast<std::size_t>(item.ParagraphIndex)]->Class;
}

// The item's own class wins; the paragraph class is used only when the item has none.
const std::string& ClassOf(const TVrnObjet& item) { return item.Class.empty() ? ParagraphClass(item) : item.Class; }

}  // namespace

// Nothing is touched when neither class is set, so an unclassed item keeps whatever box it already
// had.
void TImageTopic::ApplyItemBox(TVrnObjet& item, int availableWidth) {
  const std::string& paragraphClass = ParagraphClass(item);
  if (item.Class.empty() && paragraphClass.empty()) return;
  item.LayoutValues[1] = availableWidth;
  item.BorderColors = {clNone, clNone, clNone, clNone};
  TTopicContext& css = *context_;
  // A positive LayoutValues[0] gives the width that horizontal sizes are measured against;
  // otherwise the available width is used.
  const int container = item.LayoutValues[0] > 0 ? item.LayoutValues[0] : availableWidth;
  auto apply = [&](const std::string& cls) {
    auto get = [&](std::string_view property) { return css.GetPropertyValue(cls, property); };
    auto horizontal = [&](const std::string& v) { return css.CssSizeToPixels(container, v); };
    // Captures item.Height by reference, so sizes read after the height line below, and all sizes
    // of the second class, are measured against the new height.
    auto vertical = [&](const std::string& v) { return css.CssSizeToPixels(item.Height, v); };
    std::array<std::string, 4> trbl;
    // The shorthand goes first so that the single-side properties after it override it side by
    // side.
    if (Shorthand(get("Padding"), trbl)) {
      item.Paddings[Top] = vertical(trbl[0]);
      item.Paddings[Right] = horizontal(trbl[1]);
      item.Paddings[Bottom] = vertical(trbl[2]);
      item.Paddings[Left] = horizontal(trbl[3]);
    }
    if (auto v = get("Padding-Top"); !v.empty()) item.Paddings[Top] = vertical(v);
    if (auto v = get("Padding-Left"); !v.empty()) item.Paddings[Left] = horizontal(v);
    if (auto v = get("Padding-Bottom"); !v.empty()) item.Paddings[Bottom] = vertical(v);
    if (auto v = get("Padding-Right"); !v.empty()) item.Paddings[Right] = horizontal(v);
    if (auto v = get("Border-Top-Width"); !v.empty()) item.BorderWidths[Top] = vertical(v);
    if (auto v = get("Border-Left-Width"); !v.empty()) item.BorderWidths[Left] = horizontal(v);
    if (auto v = get("Border-Bottom-Width"); !v.empty()) item.BorderWidths[Bottom] = vertical(v);
    if (auto v = get("Border-Right-Width"); !v.empty()) item.BorderWidths[Right] = horizontal(v);
    std::array<TColor, 4> colors{clNone, clNone, clNone, clNone};
    if (Shorthand(get("Border-Color"), trbl)) {
      const int sides[4] = {Top, Right, Bottom, Left};
      for (int i = 0; i < 4; ++i) {
        TColor c = clNone;
        if (css.CssColorToColor(trbl[static_cast<std::size_t>(i)], c)) colors[static_cast<std::size_t>(sides[i])] = c;
      }
    }
    const char* sideNames[4] = {"Border-Left-Color", "Border-Top-Color", "Border-Bottom-Color", "Border-Right-Color"};
    // A single-side colour is read only for a side the Border-Color shorthand did not set.
    for (int side : {Top, Left, Bottom, Right}) {
      TColor c = clNone;
      if (colors[static_cast<std::size_t>(side)] == clNone && css.CssColorToColor(get(sideNames[side]), c))
        colors[static_cast<std::size_t>(side)] = c;
    }
    // Only sides given a colour are copied, so the item class keeps the paragraph class's colours
    // on the other sides.
    for (int side = 0; side < 4; ++side)
      if (colors[static_cast<std::size_t>(side)] != clNone)
        item.BorderColors[static_cast<std::size_t>(side)] = colors[static_cast<std::size_t>(side)];
    // The width is read before the margins because an auto left or right margin centres the item:
    // for an available width of 600 and a width of 400, each auto side gets (600 - 400) / 2 = 100.
    if (auto v = get("width"); !v.empty()) item.Width = horizontal(v);
    auto margin = [&](int side, const std::string& v) {
      if (Trim(v) == "auto" && (side == Left || side == Right)) {
        item.Margins[static_cast<std::size_t>(side)] = (availableWidth - item.Width) / 2;
      } else {
        item.Margins[static_cast<std::size_t>(side)] = (side == Top || side == Bottom) ? vertical(v) : horizontal(v);
      }
    };
    if (Shorthand(get("Margin"), trbl)) {
      margin(Top, trbl[0]);
      margin(Right, trbl[1]);
      margin(Bottom, trbl[2]);
      margin(Left, trbl[3]);
    }
    if (auto v = get("Margin-Top"); !v.empty()) margin(Top, v);
    if (auto v = get("Margin-Left"); !v.empty()) margin(Left, v);
    if (auto v = get("Margin-Bottom"); !v.empty()) margin(Bottom, v);
    if (auto v = get("Margin-Right"); !v.empty()) margin(Right, v);
    if (auto v = get("height"); !v.empty()) item.Height = vertical(v);

    const std::string position = Trim(get("Position"));
    // Only divisions and BMP items can be placed absolutely, at the class's Top and Left; every
    // other kind is made non-absolute.
    if (item.Kind == mk::Division || item.Kind == mk::BMP) {
      item.Absolute = position == "absolute" ? 1 : 0;
      if (item.Absolute != 0) {
        item.Y = vertical(get("Top"));
        item.X = horizontal(get("Left"));
      }
    } else {
      item.Absolute = 0;
    }
    // Font lines get no top margin unless their class makes them blocks.
    if ((item.Kind == mk::FNT || item.Kind == mk::EmptyFontLine) && Trim(get("display")) != "block")
      item.Margins[Top] = 0;
    // A relative position adds its offsets to the margins, so each class that applies one adds to
    // the same margins.
    if (position == "relative") {
      item.Margins[Top] += vertical(get("Top"));
      item.Margins[Left] += horizontal(get("Left"));
    }
  };
  if (!paragraphClass.empty()) apply(paragraphClass);
  // The item class is applied after the paragraph class so it overrides it, and is skipped when it
  // is the same class, which would otherwise add relative offsets twice.
  if (!item.Class.empty() && item.Class != paragraphClass) apply(item.Class);
}

TColor TImageTopic::GetItemColor(const TVrnObjet& item, std::string_view property, TColor defaultColor) {
  TColor c = defaultColor;
  // When the property is absent or not a colour, the default is returned.
  if (!context_->CssColorToColor(context_->GetPropertyValue(ClassOf(item), property), c)) return defaultColor;
  return c;
}

std::string TImageTopic::GetItemBackgroundImage(const TVrnObjet& item) {
  const std::string value = context_->GetPropertyValue(ClassOf(item), "Background-Image");
  // The position is found in a lower-case copy and used on the original value, so "URL( pic.png )"
  // gives "pic.png"; with no closing bracket the rest of the value is taken.
  const std::size_t open = LowerCase(value).find("url(");
  if (open == std::string::npos) return {};
  const std::size_t close = value.find(')', open + 4);
  return Trim(value.substr(open + 4, close == std::string::npos ? std::string::npos : close - open - 4));
}

void TImageTopic::GetItemBackgroundPosition(const TVrnObjet& item, int boxWidth, int boxHeight, int imageWidth,
                                            int imageHeight, int& x, int& y) {
  // The first value sets the vertical position and the second the horizontal one; a missing value
  // leaves its coordinate at 0.
  const std::vector<std::string> v = Blanks(context_->GetPropertyValue(ClassOf(item), "Background-Position"));
  y = 0;
  x = 0;
  if (!v.empty()) {
    if (v[0] == "top") {
      y = 0;
    } else if (v[0] == "bottom") {
      // For a box 300 high and an image 100 high, "bottom" gives y = 200.
      y = boxHeight - imageHeight;
    } else {
      y = context_->CssSizeToPixels(boxHeight, v[0]);
    }
  }
  if (v.size() > 1) {
    if (v[1] == "left") {
      x = 0;
    } else if (v[1] == "right") {
      x = boxWidth - imageWidth;
    } else {
      x = context_->CssSizeToPixels(boxWidth, v[1]);
    }
  }
  // An image larger than its box, or a negative size, is clamped to the box's top-left corner.
  if (x < 0) x = 0;
  if (y < 0) y = 0;
}

TColor TImageTopic::GetSubSelectorColor(const TVrnObjet& item, std::string_view name, TColor defaultColor) {
  TColor c = defaultColor;
  // The selector is the item's class, a space and the name, so class "note" and name "a" read the
  // colour of "note a".
  const std::string selector = ClassOf(item) + " " + std::string(name);
  if (!context_->CssColorToColor(context_->GetPropertyValue(selector, "Color"), c)) return defaultColor;
  return c;
}
