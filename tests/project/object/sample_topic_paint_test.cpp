// The sample project's topics laid out at 800 pixels with the screen's fonts
// and painted as the reader sees them, each into a PNG file: in the folder
// named by VARNEL_SAMPLE_PNG_DIR, else "sample-topics" in the test's working
// folder, so that a person can look at them after the run.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "project_fixture.h"
#include "samples/sample_project.h"
#include "services/text/qtext.h"
#include "topic/display/topic_layout.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/qt_text_measurer.h"

namespace {

QString OutputFolder() {
  const QString named = qEnvironmentVariable("VARNEL_SAMPLE_PNG_DIR");
  return named.isEmpty() ? QDir::current().absoluteFilePath(QStringLiteral("sample-topics")) : named;
}

// The share of pixels that are not the page's white.
double InkShare(const QImage& image) {
  long long ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != 0xFFFFFFFF ? 1 : 0;
  return static_cast<double>(ink) / (static_cast<double>(image.width()) * image.height());
}

// "kind x,y width" of every item, for a failure's message.
std::string Placement(const TImageTopic& topic) {
  std::string out;
  for (int i = 0; i < topic.GetItemCount(); ++i) {
    const TVrnObjet& item = *topic.GetItem(i);
    out += std::to_string(item.Kind) + " " + std::to_string(item.X) + "," + std::to_string(item.Y) + " " +
           std::to_string(item.Width) + " " + item.Content.substr(0, 20) + "\n";
  }
  return out;
}

}  // namespace

using SampleTopicPaint = ProjectFixture;

TEST_F(SampleTopicPaint, EveryTopicPaintsToAPngAt800Pixels) {
  const std::string file = MakeSampleProject(projects / kSampleProjectName);
  Open(file);
  project->BeginPublication();
  const int topics = project->GetPublishedTopicCount();
  std::vector<std::string> titles;
  for (int n = 1; n <= topics; ++n) titles.push_back(project->GetPublishedTopicTitle(n));
  project->EndPublication();
  ASSERT_GE(titles.size(), 8u);

  const QString folder = OutputFolder();
  ASSERT_TRUE(QDir().mkpath(folder));
  TQtTextMeasurer measurer;
  int painted = 0;
  for (std::size_t n = 0; n < titles.size(); ++n) {
    SCOPED_TRACE(titles[n]);
    TImageTopic topic(nullptr, &measurer);
    // The project's own line is no topic, and a heading has no page.
    if (!topic.LoadTopic(titles[n]) || topic.TopicKind == 3) continue;
    topic.NoDesignMarks = true;
    topic.PaintState().FinalRendering = true;
    topic.Layout(0, 800);
    int fixed = 0, bottom = 0, width = 0;
    topic.GetExtent(fixed, bottom, width);
    ASSERT_GT(bottom, 0);
    EXPECT_LE(width, 800 + 200) << Placement(topic);  // no line runs far past the page
    const int height = std::min(bottom + 20, 4000);
    QImage image(800, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    topic.PaintRange(canvas, 0, true, height, 0, 10, 0, topic.GetItemCount() - 1);
    canvas.end();
    const double ink = InkShare(image);
    EXPECT_GT(ink, 0.002);  // text was drawn
    EXPECT_LT(ink, 0.5);    // on a white page
    const QString png = folder + QStringLiteral("/topic-%1.png").arg(n + 1, 2, 10, QLatin1Char('0'));
    ASSERT_TRUE(image.save(png, "PNG"));
    const QImage back(png);
    EXPECT_EQ(back.width(), 800);
    EXPECT_EQ(back.height(), height);
    ++painted;
  }
  EXPECT_GE(painted, 6);
}
