// Painting laid-out topics on a QImage: links and their underlines,
// paragraph frames, the design grid, a heading's plain background, objects
// of no size, tiled pictures and the bounded cache of drawn items.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "topic/display/topic_layout.h"
#include "topic/markup/markup_grammar.h"
#include "../markup/topic_test_support.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// A topic context whose "Fenetre" topic is a popup (style 2).
class TPaintContext : public TTestContext {
 public:
  bool ReadTopicWithProperties(const std::string& title, TLoadedTopic& topic) override {
    if (!TTestContext::ReadTopicWithProperties(title, topic)) return false;
    if (title == "Fenetre") topic.Kind = 2;
    return true;
  }
};

// Lays the topic out at `width` and paints it whole on a white image.
QImage PaintWhole(TImageTopic& topic, int width = 400, int height = 200) {
  topic.Layout(0, width);
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter canvas(&image);
  topic.PaintRange(canvas, 0, true, height, 0, 0, 0, topic.GetItemCount() - 1);
  canvas.end();
  return image;
}

const TVrnObjet* FirstPaintedOfKind(const TImageTopic& topic, int kind) {
  for (int i = 0; i < topic.GetItemCount(); ++i)
    if (topic.GetItem(i)->Kind == kind) return topic.GetItem(i);
  return nullptr;
}

// The pixels of row y from x0 to x1 (excluded) of a colour.
int CountInRow(const QImage& image, int y, int x0, int x1, QRgb color) {
  int n = 0;
  for (int x = x0; x < x1; ++x) n += image.pixel(x, y) == color ? 1 : 0;
  return n;
}

// A plain page: no grid, no author marks.
void Plain(TImageTopic& topic) {
  topic.PaintState().Grid = false;
  topic.NoDesignMarks = true;
}

}  // namespace

TEST(TopicPainting, LinksAreUnderlinedInTheirColourDottedForAPopupAndNotAtAllWhenPlain) {
  struct Case {
    const char* text;
    QRgb color;
    int minimum, maximum;  // underline pixels of that colour over the link's width
  } cases[] = {
      {"<<JMP(Voir la suite,Suite)>>", qRgb(0, 0x80, 0), 1000, 0},          // $008000: every pixel
      {"<<JMP(Voir la suite,Absente)>>", qRgb(0xFF, 0, 0), 1000, 0},       // a missing target: $0000FF
      {"<<JMP(Voir la suite,Fenetre)>>", qRgb(0, 0x80, 0), 10, 1000},      // popup: dotted, about half
      {"<<JMP(Voir la suite,%Suite)>>", qRgb(0, 0x80, 0), 0, 0},           // a target with "%": plain text
  };
  for (const Case& c : cases) {
    TPaintContext ctx;
    ctx.Topics["Suite"] = "x";
    ctx.Topics["Fenetre"] = "y";
    TImageTopic topic(&ctx);
    Plain(topic);
    topic.SetText(c.text);
    const QImage image = PaintWhole(topic);
    const TVrnObjet* link = FirstPaintedOfKind(topic, mk::JMP);
    ASSERT_NE(link, nullptr) << c.text;
    const int y = link->Y + link->Height - 2;
    const int n = CountInRow(image, y, link->X, link->X + link->Width, c.color);
    if (c.minimum == 1000) {
      EXPECT_EQ(n, link->Width) << c.text;
    } else if (c.maximum == 0) {
      EXPECT_EQ(n, 0) << c.text;
    } else {
      EXPECT_GE(n, c.minimum) << c.text;
      EXPECT_LT(n, link->Width - 5) << c.text;
    }
  }
}

TEST(TopicPainting, AParagraphFrameIsDrawnAroundItsParagraph) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.PaintState().Grid = false;
  topic.SetText("<<CADRE :Boite,Normale>>cadre<<\xB6>>");
  const QImage image = PaintWhole(topic);
  const TVrnObjet* end = FirstPaintedOfKind(topic, mk::ParagraphEnd);
  ASSERT_NE(end, nullptr);
  ASSERT_GT(end->Height, 0);
  const QRgb black = qRgb(0, 0, 0);
  EXPECT_EQ(image.pixel(end->X, end->Y + end->Height / 2), black);                   // left side
  EXPECT_EQ(image.pixel((end->X + end->Width) / 2, end->Y), black);                 // top side
  EXPECT_EQ(image.pixel((end->X + end->Width) / 2, end->Y + end->Height), black);  // bottom side
  // The author's dotted mark under the frame, in red.
  EXPECT_GT(CountInRow(image, end->Y + end->Height + 7, end->X, end->Width - 25, qRgb(0xFF, 0, 0)), 5);

  // Without author marks the frame and its mark are not drawn.
  TImageTopic plain(&ctx);
  Plain(plain);
  plain.SetText("<<CADRE :Boite,Normale>>cadre<<\xB6>>");
  const QImage bare = PaintWhole(plain);
  const TVrnObjet* e = FirstPaintedOfKind(plain, mk::ParagraphEnd);
  EXPECT_EQ(bare.pixel(e->X, e->Y + e->Height / 2), kWhite);
}

