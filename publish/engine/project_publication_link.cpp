/*
 * Forwards the project object's publication calls to the engine. The global `::` calls reach the
 * engine's free functions, not these same-named members.
 */
#include "publish/engine/project_publication_link.h"

#include "publish/engine/conditions.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/run_caches.h"
#include "services/publication_state/publish_state.h"

void TPublicationLink::SetPublicationRoot(const std::string& folder) { ::SetPublicationRoot(folder); }

void TPublicationLink::ClearPublishedTopicCache() { ::ClearPublishedTopicCache(); }

void TPublicationLink::ClearScriptCache() { ScriptCache().Clear(); }

bool TPublicationLink::EvalTopicCondition(const std::string& condition, const std::string& title) {
  return ::EvalTopicCondition(condition, title);
}

TOutputKind TPublicationLink::OutputKind() {
  const TPublishState& s = PublishState();
  // Flags are checked in a fixed priority order: WebHelp wins over PDF, then HTML Help, then HTML.
  // RTF counts as Rtf only with OutputWord set, otherwise as WinHelp.
  if (s.OutputWebHelp) return TOutputKind::WebHelp;
  if (s.OutputPdf) return TOutputKind::Pdf;
  if (s.OutputHtmlHelp) return TOutputKind::HtmlHelp;
  if (s.OutputHtml) return TOutputKind::Html;
  if (s.OutputRtf) return s.OutputWord ? TOutputKind::Rtf : TOutputKind::WinHelp;
  if (s.OutputText) return TOutputKind::Text;
  return TOutputKind::None;
}
