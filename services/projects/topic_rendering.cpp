#include "services/projects/topic_rendering.h"

#include <QImage>
#include <QPainter>

#include "topic/display/topic_layout.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/topic_context.h"

namespace {

constexpr int kRenderWidth = 800;
constexpr long long kMaxPixels = 0x100000;

// One holder serves every rendering: its caches of drawn objects stay warm.
// It is never freed: its fonts and cached pictures belong to Qt, which is gone
// when the program's static objects are destroyed.
TImageTopic& RenderTopic() {
  static TImageTopic* const topic = new TImageTopic();
  return *topic;
}

}  // namespace

bool RenderedBitmapSize(int laidOutWidth, int contentBottom, int& width, int& height) {
  width = height = 0;
  if (laidOutWidth <= 0) return false;
  width = laidOutWidth < kRenderWidth ? laidOutWidth : kRenderWidth;
  const long long limit = kMaxPixels / width;
  height = contentBottom <= 0 ? 0 : static_cast<int>(contentBottom < limit ? contentBottom : limit);
  return true;
}

bool RenderTopicToBitmapEx(const std::string& markup, QImage& bitmap, bool finalLook) {
  DefaultTopicContext().ResetCompileState();
  TImageTopic& topic = RenderTopic();
  topic.NoDesignMarks = finalLook;
  topic.PaintState().FinalRendering = finalLook;
  topic.PaintState().Grid = false;  // not the editor: no layout grid
  topic.FreeObjects();
  topic.SetText(markup);
  topic.Layout(0, kRenderWidth);
  int fixedZone = 0, bottom = 0, laidOut = 0;
  topic.GetExtent(fixedZone, bottom, laidOut);
  int width = 0, height = 0;
  if (!RenderedBitmapSize(laidOut, bottom, width, height)) {
    bitmap = QImage();
    return false;
  }
  bitmap = QImage(width, height, QImage::Format_RGB32);
  if (!bitmap.isNull()) {
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    topic.Paint(painter, 0, height, 0, 0);
  }
  topic.PaintState().Selected = false;
  return true;
}

bool RenderTopicToBitmap(const std::string& markup, QImage& bitmap) { return RenderTopicToBitmapEx(markup, bitmap, false); }