TEST(TopicPainting, TheGridIsDrawnInItsStepsUnlessForTheReader) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.NoDesignMarks = true;
  topic.SetText("texte\r\n\r\n\r\n\r\n\r\n\r\n");
  topic.PaintState().GridColor = 0x0000FF;  // red, to tell it from the text
  const QImage image = PaintWhole(topic, 300, 100);
  const QRgb red = qRgb(0xFF, 0, 0);
  EXPECT_EQ(image.pixel(100, 60), red);   // a horizontal line every 20 pixels
  EXPECT_EQ(image.pixel(120, 75), red);   // a vertical line every 20 pixels
  EXPECT_EQ(image.pixel(110, 75), kWhite);

  topic.PaintState().FinalRendering = true;
  topic.LayoutNeeded = true;
  const QImage reader = PaintWhole(topic, 300, 100);
  EXPECT_EQ(reader.pixel(100, 60), kWhite);
}

TEST(TopicPainting, AHeadingShowsOnlyThePlainGridColour) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.TopicKind = 3;
  topic.PaintState().GridColor = 0x00FF00;
  topic.SetText("<<FNT(Arial,20,0,G:Titre)>>\r\n<<CADRE :Boite,Normale>>x<<\xB6>>");
  const QImage image = PaintWhole(topic, 120, 60);
  for (int y = 0; y < image.height(); ++y)
    ASSERT_EQ(CountInRow(image, y, 0, image.width(), qRgb(0, 0xFF, 0)), image.width()) << y;
}

TEST(TopicPainting, NothingIsDrawnForAWidthOfZeroOrAnObjectOfNoSize) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText("texte<<FIG(1)>>");
  topic.Layout(0, 0);
  QImage image(50, 50, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter canvas(&image);
    topic.Paint(canvas, 0, -1, 0, 0);  // no division by the width
    TVrnObjet object;
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{0, 0}, std::pair{-3, 10}}) {
      object.Kind = mk::FIG;
      object.Width = w;
      object.Height = h;
      object.Content = "1";
      topic.DrawObjectItem(canvas, 5, object, 5);
    }
  }
  for (int y = 0; y < image.height(); ++y) ASSERT_EQ(CountInRow(image, y, 0, 50, kWhite), 50) << y;
  EXPECT_EQ(topic.PaintState().Cache.Count(), 0u);
}

TEST(TopicPainting, APictureWithThreeRowsOfTwoIsDrawnSixTimes) {
  QTemporaryDir folder;
  const std::string file = folder.filePath(QStringLiteral("p.png")).toStdString();
  // Blue with a red first column, so that each copy shows where it starts.
  QImage blue(20, 10, QImage::Format_RGB32);
  blue.fill(QColor(0, 0, 0xFF));
  for (int y = 0; y < 10; ++y) blue.setPixel(0, y, qRgb(0xFF, 0, 0));
  ASSERT_TRUE(blue.save(QString::fromStdString(file), "PNG"));
  TTestContext ctx;
  ctx.Pictures[file] = {20, 10};
  TImageTopic topic(&ctx);
  Plain(topic);
  topic.SetText("titre\r\n<<BMP(C," + file + ",,,,3,2)>>");
  const QImage image = PaintWhole(topic, 200, 100);
  const TVrnObjet* picture = FirstPaintedOfKind(topic, mk::BMP);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width, 40);
  EXPECT_EQ(picture->Height, 30);
  // The whole 40 by 30 area is the picture's blue, and nothing beyond it.
  const QRgb pictureBlue = qRgb(0, 0, 0xFF);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(image.pixel(picture->X + k * 20 + 1, picture->Y + r * 10), pictureBlue) << r << "," << k;
      EXPECT_EQ(image.pixel(picture->X + k * 20 + 19, picture->Y + r * 10 + 9), pictureBlue) << r << "," << k;
      EXPECT_EQ(image.pixel(picture->X + k * 20, picture->Y + r * 10 + 5), qRgb(0xFF, 0, 0)) << r << "," << k;
    }
  EXPECT_NE(image.pixel(picture->X + 40, picture->Y + 5), pictureBlue);
  EXPECT_NE(image.pixel(picture->X + 5, picture->Y + 30), pictureBlue);
  EXPECT_EQ(topic.PaintState().Cache.Count(), 1u);  // one bitmap for the six copies

  // Many rows of many copies are one fill of the box, each copy in its cell.
  topic.SetText("titre\r\n<<BMP(C," + file + ",,,,8,8)>>");
  const QImage cells = PaintWhole(topic, 400, 200);
  const TVrnObjet* many = FirstPaintedOfKind(topic, mk::BMP);
  ASSERT_NE(many, nullptr);
  ASSERT_EQ(many->Width, 160);
  ASSERT_EQ(many->Height, 80);
  for (int k : {0, 3, 7}) {
    EXPECT_EQ(cells.pixel(many->X + k * 20, many->Y + 75), qRgb(0xFF, 0, 0)) << k;
    EXPECT_EQ(cells.pixel(many->X + k * 20 + 1, many->Y + 75), pictureBlue) << k;
  }
  EXPECT_NE(cells.pixel(many->X + 160, many->Y + 5), pictureBlue);
}

