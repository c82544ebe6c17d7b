#pragma once
// The two search pages of a web help output: "webhelp-search.htm" (the
// search form) and "webhelp-result.htm" (the form and the list of pages
// found). The search form's component script puts the search script
// "tipue.js" and the search data "tip_data.js" beside them; the script shows
// the query and the titles found as text.
#include "publish/engine/compile_loop.h"
#include "publish/engine/publish_run.h"

// Does nothing unless the output is web help.
void WriteWebHelpSearchPages(TPublishRun& run, TTopicWriter& writer);
