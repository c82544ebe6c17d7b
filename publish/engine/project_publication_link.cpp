#include "publish/engine/project_publication_link.h"

#include "publish/engine/publication_root.h"
#include "publish/engine/run_caches.h"

void TPublicationLink::SetPublicationRoot(const std::string& folder) { ::SetPublicationRoot(folder); }

void TPublicationLink::ClearPublishedTopicCache() { ::ClearPublishedTopicCache(); }

void TPublicationLink::ClearScriptCache() { ScriptCache().Clear(); }

