/*
 * Implements the topic context by forwarding each query and preview step to the publication's free
 * function of the same name. The three setters only store their value in a member. PlainTextMode
 * reads the text-output switch of the publication state.
 */
#include "publish/engine/publish_topic_context.h"

#include "publish/engine/compile_state.h"
#include "publish/engine/compile_state_reset.h"
#include "publish/engine/conditions.h"
#include "publish/engine/editor_previews.h"
#include "services/publication_state/publish_state.h"
#include "publish/pdf/pdf_fonts.h"

// The topic model lays topics out outside their compilation.
bool TPublishTopicContext::EvalCondition(const std::string& condition) {
  return ::EvalConditionNoTopicKind(condition);
}
// Resets the shared compile state that all topic compilations use, not state kept in this object.
void TPublishTopicContext::ResetCompileState() { ::ResetCompileState(); }
bool TPublishTopicContext::PlainTextMode() { return PublishState().OutputText; }
void TPublishTopicContext::SetFixedZoneFlag(bool on) { FixedZoneFlag = on; }
void TPublishTopicContext::SetGlobalBlockFlag(bool on) { GlobalBlockFlag = on; }
void TPublishTopicContext::SetShownTopicKind(int kind) { ShownTopicKind = kind; }
std::string TPublishTopicContext::MapPdfFontName(const std::string& family) { return ::MapPdfFontName(family); }

std::string TPublishTopicContext::IncludeScriptOrSource(const std::string& path, const std::string& parameters) {
  return ::IncludeScriptOrSource(path, parameters);
}

// ---- editor HTML
void TPublishTopicContext::BeginPreview() { ::BeginPreview(); }
void TPublishTopicContext::EndPreview() { ::EndPreview(); }
// Markup becomes preview HTML through the same global renderer the editor preview uses.
std::string TPublishTopicContext::TopicTextToPreviewHtml(const std::string& markup) {
  return ::TopicTextToPreviewHtml(markup);
}
// Width and height are passed by reference, so the sizes the callee sets reach the caller.
std::string TPublishTopicContext::GetWebImagePath(const std::string& path, int& width, int& height) {
  return ::GetWebImagePath(path, width, height);
}
