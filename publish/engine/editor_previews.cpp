#include "publish/engine/editor_previews.h"

#include "services/text/text_conversions.h"
#include "topic/pictures/picture_loader.h"

namespace {
int previewDepth = 0;
bool previewActive = false;
std::vector<std::string> previewPages;
}  // namespace

void BeginPreview() {
  if (++previewDepth > 1) return;
  previewActive = true;
  previewPages.clear();
}

void EndPreview() {
  if (previewDepth == 0) return;
  if (--previewDepth > 0) return;
  previewPages.clear();
  previewPages.shrink_to_fit();
  previewActive = false;
}

int PreviewDepth() { return previewDepth; }
bool PreviewActive() { return previewActive; }
std::vector<std::string>& PreviewChangedPages() { return previewPages; }

std::string TopicTextToPreviewHtml(const std::string& markup) { return EscapeHtmlAttribute(markup); }

std::string GetWebImagePath(const std::string& path, int& width, int& height) {
  width = height = 0;
  if (path.empty() || !GetImageFileSize(path, width, height)) {
    width = height = 0;
    return {};
  }
  return path;
}
