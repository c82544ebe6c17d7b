// Drawing a laid-out topic on a QPainter (over a QImage): background, design
// grid, text runs and links, class boxes, tables, pictures, objects, the
// marks only an author sees and paragraph frames. Painting moves items by the
// offsets for the draw only; it never changes the layout.
#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QStaticText>
#include <QString>
#include <algorithm>
#include <cstdint>

#include "services/text/encoding.h"
#include "platform/vcl/sysutils.h"
#include "services/text/string_routines.h"
#include "topic/display/backgrounds.h"
#include "topic/display/object_drawing.h"
#include "topic/display/object_params.h"
#include "topic/display/topic_layout.h"
#include "topic/display/wingdings.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/topic_context.h"
#include "topic/pictures/picture_loader.h"
#include "topic/pictures/program_pictures.h"

namespace {

using namespace item_layout;

// Indexes into an item's four-element Paddings, Margins, BorderWidths and BorderColors arrays. The
// order is left, top, bottom, right, not the usual left, top, right, bottom.
enum Side { Left = 0, Top = 1, Bottom = 2, Right = 3 };

// Tab stops in Text fall every 50 pixels from the start of the run. A part that ends at pixel 73
// moves the pen to (73/50+1)*50 = 100. One that ends at exactly 100 moves it to 150.
constexpr int kTabStop = 50;
constexpr TColor kButtonShadow = 0x808080;  // the system colour a selection is drawn on
constexpr TColor kComponentColor = 0x72B487;
constexpr TColor kSharedIncludeColor = 0xFFA201;
constexpr TColor kIncludeColor = 0xFF0000;
constexpr TColor kParagraphColor = 0x0000FF;
constexpr TColor kShadowGrey = 0xC0C0C0;

// Topic strings are narrow. Each string the painter hands to Qt is widened with AnsiToUtf16 and
// built as UTF-16.
QString ToQString(std::string_view text) {
  const std::u16string wide = AnsiToUtf16(text);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

// A font size of zero or below becomes 1 point, because setPointSize needs a positive size.
QFont ToQFont(const TTopicFont& font) {
  QFont f(ToQString(font.Name));
  f.setPointSize(font.Size > 0 ? font.Size : 1);
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.StrikeOut);
  return f;
}

// Kinds in the ROJ..EndIf and MAP..Division ranges, and paragraph formats, skip Range's tests
// against the top and bottom limits. They are painted wherever they lie. The ranges depend on the
// order of the mk values.
bool AlwaysDrawn(int kind) {
  return (kind >= mk::ROJ && kind <= mk::EndIf) || kind == mk::ParagraphFormat || (kind >= mk::MAP && kind <= mk::Division);
}

// Kinds that Item's default branch sends to Object, and only when the topic shows objects and the
// item itself is shown.
bool IsObjectKind(int kind) {
  return (kind >= mk::FIG && kind <= mk::INP) || kind == mk::BSP || kind == mk::TXT || kind == mk::ONG ||
         kind == mk::DLL || kind == mk::DBT || kind == mk::ANI || kind == mk::ICB || kind == mk::BAN ||
         kind == mk::Division;
}

// A one-pixel dotted pen, used for the author's marks and for the underlines of frames and
// components.
QPen DottedPen(TColor color) {
  QPen pen(ToQColor(color));
  pen.setStyle(Qt::DotLine);
  pen.setWidth(1);
  return pen;
}

}  // namespace

// A painter is made afresh for each PaintRange or DrawObjectItem call, over one topic and one
// canvas. What must last between repaints lives in the topic's TPaintState (p_). pictures_ and
// lastFont_ last only as long as this painter.
class TTopicPainter {
 public:
  // Holds references only, so the topic and the canvas must outlive the painter.
  TTopicPainter(TImageTopic& topic, QPainter& canvas) : t_(topic), c_(canvas), p_(topic.PaintState()) {}
  void Range(int first, bool pictures, int bottomLimit, int topLimit, int yOffset, int xOffset, int last);
  void Object(int x, TVrnObjet& item, int y);

 private:
  void Item(TVrnObjet& item, int xOffset, int yOffset);
  void Text(const TVrnObjet& item);
  void ClassBox(const TVrnObjet& item);
  void Grid(int xOffset, int yOffset);
  void Picture(const TVrnObjet& item);
  void AuthorMark(const TVrnObjet& item);
  void ParagraphFrame(const TVrnObjet& item, const TParagraphe* format);
  void StandIn(QPainter& canvas, const TVrnObjet& item, const QRect& box);
  // Draws an object of a cached kind at 0, 0; false for kinds without a painter.
  bool PaintObject(QPainter& canvas, const TVrnObjet& item);
  void TableLines(const TTableau& table, int xOffset, int yOffset);
  // Author marks show only outside the final rendering and when the topic does not turn design
  // marks off.
  bool MarksShown() const { return !p_.FinalRendering && !t_.NoDesignMarks; }
  bool IsPopup(const std::string& target);
  const TPaintState::TFontEntry& FontEntry(const TTopicFont& font);
  const QStaticText* StaticText(const TPaintState::TFontEntry& font, const std::string& text);

  TImageTopic& t_;
  QPainter& c_;
  TPaintState& p_;
  bool pictures_ = true;
  // Lets Text skip setFont when runs in a row share a font. Any code that puts another font on c_
  // must set this to nullptr, as StandIn, AuthorMark and the AVI and TXT objects do.
  const TPaintState::TFontEntry* lastFont_ = nullptr;  // the canvas's font
};

