// Screen backgrounds: the grid read from a background's definition, painting
// it, the left margin shared with layout, and the holder's picture budget.
// With them, what a picture code of a topic gives when its file is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "common/test_support.h"
#include "../markup/topic_test_support.h"
#include "topic/display/backgrounds.h"
#include "topic/pictures/program_pictures.h"

namespace {

// A project with background definitions and a picture list of files.
class TBackgroundContext : public TTestContext {
 public:
  std::vector<std::string> Definitions;  // blocks of 17 lines
  std::vector<std::string> PictureFiles;  // the picture list: index -> file
  std::string Folder;

  bool GetBackgroundDefinition(int number, std::vector<std::string>& lines) override {
    lines.clear();
    if (number < 1 || static_cast<std::size_t>(number) * 17 > Definitions.size()) return false;
    lines.assign(Definitions.begin() + (number - 1) * 17, Definitions.begin() + number * 17);
    return true;
  }
  int FindPictureIndex(const std::string& name) override {
    for (std::size_t i = 0; i < PictureFiles.size(); ++i)
      if (PictureFiles[i] == Folder + name) return static_cast<int>(i);
    return -1;
  }
  std::string PictureListFile(int index) override {
    return index >= 0 && static_cast<std::size_t>(index) < PictureFiles.size() ? PictureFiles[index] : std::string();
  }

  // A plain picture of one colour, added to the list.
  void AddPicture(const std::string& name, int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(Folder + name), "PNG"));
    PictureFiles.push_back(Folder + name);
  }
  // A background: its name line, margin line and rows, padded to 17 lines.
  void AddBackground(const std::string& margin, std::vector<std::string> rows) {
    Definitions.push_back("fond,0");
    Definitions.push_back(margin);
    rows.resize(15);
    Definitions.insert(Definitions.end(), rows.begin(), rows.end());
  }
};

QRgb Colour(int i) { return qRgb((i * 37) % 256, (i * 91) % 256, 100 + i % 100); }

// The topic's background painted at x, y on a white canvas.
QImage Painted(TImageTopic& topic, int width, int height, int x = 0, int y = 0) {
  QImage canvas(width, height, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  topic.PaintBackground(painter, x, y);
  painter.end();
  return canvas;
}

}  // namespace

TEST(Backgrounds, DefinitionsFillTheGridWithCountsAndAtMostEightCellsARow) {
  TempDir dir;
  TBackgroundContext ctx;
  ctx.Folder = dir.Path();
  for (int i = 0; i < 10; ++i) ctx.AddPicture("p" + std::to_string(i) + ".png", 4, 3, Colour(i));
  ctx.AddBackground(" 25 ,x", {"p0.png;2;3, p1.png ,p2.png; 4 ; 1", "p0.png,p1.png,p2.png,p3.png,p4.png,p5.png,p6.png,p7.png,p8.png,p9.png",
                               "", "p3.png"});
  TImageTopic topic(&ctx);
  topic.LoadBackgroundNumber(1);
  EXPECT_EQ(PageLeftMargin(), 25);
  const auto& grid = topic.BackgroundState().Grid;
  EXPECT_EQ(grid[0][0].Picture, 0);
  EXPECT_EQ(grid[0][0].Across, 2);
  EXPECT_EQ(grid[0][0].Down, 3);
  EXPECT_EQ(grid[0][1].Picture, 1);
  EXPECT_EQ(grid[0][1].Across, 1);
  EXPECT_EQ(grid[0][1].Down, 1);
  EXPECT_EQ(grid[0][2].Across, 4);
  EXPECT_EQ(grid[0][2].Down, 1);
  EXPECT_EQ(grid[0][3].Picture, -1);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(grid[1][c].Picture, c);
  // The empty line ends the rows: the fourth is not read.
  EXPECT_EQ(grid[2][0].Picture, -1);
  EXPECT_EQ(grid[3][0].Picture, -1);
}

