/*
 * Decodes the frames of a possibly animated picture with QImageReader and lays them out on one
 * horizontal strip bitmap. Both steps check the pixel budget and stop with a warning rather than
 * allocate an oversized image.
 */
#include "publish/renderers/picture_frames.h"

#include <QImageReader>
#include <QPainter>
#include <algorithm>

#include "services/text/encoding.h"
#include "services/toolbox/picture_budget.h"
#include "topic/pictures/picture_loader.h"

std::vector<TPictureFrame> ReadPictureFrames(const std::string& path, int maxFrames) {
  std::vector<TPictureFrame> frames;
  QImageReader reader(QString::fromStdString(AnsiToUtf8(path)));
  const QSize size = reader.size();
  if (size.isValid() && !WithinPixelBudget(size.width(), size.height())) {
    qWarning("%s", PictureTooLargeText(path, size.width(), size.height()).c_str());
    return frames;
  }
  // The first read is tried even when canRead reports nothing, so a single-frame file still gives
  // a frame; later frames follow only while the reader has more, and a negative delay becomes 0.
  while (static_cast<int>(frames.size()) < maxFrames && (frames.empty() || reader.canRead())) {
    QImage image;
    if (!reader.read(&image) || image.isNull()) break;
    if (!WithinPixelBudget(image.width(), image.height())) {
      qWarning("%s", PictureTooLargeText(path, image.width(), image.height()).c_str());
      break;
    }
    frames.push_back({image.convertToFormat(QImage::Format_ARGB32), std::max(0, reader.nextImageDelay())});
  }
  return frames;
}

QImage MakeFrameStrip(const std::vector<TPictureFrame>& frames) {
  if (frames.empty()) return {};
  const int slot = frames.front().Image.width();
  int height = 0;
  for (const TPictureFrame& f : frames) height = std::max(height, f.Image.height());
  const long long width = static_cast<long long>(slot) * static_cast<long long>(frames.size());
  // Three frames with a 20-pixel first frame give a 60-pixel strip; besides the budget, the width
  // stays within 32767.
  if (width > 32767 || !WithinPixelBudget(width, height)) return {};
  QImage strip(static_cast<int>(width), height, QImage::Format_RGB32);
  strip.fill(QColor::fromRgb(frames.front().Image.pixel(0, 0)).rgb() | 0xFF000000u);
  QPainter painter(&strip);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const QImage& image = frames[i].Image;
    // A 16-pixel frame in the second 20-pixel slot starts at x = 20 + 2 = 22; frames are centred
    // vertically the same way.
    const int x = static_cast<int>(i) * slot + (slot - image.width()) / 2;
    painter.drawImage(x, (height - image.height()) / 2, image);
  }
  painter.end();
  return strip;
}