// Keyed on name, size and the four style flags. The first use builds the QFont and its ascent. The
// returned reference stays valid because std::map nodes never move, and lastFont_ and StaticText
// rely on that.
const TPaintState::TFontEntry& TTopicPainter::FontEntry(const TTopicFont& font) {
  TPaintState::TFontKey key{font.Name, font.Size, font.Bold, font.Italic, font.Underline, font.StrikeOut};
  auto it = p_.Fonts.find(key);
  if (it == p_.Fonts.end()) {
    const QFont f = ToQFont(font);
    it = p_.Fonts.emplace(std::move(key), TPaintState::TFontEntry{f, QFontMetrics(f).ascent()}).first;
  }
  return it->second;
}

// Texts keep their shaped glyphs between repaints, as a scrolled page
// draws the same runs again and again. A text is shaped for keeping the
// second time it is drawn, so that a page drawn once costs no more than
// plain drawing; nullptr the first time.
const QStaticText* TTopicPainter::StaticText(const TPaintState::TFontEntry& font, const std::string& text) {
  // The key starts with the entry's address, so the same text in two fonts is shaped twice. The
  // address is stable because entries in Fonts never move.
  std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(&font));
  key += '|';
  key += text;
  auto it = p_.Texts.find(key);
  if (it == p_.Texts.end()) {
    // At the cap the whole map is dropped, not one entry. Every text then starts again from its
    // unshaped first draw.
    if (p_.Texts.size() >= TPaintState::MaxTexts) p_.Texts.clear();
    p_.Texts.emplace(std::move(key), std::nullopt);
    return nullptr;
  }
  // On the second draw the text is shaped as plain text for this font with an identity transform.
  // Later draws reuse the shaped copy. drawStaticText places it by its top-left corner, so Text
  // passes item.Y and not the baseline.
  if (!it->second) {
    QStaticText shaped(ToQString(text));
    shaped.setTextFormat(Qt::PlainText);
    shaped.setPerformanceHint(QStaticText::AggressiveCaching);
    shaped.prepare(QTransform(), font.Font);
    it->second = std::move(shaped);
  }
  return &*it->second;
}

// Each target's answer is stored in PopupTargets, so a target's topic is read at most once. An
// empty target, or one that cannot be read, counts as not a popup, and that answer is stored too.
bool TTopicPainter::IsPopup(const std::string& target) {
  auto it = p_.PopupTargets.find(target);
  if (it != p_.PopupTargets.end()) return it->second;
  TLoadedTopic loaded;
  const bool popup = !target.empty() && t_.Context().ReadTopicWithProperties(target, loaded) && loaded.Kind == 2;
  p_.PopupTargets.emplace(target, popup);
  return popup;
}

// The text shown depends on the kind. FNT shows what follows its first colon, and an FNT without a
// colon draws nothing. JMP and MCR show what comes before the first '^', or all of the content
// when there is none.
void TTopicPainter::Text(const TVrnObjet& item) {
  const TTopicFont font = t_.FontOf(item.FontIndex);
  std::string text;
  if (item.Kind == mk::FNT) {
    const std::size_t colon = item.Content.find(':');
    if (colon == std::string::npos) return;
    text = item.Content.substr(colon + 1);
  } else if (item.Kind == mk::JMP || item.Kind == mk::MCR) {
    text = item.Content.substr(0, item.Content.find('^'));
  } else {
    text = item.Content;
  }
  // Fields are substituted only when "[#" appears, which spares the context lookup for plain runs.
  if (text.find("[#") != std::string::npos) text = t_.Context().SubstituteFields(text);
  // The link colour replaces the font's colour only when there is a link target and the link is
  // not plain.
  const bool link = !item.LinkTarget.empty() && !item.PlainLink;
  TColor color = link ? item.LinkColor : font.Color;
  const TPaintState::TFontEntry& entry = FontEntry(font);
  if (&entry != lastFont_) {
    c_.setFont(entry.Font);
    lastFont_ = &entry;
  }
  const int x = item.X + item.Paddings[Left];
  const int width = item.Width;
  // When selected, the item's box is filled with the button-shadow grey and the text colour's RGB
  // is inverted. Black 0x000000 becomes 0xFFFFFF, for example. The fill starts at item.X, while
  // the text starts after the left padding.
  if (p_.Selected) {
    c_.fillRect(QRect(item.X, item.Y, width, item.Height), ToQColor(kButtonShadow));
    color = 0xFFFFFF - (ColorToRGB(color) & 0xFFFFFF);
  }
  c_.setPen(ToQColor(color));
  const int baseline = item.Y + entry.Ascent;
  // Tabs are expanded only when the output is not PDF. Otherwise the run is drawn in one piece.
  // drawText takes a baseline, which is why the baseline is Y plus the font's ascent, while shaped
  // text takes its top.
  if (text.find('\t') == std::string::npos || t_.PdfOutput) {
    if (const QStaticText* shaped = StaticText(entry, text); shaped != nullptr) {
      c_.drawStaticText(x, item.Y, *shaped);
    } else {
      c_.drawText(x, baseline, ToQString(text));
    }
  } else {
    // Tab stops every 50 pixels from the run's start, as the run was measured.
    int pen = 0;
    // Each part is measured with the topic's own measurer, the same one layout uses, so the tab
    // stops land where layout placed them.
    std::size_t start = 0;
    while (true) {
      const std::size_t tab = text.find('\t', start);
      const std::string part = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      c_.drawText(x + pen, baseline, ToQString(part));
      pen += t_.Measurer().TextWidth(font, part);
      if (tab == std::string::npos) break;
      // Moves to the next multiple of 50 strictly past the pen. A pen at 0 after an empty part
      // still moves to 50.
      pen = (pen / kTabStop + 1) * kTabStop;
      start = tab + 1;
    }
  }
  // JMP and MCR are underlined even without a link target, and any item with a target is
  // underlined too, unless the link is plain. The line lies 2 pixels above the item's bottom, in
  // the text colour (inverted if selected). It is dotted for a popup target.
  if ((item.Kind == mk::JMP || item.Kind == mk::MCR || !item.LinkTarget.empty()) && !item.PlainLink) {
    QPen pen(ToQColor(color));
    pen.setWidth(1);
    if (IsPopup(item.ResolvedTarget)) pen.setStyle(Qt::DotLine);
    c_.setPen(pen);
    const int y = item.Y + item.Height - 2;
    c_.drawLine(item.X, y, item.X + width, y);
  }
}