TEST(Backgrounds, ARowOfTenEntriesPaintsItsFirstEightTiledEdgeToEdge) {
  TempDir dir;
  TBackgroundContext ctx;
  ctx.Folder = dir.Path();
  for (int i = 0; i < 10; ++i) ctx.AddPicture("p" + std::to_string(i) + ".png", 5, 4, Colour(i));
  ctx.AddBackground("0", {"p0.png;2;2", "p0.png,p1.png,p2.png,p3.png,p4.png,p5.png,p6.png,p7.png,p8.png,p9.png"});
  TImageTopic topic(&ctx);
  topic.LoadBackgroundNumber(1);
  const QImage canvas = Painted(topic, 100, 40, 3, 2);
  // Row 1: picture 0 twice across and twice down, from (3, 2).
  EXPECT_EQ(canvas.pixel(3, 2), Colour(0));
  EXPECT_EQ(canvas.pixel(12, 9), Colour(0));
  EXPECT_EQ(canvas.pixel(13, 2), qRgb(255, 255, 255));
  // Row 2 starts below the 8 pixels of row 1: eight pictures, then nothing.
  for (int c = 0; c < 8; ++c) EXPECT_EQ(canvas.pixel(3 + 5 * c + 2, 10 + 1), Colour(c)) << c;
  EXPECT_EQ(canvas.pixel(3 + 5 * 8 + 2, 11), qRgb(255, 255, 255));
  EXPECT_EQ(canvas.pixel(3, 14), qRgb(255, 255, 255));
}

TEST(Backgrounds, WithoutABackgroundTheMarginFollowsTheTopicsMarginValue) {
  TBackgroundContext ctx;
  ctx.AddBackground("40", {});
  const struct {
    int number, margin, expected;
  } cases[] = {{0, 1, 0}, {0, 0, 10}, {0, 5, 10}, {2, 1, 0}, {2, 3, 10}, {1, 1, 40}};
  for (const auto& c : cases) {
    TImageTopic topic(&ctx);
    topic.Margin = c.margin;
    topic.Background = c.number;
    topic.LoadBackground();
    EXPECT_EQ(PageLeftMargin(), c.expected) << c.number << " " << c.margin;
    EXPECT_EQ(topic.BackgroundState().Grid[0][0].Picture, -1);
  }
}

TEST(Backgrounds, TheHundredthPictureIsDrawnFromItsFileWithoutBeingCached) {
  TempDir dir;
  TBackgroundContext ctx;
  ctx.Folder = dir.Path();
  for (int i = 0; i < 101; ++i) ctx.AddPicture("p" + std::to_string(i) + ".png", 2, 2, Colour(i));
  TImageTopic topic(&ctx);
  for (int i = 0; i < 99; ++i) ASSERT_NE(topic.GetBackgroundPicture(ctx.PictureFiles[i]), nullptr) << i;
  EXPECT_EQ(topic.GetBackgroundPicture(ctx.PictureFiles[99]), nullptr);
  EXPECT_EQ(topic.GetBackgroundPicture(ctx.PictureFiles[100]), nullptr);
  EXPECT_EQ(topic.BackgroundState().Pictures.size(), 99u);
  // A cached picture is still given; an unreadable file costs nothing.
  EXPECT_NE(topic.GetBackgroundPicture(ctx.PictureFiles[3]), nullptr);
  EXPECT_EQ(topic.GetBackgroundPicture(dir / "absent.png"), nullptr);
  EXPECT_EQ(topic.GetBackgroundPicture(""), nullptr);

  // Painting the hundredth still shows it.
  ctx.AddBackground("0", {"p99.png;3;1"});
  topic.LoadBackgroundNumber(1);
  const QImage canvas = Painted(topic, 10, 4, 0, 0);
  EXPECT_EQ(canvas.pixel(5, 1), Colour(99));
  EXPECT_EQ(topic.BackgroundState().Pictures.size(), 99u);
}

TEST(Backgrounds, AbsurdRepeatCountsAndMissingFilesPaintWithinTheCanvas) {
  TempDir dir;
  TBackgroundContext ctx;
  ctx.Folder = dir.Path();
  ctx.AddPicture("p.png", 3, 3, Colour(1));
  ctx.PictureFiles.push_back(dir / "disparue.png");  // listed, but gone
  ctx.AddBackground("0", {"p.png;2000000000;2000000000,p.png", "disparue.png"});
  TImageTopic topic(&ctx);
  topic.LoadBackgroundNumber(1);
  const QImage canvas = Painted(topic, 30, 20, 0, 0);
  EXPECT_EQ(canvas.pixel(29, 19), Colour(1));
}

TEST(PictureCodes, AMissingPictureTakesTheErrorPicturesSizeAndStaysADependency) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText("<<BMP(C,/nulle/part/absente.png)>>");
  ASSERT_GE(topic.GetItemCount(), 1);
  const TVrnObjet* item = topic.GetItem(0);
  EXPECT_EQ(item->Width, ErrorPicture().width());
  EXPECT_EQ(item->Height, ErrorPicture().height());
  EXPECT_GE(topic.Dependencies.IndexOf("/nulle/part/absente.png"), 0);
}
