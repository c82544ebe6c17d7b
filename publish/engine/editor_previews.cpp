#include "publish/engine/editor_previews.h"

#include "services/text/text_conversions.h"
#include "topic/pictures/picture_loader.h"

void BeginPreview() {}
void EndPreview() {}

std::string TopicTextToPreviewHtml(const std::string& markup) { return EscapeHtmlAttribute(markup); }

std::string GetWebImagePath(const std::string& path, int& width, int& height) {
  width = height = 0;
  if (path.empty() || !GetImageFileSize(path, width, height)) {
    width = height = 0;
    return {};
  }
  return path;
}
