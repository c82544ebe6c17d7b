#include "services/publication_state/publish_state.h"

TPublishState PublishState;
bool PublicationRunning = false;
bool InRawHtml = false;
bool ScriptOutputMode = false;