TEST(TopicPainting, ScrollingRepaintsComeFromTheCache) {
  TTestContext ctx;
  for (int i = 0; i < 5; ++i) ctx.Pictures["p" + std::to_string(i) + ".png"] = {30, 12};  // missing: the error picture
  TImageTopic topic(&ctx);
  Plain(topic);
  std::string text;
  for (int i = 0; i < 50; ++i) text += "ligne <<BMP(C,p" + std::to_string(i % 5) + ".png)>>\r\n";
  topic.SetText(text);
  topic.Layout(0, 300);
  QImage image(300, 120, QImage::Format_RGB32);
  QPainter canvas(&image);
  for (int top = 0; top < 600; top += 20) topic.Paint(canvas, 0, 120, top, -top);
  const TDrawnItemCache& cache = topic.PaintState().Cache;
  EXPECT_EQ(cache.Count(), 5u);  // five distinct pictures
  EXPECT_GT(cache.Hits, 10 * cache.Misses);
}

TEST(TopicPainting, TheCacheOfDrawnItemsIsBounded) {
  TDrawnItemCache cache;
  for (int i = 0; i < 1000; ++i) {
    QImage image(10, 10, QImage::Format_RGB32);
    cache.Add("objet " + std::to_string(i), std::move(image));
  }
  EXPECT_EQ(cache.Count(), TDrawnItemCache::MaxEntries);
  EXPECT_EQ(cache.Find("objet 0"), nullptr);  // the oldest went first
  EXPECT_NE(cache.Find("objet 999"), nullptr);
  // A few big bitmaps: the byte budget holds too.
  for (int i = 0; i < 10; ++i) cache.Add("grand " + std::to_string(i), QImage(2048, 2048, QImage::Format_RGB32));
  EXPECT_LE(cache.Bytes(), TDrawnItemCache::MaxBytes);
  EXPECT_NE(cache.Find("grand 9"), nullptr);
}

TEST(TopicPainting, PlainTextKeepsTheRunsAndBreaks) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText("Un <<FNT(Arial,14,-,G:gras)>> et <<JMP(un lien,Suite)>>\r\nfin");
  EXPECT_EQ(topic.GetPlainText(), "Un gras et un lien\r\nfin");
}

TEST(TopicPainting, ObjectsAreDrawnByTheirPaintersOnceAndThenFromTheCache) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  TVrnObjet box;
  box.Kind = mk::DS3;
  box.Content = "40,20,128,128,128,1";
  box.Width = 40;
  box.Height = 20;
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter canvas(&image);
  topic.DrawObjectItem(canvas, 5, box, 5);
  topic.DrawObjectItem(canvas, 5, box, 5);
  canvas.end();
  EXPECT_EQ(image.pixel(5 + 20, 5 + 10), qRgb(0x80, 0x80, 0x80));  // the box's colour
  EXPECT_EQ(image.pixel(5, 5 + 10), qRgb(0xC0, 0xC0, 0xC0));       // its light left edge
  EXPECT_EQ(image.pixel(4, 5 + 10), kWhite);                        // nothing outside it
  EXPECT_EQ(topic.PaintState().Cache.Misses, 1u);
  EXPECT_EQ(topic.PaintState().Cache.Hits, 1u);
}
