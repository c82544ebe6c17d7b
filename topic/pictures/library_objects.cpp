#include "topic/pictures/library_objects.h"

#include <QPainter>
#include <algorithm>

#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "topic/display/object_drawing.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/markup_grammar.h"
#include "topic/pictures/picture_loader.h"

namespace {
// A component or an included page is laid out this wide and kept at most
// this large before it is reduced to the thumbnail.
constexpr int kPreviewWidth = 800;
constexpr int kPreviewHeight = 1024;
}  // namespace

TImageTagVRN::TImageTagVRN(std::string library, TColor background, int maxHeight, int maxWidth, std::string name,
                           std::string objectText)
    : objectText_(std::move(objectText)),
      name_(std::move(name)),
      library_(std::move(library)),
      maxWidth_(maxWidth),
      maxHeight_(maxHeight),
      background_(background) {}

void TImageTagVRN::SetObjectText(const std::string& text) {
  objectText_ = text;
  thumbnail_ = QImage();
  full_ = QImage();
  Build();
}

const QImage& TImageTagVRN::Thumbnail() {
  if (thumbnail_.isNull()) Build();
  return thumbnail_;
}

void TImageTagVRN::GetThumbnailSize(int& width, int& height) {
  const QImage& thumbnail = Thumbnail();
  width = thumbnail.width();
  height = thumbnail.height();
}

void TImageTagVRN::DrawThumbnail(QPainter& canvas, int x, int y) { canvas.drawImage(x, y, Thumbnail()); }

// The object drawn by the topic's own layout and painting: the whole preview
// for a component or an include, else the object's item alone.
QImage TImageTagVRN::DrawObject() {
  const std::size_t open = objectText_.find("<<");
  const std::size_t close = objectText_.rfind(">>");
  const std::string content = open != std::string::npos && close != std::string::npos && close > open
                                  ? objectText_.substr(open + 2, close - open - 2)
                                  : objectText_;
  kind_ = GetMarkupCode(content);
  TImageTopic preview;
  preview.NoDesignMarks = true;
  preview.SetText(objectText_);
  preview.Layout(0, kPreviewWidth);
  int fixedZone = 0, bottom = 0, width = 0;
  preview.GetExtent(fixedZone, bottom, width);
  QRect area(0, 0, std::min(width, kPreviewWidth), std::min(bottom, kPreviewHeight));
  if (kind_ != mk::REF && kind_ != mk::ROJ) {
    // The first item that is not a line break is the object.
    for (int i = 0; i < preview.GetItemCount(); ++i) {
      const TVrnObjet* item = preview.GetItem(i);
      if (item->Width > 0 && item->Height > 0) {
        area = QRect(item->X, item->Y, std::min(item->Width, kPreviewWidth), std::min(item->Height, kPreviewHeight));
        break;
      }
    }
  }
  if (area.width() <= 0 || area.height() <= 0) return {};
  QImage page(area.right() + 1, area.bottom() + 1, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    preview.Paint(painter, 0, -1, 0, 0);
  }
  return page.copy(area);
}

void TImageTagVRN::Build() {
  const std::string own = WorkFolder() + "SYSTEM.VRN/BIBLIOTHEQUES/" + library_ + "/" + name_ + ".bmp";
  if (!WorkFolder().empty() && FileExists(own)) {
    const TOPicture picture(own);
    if (picture.Loaded()) {
      thumbnail_ = picture.Picture();
      return;
    }
  }
  full_ = DrawObject();
  if (full_.isNull()) full_ = ObjectBitmap(1, 1);
  const int width = std::max(1, std::min(full_.width(), maxWidth_));
  const int height = std::max(1, std::min(full_.height(), maxHeight_));
  thumbnail_ = QImage(width, height, QImage::Format_RGB32);
  thumbnail_.fill(ToQColor(background_));
  QPainter painter(&thumbnail_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Each direction on its own: centred when it fits, squeezed when not.
  const int x = full_.width() <= width ? (width - full_.width()) / 2 : 0;
  const int y = full_.height() <= height ? (height - full_.height()) / 2 : 0;
  const int w = std::min(full_.width(), width);
  const int h = std::min(full_.height(), height);
  painter.drawImage(QRect(x, y, w, h), full_);
}