// The box width is the content width plus the left and right paddings and borders. The class's CSS
// Width and Height replace it, converted by CssSizeToPixels with the computed value as the
// reference. A size of zero or less draws nothing.
void TTopicPainter::ClassBox(const TVrnObjet& item) {
  int width = item.Width + item.Paddings[Left] + item.Paddings[Right] + item.BorderWidths[Left] +
              item.BorderWidths[Right];
  int height = item.Height;
  TTopicContext& css = t_.Context();
  const std::string& cls = item.Class;
  if (const std::string w = css.GetPropertyValue(cls, "Width"); !w.empty()) width = css.CssSizeToPixels(width, w);
  if (const std::string h = css.GetPropertyValue(cls, "Height"); !h.empty()) height = css.CssSizeToPixels(height, h);
  if (width <= 0 || height <= 0) return;
  const int x = item.X + item.Margins[Left];
  const int y = item.Y + item.Margins[Top];
  // The background is filled only when the class gives one. With clNone, whatever lies beneath
  // shows through.
  const TColor background = t_.GetItemColor(item, "Background-Color", clNone);
  if (background != clNone) c_.fillRect(QRect(x, y, width, height), ToQColor(background));
  // Each side is filled as a band of its own width, in black when its colour is clNone. A side is
  // skipped when its width is 0 or the band is empty. For a 100x40 box with 2-pixel borders: top
  // (x,y,100,2), bottom (x,y+38,100,2), left (x,y,2,40), right (x+98,y,2,40). The corners overlap.
  auto band = [&](int side, const QRect& r) {
    const TColor color = item.BorderColors[static_cast<std::size_t>(side)];
    if (item.BorderWidths[static_cast<std::size_t>(side)] > 0 && r.width() > 0 && r.height() > 0)
      c_.fillRect(r, ToQColor(color == clNone ? clBlack : color));
  };
  band(Top, QRect(x, y, width, item.BorderWidths[Top]));
  band(Left, QRect(x, y, item.BorderWidths[Left], height));
  band(Bottom, QRect(x, y + height - item.BorderWidths[Bottom], width, item.BorderWidths[Bottom]));
  band(Right, QRect(x + width - item.BorderWidths[Right], y, item.BorderWidths[Right], height));
}

// The grid covers the wider of the extent's width and the last layout width, and reaches down to
// the extent's bottom. Both are cut at the right and bottom of the clip.
void TTopicPainter::Grid(int xOffset, int yOffset) {
  const TLayoutState& s = t_.LayoutState();
  int fixed = 0, bottom = 0, width = 0;
  t_.GetExtent(fixed, bottom, width);
  // Uses the clip region's bounding rectangle when a clip is set, and the viewport otherwise.
  const QRect clip = c_.hasClipping() ? c_.clipBoundingRect().toAlignedRect() : c_.viewport();
  const int right = std::min(xOffset + std::max(width, s.Width), clip.right() + 1);
  const int lowest = std::min(yOffset + bottom, clip.bottom() + 1);
  c_.setPen(QPen(ToQColor(p_.GridColor)));
  c_.setBrush(Qt::NoBrush);
  // The lines cover the extent, drawn only where the canvas shows them.
  const int stepY = std::max(0, p_.GridStepY);
  // Negative steps count as zero. A zero step draws a single line along the top or left edge, and
  // so never starts a loop that would not advance.
  const int stepX = std::max(0, p_.GridStepX);
  if (stepY == 0) {
    c_.drawLine(xOffset, yOffset, right, yOffset);
  } else {
    // Starts at the last grid multiple not past the clip's top. With offset 0, clip top 45 and
    // step 20, the first line is at 40, so lines above the shown band are never drawn. When the
    // clip begins above the offset, max keeps the start at the offset.
    int y = yOffset + std::max(0, (clip.top() - yOffset) / stepY) * stepY;
    for (; y <= lowest; y += stepY) c_.drawLine(std::max(xOffset, clip.left()), y, right, y);
  }
  if (stepX == 0) {
    c_.drawLine(xOffset, yOffset, xOffset, lowest);
  } else {
    int x = xOffset + std::max(0, (clip.left() - xOffset) / stepX) * stepX;
    for (; x <= right; x += stepX) c_.drawLine(x, std::max(yOffset, clip.top()), x, lowest);
  }
}

// Fills the box in light grey and frames it one pixel in from its edge. The kind's code name is
// centred when the box is wider than 20 and taller than 10 pixels.
void TTopicPainter::StandIn(QPainter& canvas, const TVrnObjet& item, const QRect& box) {
  // Stand-in: tab sets and tiled glyph buttons have no painter yet; they
  // show as a framed box with their code's name.
  canvas.fillRect(box, QColor(0xF0, 0xF0, 0xF0));
  canvas.setPen(QPen(QColor(0x80, 0x80, 0x80)));
  canvas.setBrush(Qt::NoBrush);
  canvas.drawRect(box.adjusted(0, 0, -1, -1));
  const char* name = CodeNameOfKind(item.Kind);
  if (name != nullptr && box.width() > 20 && box.height() > 10) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    canvas.setFont(f);
    // Only the main canvas's font is tracked, so the font is cleared only when drawing there. A
    // bitmap's own painter leaves c_'s font alone.
    if (&canvas == &c_) lastFont_ = nullptr;
    canvas.drawText(box, Qt::AlignCenter, QString::fromLatin1(name));
  }
}

