#include "publish/engine/run_caches.h"

#include "publish/pages/page_frame.h"

// The page names decided for the run's topics ("_FILEEXT_").
void ClearPublishedTopicCache() { ClearTopicPageFileNames(); }
