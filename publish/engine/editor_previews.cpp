#include "publish/engine/editor_previews.h"

#include "publish/engine/compile_state.h"
#include "publish/engine/compile_state_reset.h"
#include "publish/engine/glyph_cache.h"
#include "publish/engine/topic_scanner.h"
#include "publish/renderers/engine_lists.h"
#include "services/publication_state/publish_state.h"
#include "topic/pictures/picture_loader.h"

namespace {
int previewDepth = 0;
bool previewActive = false;
std::vector<std::string> previewPages;
}  // namespace

void BeginPreview() {
  if (++previewDepth > 1) return;
  previewActive = true;
  // The renderers' lists of a preview start empty; a preview shown during a
  // run keeps the applet forms out of that run's pages.
  ResetEngineLists(nullptr);
  ClearGlyphCache();
  EngineLists().NoApplet = true;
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

std::string TopicTextToPreviewHtml(const std::string& markup) {
  // A compile state of its own: a preview shown while a publication runs
  // leaves the run's conditions, tables and zones as they were.
  TCompileState state;
  TActiveCompileState active(state);
  // The preview's own output settings, in effect for its length only.
  const bool running = PublicationRunning();
  TPublishState preview = PublishState();
  preview.OutputHtml = true;
  preview.OutputRtf = preview.OutputText = preview.OutputPdf = false;
  preview.MaxRendering = true;
  TPublicationScope scope(preview, running);
  struct TRestore {
    bool running;
    ~TRestore() {
      if (!running) ResetCompileState();
    }
  } restore{running};
  return MarkupToHtml(markup);
}