// The first state of a picture of several states side by side: half its
// width for 2 or 3 states, a third for 4.
static QImage FirstState(const std::string& file, int states) {
  // The file name is taken up to the first '^'. A picture that cannot be read gives the error
  // picture.
  QImage image = TOPicture(file.substr(0, file.find('^'))).Picture();
  if (image.isNull()) return ErrorPicture();
  // A count above 99 is reduced by 100 first. 104 therefore acts as 4, and a 90-pixel-wide strip
  // gives a first state 30 wide. max keeps the copy at least one pixel wide.
  if (states > 99) states -= 100;
  const int parts = states == 2 || states == 3 ? 2 : states == 4 ? 3 : 1;
  return image.copy(0, 0, std::max(1, image.width() / parts), image.height());
}

// Every kind is drawn at 0,0 on the painter it is given, which Object points at a fresh bitmap.
// Arguments are decoded from the content with the topic's context. Returning false sends Object to
// StandIn's framed box.
bool TTopicPainter::PaintObject(QPainter& canvas, const TVrnObjet& item) {
  TTopicContext& ctx = t_.Context();
  const std::string& args = item.Content;
  switch (item.Kind) {
    case mk::FIG:
      DrawFigure(canvas, 0, 0, DecodeFigureParams(args, 1, ctx));
      return true;
    case mk::SCR: {
      TScrollTextParams p = DecodeScrollTextParams(args, 1, ctx);
      // A width of zero or less takes the screen width. Fields in the text are substituted before
      // drawing.
      if (p.Width <= 0) p.Width = ctx.ScreenWidth();
      p.Text = ctx.SubstituteFields(p.Text);
      DrawScrollText(canvas, 0, 0, p, ctx);
      return true;
    }
    case mk::WDG: {
      const TWingDingsParams p = DecodeWingDingsParams(args, 1, ctx);
      // A size of zero or less draws nothing, yet returns true, so Object caches a bitmap holding
      // only the background. An empty character is passed as code 0.
      if (p.Size <= 0) return true;
      QFont font(QStringLiteral("DejaVu Sans"));
      font.setPixelSize(CanvasPointsToPixels(p.Size));
      font.setBold(p.Bold);
      canvas.fillRect(QRect(0, 0, item.Width, item.Height), ToQColor(p.BackgroundColor));
      canvas.setFont(font);
      canvas.setPen(ToQColor(p.TextColor));
      canvas.drawText(QRect(0, 0, item.Width, item.Height), Qt::AlignLeft | Qt::AlignTop,
                      WingDingsToUnicode(p.Character.empty() ? 0 : static_cast<unsigned char>(p.Character[0])));
      return true;
    }
    case mk::DS3:
      Draw3dsBox(canvas, 0, 0, Decode3dsParams(args));
      return true;
    case mk::BTN: {
      std::string caption, action;
      SplitCaptionAndAction(args, caption, action);
      DrawButton(canvas, 0, 0, " " + caption + " ", 1);
      return true;
    }
    case mk::CHK:
      DrawCheckObject(canvas, 0, 0, DecodeCheckParams(args, 1, ctx), 1);
      return true;
    case mk::CBT: {
      const TButtonParams p = DecodeButtonParams(args, 1, ctx);
      std::string number = p.GlyphNumber;
      // A leading '#' on the glyph number is dropped, and text that is not a number gives glyph 0.
      // A glyph wider than 35 loses its last column. It is then turned to RGB32 and flood-filled
      // from its top-left pixel with the button colour.
      if (number.starts_with('#')) number.erase(0, 1);
      QImage glyph = GetButtonGlyph(StrToIntDef(Trim(number), 0));
      if (!glyph.isNull()) {
        if (glyph.width() > 35) glyph = glyph.copy(0, 0, glyph.width() - 1, glyph.height());
        glyph = glyph.convertToFormat(QImage::Format_RGB32);
        FloodFill(glyph, 0, 0, p.ButtonColor);
      }
      DrawDrawnButton(canvas, glyph, 0, 0, p, 1);
      return true;
    }
    case mk::INP:
      DrawInputPreview(canvas, 0, 0, DecodeInputParams(args).Width);
      return true;
    case mk::DBT: {
      const TImageButtonParams p = DecodeImageButtonParams(args, ctx);
      // Only the first state of the image button's picture is shown.
      canvas.drawImage(0, 0, FirstState(p.Image, p.StateCount));
      return true;
    }
    case mk::ANI: {
      const TAnimationParams p = DecodeAnimationParams(args, ctx);
      const QImage image = TOPicture(p.Image).Picture();
      // Shows the first frame: the image's width divided by the frame count. With no image or no
      // frames, the error picture is shown instead.
      if (image.isNull() || p.FrameCount <= 0) {
        canvas.drawImage(0, 0, ErrorPicture());
      } else {
        canvas.drawImage(0, 0, image.copy(0, 0, std::max(1, image.width() / p.FrameCount), image.height()));
      }
      return true;
    }
    case mk::BAN:
      DrawBanner(canvas, 0, 0, args, ctx);
      return true;
    default:
      return false;  // tab sets and tiled glyphs: framed boxes for now
  }
}

