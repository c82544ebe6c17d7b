#include "publish/engine/publish_project_entry.h"

#include <stdexcept>

// Stand-in: the publish command and its output-type dialog are built apart;
// until they are, a publication is refused with a message the caller shows.
void PublishProject(unsigned char /*startOnWinHelpPage*/, int /*mode*/, int /*topicIndex*/) {
  throw std::runtime_error("La publication n'est pas encore disponible.");
}