// Does nothing for an empty size. DLL, ICB, AVI, Division and TXT are drawn straight onto the
// canvas on every call. Every other kind goes through the cache, so an object with the same kind,
// size and content is rendered once.
void TTopicPainter::Object(int x, TVrnObjet& item, int y) {
  if (item.Width <= 0 || item.Height <= 0) return;
  const QRect box(x, y, item.Width, item.Height);
  switch (item.Kind) {
    // Drawn straight on the canvas, afresh each time.
    case mk::DLL:
      c_.drawImage(x, y, LibraryPicture());
      return;
    case mk::ICB:
      if (MarksShown()) c_.drawImage(x, y, BookmarkPicture());
      return;
    case mk::AVI:
      // The AVI preview is wrapped in save and restore, and the font is forgotten afterwards,
      // since the preview may leave its own font on the canvas.
      c_.save();
      DrawAviPreview(c_, x, y, item.Content);
      c_.restore();
      lastFont_ = nullptr;
      return;
    case mk::Division: {
      // A division with a class already had its box drawn by ClassBox in Item. An end marker, or a
      // division with no size, draws nothing.
      if (!item.Class.empty()) return;  // its class box is drawn instead
      const TDivParams p = DecodeDivParams(item.Content, t_.Context());
      if (p.End || p.Width <= 0 || p.Height <= 0) return;
      c_.save();
      DrawBox(c_, x, y, p);
      c_.restore();
      return;
    }
    case mk::TXT: {
      const TTextObjectParams p = DecodeTextObjectParams(item.Content, 1, t_.Context());
      c_.save();
      // The background fill reaches one pixel past the item's width and height. A size of zero or
      // less takes 10 points. A positive shadow draws the text in grey, offset by that many
      // pixels, before the real text goes over it.
      c_.fillRect(QRect(x, y, item.Width + 1, item.Height + 1), ToQColor(p.BackgroundColor));
      QFont font(ToQString(p.FontName));
      font.setPixelSize(CanvasPointsToPixels(p.Size > 0 ? p.Size : 10));
      font.setBold(p.Bold);
      font.setItalic(p.Italic);
      c_.setFont(font);
      const QString text = ToQString(p.Text);
      if (p.Shadow > 0) {
        c_.setPen(QColor(128, 128, 128));
        c_.drawText(QRect(x + p.Shadow, y + p.Shadow, item.Width, item.Height), Qt::AlignLeft | Qt::AlignTop, text);
      }
      c_.setPen(ToQColor(p.TextColor));
      c_.drawText(QRect(x, y, item.Width, item.Height), Qt::AlignLeft | Qt::AlignTop, text);
      c_.restore();
      lastFont_ = nullptr;
      return;
    }
    default:
      break;
  }
  // For a 120 by 40 object the key reads "<kind>|120x40|<content>". The same object drawn at
  // another size is rendered and kept again.
  const std::string key = std::to_string(item.Kind) + '|' + std::to_string(item.Width) + 'x' +
                          std::to_string(item.Height) + '|' + item.Content;
  const QImage* image = p_.Cache.Find(key);
  if (image == nullptr) {
    // The bitmap is made on the current zone's background. A null bitmap leaves the object undrawn
    // and uncached.
    QImage bitmap = ObjectBitmap(item.Width, item.Height, p_.CurrentBackground);
    if (bitmap.isNull()) return;
    QPainter painter(&bitmap);
    if (!PaintObject(painter, item)) StandIn(painter, item, QRect(0, 0, bitmap.width(), bitmap.height()));
    // The painter is ended before the bitmap moves into the cache, so no painter is still bound to
    // the image being moved.
    painter.end();
    // Add returns the cached copy. The pointer is used at once, before any later Add could evict
    // it.
    image = &p_.Cache.Add(key, std::move(bitmap));
  }
  c_.drawImage(x, y, *image);
}

// The second field names the file. For BMP and P256, the sixth and seventh fields give rows and
// copies, at least 1 each, with text that is not a number counting as 1. MAP is always one cell.
void TTopicPainter::Picture(const TVrnObjet& item) {
  const std::vector<std::string> fields = SplitArguments(item.Content);
  const std::string file = fields.size() > 1 ? Trim(fields[1]) : std::string();
  int rows = 1, copies = 1;
  if (item.Kind != mk::MAP) {
    if (fields.size() > 5) rows = std::max(1, StrToIntDef(Trim(fields[5]), 1));
    if (fields.size() > 6) copies = std::max(1, StrToIntDef(Trim(fields[6]), 1));
  }
  // Uses the picture's natural size from layout when layout set one, and the item's size
  // otherwise.
  const int w = item.LayoutValues[NaturalWidth] > 0 ? item.LayoutValues[NaturalWidth] : item.Width;
  const int h = item.LayoutValues[NaturalHeight] > 0 ? item.LayoutValues[NaturalHeight] : item.Height;
  // A 200x90 picture with 3 rows and 4 copies has 50x30 cells. A cell that rounds to zero draws
  // nothing.
  const int cellW = w / copies, cellH = h / rows;
  if (cellW <= 0 || cellH <= 0) return;
  // Keyed by the lower-cased file name and the cell size. Names that differ only in case share an
  // entry, and one picture at two sizes is kept twice.
  const std::string key = "picture|" + LowerCase(file) + '|' + std::to_string(cellW) + 'x' + std::to_string(cellH);
  const QImage* image = p_.Cache.Find(key);
  if (image == nullptr) {
    const std::string path = t_.Context().ResolvePicture(file);
    QImage picture;
    // .shg files and files that do not exist give the error picture, as does a failed load.
    if (!EndsText(".shg", path) && t_.Context().FileExists(path)) picture = TOPicture(path).Picture();
    if (picture.isNull()) picture = ErrorPicture();
    // Kept as a bitmap of the size the code asks, ready to draw.
    if (picture.width() != cellW || picture.height() != cellH)
      picture = picture.scaled(cellW, cellH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Stored as premultiplied ARGB, the format QPainter draws fastest.
    image = &p_.Cache.Add(key, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
  // The picture starts inside the left and top margins, borders and paddings.
  const int x0 = item.X + item.Margins[Left] + item.BorderWidths[Left] + item.Paddings[Left];
  const int y0 = item.Y + item.Margins[Top] + item.BorderWidths[Top] + item.Paddings[Top];
  if (rows == 1 && copies == 1) {
    c_.drawImage(x0, y0, *image);
    return;
  }
  // Rows of copies tile the picture's box: one fill with the picture as its
  // pattern, however many cells a code asks for (a cell may be one pixel).
  c_.save();
  c_.setPen(Qt::NoPen);
  // The brush origin sits at the box's corner, so the first tile starts exactly there. The filled
  // area is cell times count, which can fall a few pixels short of the natural size: 200/3 gives
  // 66-pixel cells and a 198-pixel fill.
  c_.setBrushOrigin(x0, y0);
  c_.fillRect(QRect(x0, y0, cellW * copies, cellH * rows), QBrush(*image));
  c_.restore();
}

// For ROJ, content starting ":$" picks the shared-include colour for both line and label. A
// leading ':' (and a '$' after it) is cut from the label. Without a leading colon, the label is
// what follows the first '|', or all of the content. For REF, the label is the file name before
// the first ':', with its directory removed.
void TTopicPainter::AuthorMark(const TVrnObjet& item) {
  TColor color = kParagraphColor;
  const bool paragraph = item.Kind == mk::ParagraphFormat;
  std::string label;
  TColor labelBack = kIncludeColor;
  if (item.Kind == mk::ROJ) {
    std::string arg = item.Content;
    color = arg.starts_with(":$") ? kSharedIncludeColor : kIncludeColor;
    if (arg.starts_with(':')) {
      arg.erase(0, 1);
      if (arg.starts_with('$')) {
        arg.erase(0, 1);
        labelBack = kSharedIncludeColor;
      }
    } else if (const std::size_t bar = arg.find('|'); bar != std::string::npos) {
      arg = arg.substr(bar + 1);
    }
    label = arg;
  } else if (item.Kind == mk::REF) {
    color = kComponentColor;
    labelBack = kComponentColor;
    std::string file = item.Content.substr(0, item.Content.find(':'));
    if (const std::size_t slash = file.find_last_of("/\\"); slash != std::string::npos) file.erase(0, slash + 1);
    label = file;
  }
  // The label is worked out first, but nothing at all is drawn while marks are hidden.
  if (!MarksShown()) return;
  // Width is used here as the right-hand x coordinate, as in the label's centring. The dotted line
  // lies at Y+7, with a grey copy 2 pixels right and down. Paragraph formats start 16 pixels in.
  const int from = item.X + (paragraph ? 16 : 0);
  c_.setPen(DottedPen(color));
  c_.drawLine(from, item.Y + 7, item.Width, item.Y + 7);
  c_.setPen(QPen(ToQColor(kShadowGrey)));
  c_.drawLine(from + 2, item.Y + 9, item.Width + 2, item.Y + 9);
  if (label.empty()) return;
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(8);
  c_.setFont(f);
  lastFont_ = nullptr;
  const QString text = ToQString(" " + label + " ");
  const QFontMetrics metrics(f);
  const int w = metrics.horizontalAdvance(text);
  // Centres the label between X and Width. With X 10, Width 210 and a label 60 wide, x = 10 +
  // (200-60)/2 = 80. A label wider than the gap starts at X.
  const int x = item.X + std::max(0, (item.Width - item.X - w) / 2);
  c_.fillRect(QRect(x, item.Y + 1, w, metrics.height()), ToQColor(labelBack));
  c_.setPen(QColor(0xFF, 0xFF, 0xFF));
  c_.drawText(x, item.Y + 1 + metrics.ascent(), text);
}

void TTopicPainter::ParagraphFrame(const TVrnObjet& item, const TParagraphe* format) {
  const bool paragraph = format != nullptr;
  c_.setBrush(Qt::NoBrush);
  const QRect r(item.X, item.Y, std::max(0, item.Width - item.X), item.Height);
  if (paragraph && format->Frame != 0) {
    c_.setPen(QPen(QColor(0, 0, 0)));
    const int rule = format->Rule;
    const int l = r.left(), t = r.top(), rt = r.left() + r.width(), b = r.top() + r.height();
    switch (format->Frame) {
      case 1:
        c_.drawRect(r);
        if (rule == 1) c_.drawRect(r.adjusted(2, 2, -2, -2));
        if (rule == 2) c_.drawRect(r.adjusted(-1, -1, 1, 1));
        if (rule == 3) {
          c_.drawLine(rt + 2, t + 2, rt + 2, b + 2);
          c_.drawLine(l + 2, b + 2, rt + 2, b + 2);
        }
        break;
      case 2:
      case 3: {
        const int y = format->Frame == 2 ? t : b;
        const int d = format->Frame == 2 ? 1 : -1;
        c_.drawLine(l, y, rt, y);
        if (rule == 1) c_.drawLine(l, y + 2 * d, rt, y + 2 * d);
        if (rule == 2) c_.drawLine(l, y + d, rt, y + d);
        break;
      }
      case 4:
      case 5: {
        const int x = format->Frame == 4 ? l : rt;
        const int d = format->Frame == 4 ? 1 : -1;
        c_.drawLine(x, t, x, b);
        if (rule == 1) c_.drawLine(x + 2 * d, t, x + 2 * d, b);
        if (rule == 2) c_.drawLine(x + d, t, x + d, b);
        break;
      }
      default:
        break;
    }
  }
  // In the final rendering only the frame itself is drawn, not the author's underline.
  if (p_.FinalRendering) return;
  TColor color = kParagraphColor;
  // Without a format, the item ends a component or an include. ComponentEnd takes the component
  // colour. Otherwise the include colour is used, the shared one when the content starts ":$".
  if (!paragraph) {
    color = item.Kind == mk::ComponentEnd ? kComponentColor
                                          : (item.Content.starts_with(":$") ? kSharedIncludeColor : kIncludeColor);
  }
  const int right = r.left() + r.width();
  // The underline lies 7 pixels below the item's bottom. It stops 25 pixels short of the right
  // edge for paragraphs and 10 for the rest, with a grey copy 2 pixels lower.
  const int y = item.Y + item.Height + 7;
  c_.setPen(DottedPen(color));
  c_.drawLine(item.X + 1, y, right - (paragraph ? 25 : 10), y);
  c_.setPen(QPen(ToQColor(kShadowGrey)));
  c_.drawLine(item.X + 3, y + 2, right - (paragraph ? 23 : 12), y + 2);
}

void TTopicPainter::TableLines(const TTableau& table, int xOffset, int yOffset) {
  c_.save();
  // Moves the origin to the table's left plus the x offset, so PaintGrid works in table
  // coordinates. The clip is read after the move, in those coordinates. save and restore undo the
  // move.
  c_.translate(table.X + xOffset, yOffset);
  table.PaintGrid(c_, c_.hasClipping() ? c_.clipBoundingRect().toAlignedRect() : c_.viewport());
  c_.restore();
}

void TTopicPainter::Item(TVrnObjet& item, int xOffset, int yOffset) {
  // Items are moved by the offsets only for this draw and moved back at the end, so layout
  // coordinates stay as they were. For that, each branch must break to the end rather than return.
  item.X += xOffset;
  item.Y += yOffset;
  const int kind = item.Kind;
  // The class box goes first, under the item's content. Paragraph ends and formats get none.
  if (!item.Class.empty() && kind != mk::ParagraphEnd && kind != mk::ParagraphFormat) ClassBox(item);
  switch (kind) {
    case mk::FNT:
    case mk::JMP:
    case mk::MCR:
    case mk::Text:
      Text(item);
      break;
    case mk::BMP:
    case mk::P256:
    case mk::MAP:
      // With pictures_ off, pictures, author marks, tables, frames and AVI objects are all left
      // out, but text and other objects are still drawn.
      if (pictures_) Picture(item);
      break;
    case mk::REF:
    case mk::ROJ:
    case mk::ParagraphFormat:
      if (pictures_) AuthorMark(item);
      break;
    case mk::TableStart:
      // Backgrounds and, for a table with borders, its lines; the cells'
      // text comes after, over them.
      if (const TTableau* table = t_.GetTable(item.TableIndex); table != nullptr && pictures_) {
        table->PaintCellBackgrounds(c_, table->X + xOffset, yOffset);
        if (table->GetBorder()) TableLines(*table, xOffset, yOffset);
      }
      break;
    case mk::TableEnd:
      // A table without borders shows its lines to the author only.
      if (const TTableau* table = t_.GetTable(item.TableIndex);
          table != nullptr && !table->GetBorder() && !p_.FinalRendering)
        TableLines(*table, xOffset, yOffset);
      break;
    case mk::FixedZoneStart:
      // Switches the background that new object bitmaps are made on. This works only because items
      // are painted in order, between the zone's start and end.
      p_.CurrentBackground = t_.FixedZoneColor;
      break;
    case mk::FixedZoneEnd:
      p_.CurrentBackground = t_.ScrollZoneColor;
      break;
    case mk::ParagraphEnd:
      if (const TParagraphe* format = t_.GetParagraph(item.ParagraphIndex);
          format != nullptr && pictures_ && MarksShown())
        ParagraphFrame(item, format);
      break;
    case mk::ComponentEnd:
    case mk::ComponentEnd + 1:
      if (pictures_ && MarksShown()) ParagraphFrame(item, nullptr);
      break;
    case mk::AVI:
      if (pictures_) Object(item.X, item, item.Y);
      break;
    default:
      // Other object kinds are drawn only when the topic shows objects and the item is shown,
      // whatever pictures_ says.
      if (IsObjectKind(kind) && t_.ObjectsShown && item.Shown) Object(item.X, item, item.Y);
      break;
  }
  item.X -= xOffset;
  item.Y -= yOffset;
}

void TTopicPainter::Range(int first, bool pictures, int bottomLimit, int topLimit, int yOffset, int xOffset,
                          int last) {
  const int count = t_.GetItemCount();
  // A negative first, or a last before first, paints nothing, not even the background. last is
  // then cut to the final item.
  if (first < 0 || last < first) return;
  last = std::min(last, count - 1);
  pictures_ = pictures;
  c_.save();
  // Each paint clears LayoutNeeded.
  t_.LayoutNeeded = false;
  const QRect clip = c_.hasClipping() ? c_.clipBoundingRect().toAlignedRect() : c_.viewport();
  c_.fillRect(clip, ToQColor(t_.ScrollZoneColor));
  if (t_.TopicKind == 3) {
    // A heading has no content: only the grid colour shows.
    c_.fillRect(clip, ToQColor(p_.GridColor));
    c_.restore();
    return;
  }
  p_.CurrentBackground = t_.ScrollZoneColor;
  // The reader's page shows the background's pictures under the scrolling zone.
  if (p_.FinalRendering && t_.Background != 0 && first == t_.FixedZoneEnd && pictures &&
      t_.BackgroundState().Grid[0][0].Picture >= 0)
    t_.PaintBackground(c_, xOffset, yOffset);
  // The design grid is drawn before any item, so items lie over it.
  if (p_.Grid && !p_.FinalRendering) Grid(xOffset, yOffset);
  for (int i = first; i <= last; ++i) {
    TVrnObjet& item = *t_.GetItem(i);
    if (IsHidden(item)) continue;
    // Items outside tables that end above topLimit are skipped. Table items below bottomLimit are
    // skipped, but they never end the painting.
    if (!AlwaysDrawn(item.Kind)) {
      const int y = item.Y + yOffset;
      if (item.TableIndex < 0) {
        if (y > bottomLimit) {
          // A line whose items all lie below the limit ends the painting.
          int lowest = y;
          // Scans from this item up to the next Break, keeping the lowest top. With a limit of
          // 500, an item at 510 followed on its line by one at 480 lets painting go on, and the
          // item at 510 is still drawn.
          for (int j = i; j < count && lowest > bottomLimit; ++j) {
            const TVrnObjet& next = *t_.GetItem(j);
            lowest = std::min(lowest, next.Y + yOffset);
            if (next.Kind == mk::Break) break;
          }
          if (lowest > bottomLimit) break;
        }
        if (y + item.Height < topLimit) continue;
      } else if (y > bottomLimit) {
        continue;
      }
    }
    Item(item, xOffset, yOffset);
  }
  c_.restore();
}

// ---------------------------------------------------------------- the holder's side

void TImageTopic::PaintRange(QPainter& canvas, int first, bool drawPictures, int bottomLimit, int topLimit,
                             int yOffset, int xOffset, int last) {
  // Each call builds a new painter. The caches persist in the topic's paint state.
  TTopicPainter(*this, canvas).Range(first, drawPictures, bottomLimit, topLimit, yOffset, xOffset, last);
}

void TImageTopic::Paint(QPainter& canvas, int xOffset, int visibleHeight, int scrollTop, int yOffset) {
  TLayoutState& s = LayoutState();
  // A layout of the page's top goes on as far as the band shown.
  if (s.Pending && !LayoutNeeded) {
    if (visibleHeight < 0) {
      Layout(0, s.Width);
    } else {
      LayoutTop(s.Width, scrollTop + visibleHeight);
    }
  }
  // Nothing laid out (no layout yet, or a width of 0): nothing to draw.
  if (s.Width <= 0 || GetItemCount() == 0) return;
  const int count = GetItemCount();
  int first = 0, last = count - 1;
  int lineStart = 0;
  // Only an item that starts a line is tested, so whole lines are kept. first becomes the start of
  // the last line whose top is at or above scrollTop. last becomes the start of the first line
  // below the band. A negative visibleHeight paints to the end.
  for (int i = 0; i < count; ++i) {
    if (i == lineStart) {
      const int y = items_[i]->Y;
      if (y <= scrollTop) {
        first = i;
      } else if (visibleHeight >= 0 && y > scrollTop + visibleHeight) {
        last = i;
        break;
      }
    }
    if (items_[i]->LayoutFlags[item_layout::LineEnd] != 0) lineStart = i + 1;
  }
  // topLimit 0 skips only items ending above the page's top. The bottom limit falls as the width
  // grows: at width 1024 it is 1048576/1024 = 1024.
  PaintRange(canvas, first, true, 1048576 / s.Width, 0, yOffset, xOffset, last);
}

void TImageTopic::DrawObjectItem(QPainter& canvas, int x, TVrnObjet& item, int y) {
  // Draws a single object at the given point through a new painter, sharing the topic's object
  // cache.
  TTopicPainter(*this, canvas).Object(x, item, y);
}

// FNT adds what follows its last colon. JMP, MCR and Text add all of their content, including any
// '^' part. SCR adds the part before the first '<'. Break adds CRLF. Other kinds add nothing.
std::string TImageTopic::GetPlainText() const {
  std::string out;
  for (int i = 0; i < GetItemCount(); ++i) {
    const TVrnObjet& item = *items_[i];
    switch (item.Kind) {
      case mk::FNT: {
        const std::size_t colon = item.Content.rfind(':');
        if (colon != std::string::npos) out += item.Content.substr(colon + 1);
        break;
      }
      case mk::JMP:
      case mk::MCR:
      case mk::Text:
        out += item.Content;
        break;
      case mk::SCR:
        out += item.Content.substr(0, item.Content.find('<'));
        break;
      case mk::Break:
        out += "\r\n";
        break;
      default:
        break;
    }
  }
  return out;
}

// ---------------------------------------------------------------- the cache of drawn items

const QImage* TDrawnItemCache::Find(const std::string& key) {
  // A hit moves the entry to the front with splice, which leaves the map's iterators valid. The
  // returned pointer holds until the entry is replaced or evicted.
  auto it = map_.find(key);
  if (it == map_.end()) {
    ++Misses;
    return nullptr;
  }
  ++Hits;
  order_.splice(order_.begin(), order_, it->second);
  return &it->second->second;
}

const QImage& TDrawnItemCache::Add(const std::string& key, QImage image) {
  // Replacing a key first takes away the old image's size, so bytes_ stays the sum of the sizes
  // held.
  if (auto it = map_.find(key); it != map_.end()) {
    bytes_ -= static_cast<std::size_t>(it->second->second.sizeInBytes());
    order_.erase(it->second);
    map_.erase(it);
  }
  bytes_ += static_cast<std::size_t>(image.sizeInBytes());
  order_.emplace_front(key, std::move(image));
  map_[key] = order_.begin();
  // The newest entry always stays, even when it alone is over the budget.
  while (order_.size() > 1 && (order_.size() > MaxEntries || bytes_ > MaxBytes)) {
    bytes_ -= static_cast<std::size_t>(order_.back().second.sizeInBytes());
    map_.erase(order_.back().first);
    order_.pop_back();
  }
  return order_.front().second;
}

// Empties entries and the byte count. Hits and Misses keep counting.
void TDrawnItemCache::Clear() {
  order_.clear();
  map_.clear();
  bytes_ = 0;
}
