#pragma once
// The publication as the project object sees it: the folder a run writes
// under and the caches a run keeps from topic to topic. The publication
// engine implements it; until one is installed (SetProjectPublication) there
// is no publication: nothing is set or emptied.
#include <string>

class TProjectPublication {
 public:
  virtual ~TProjectPublication() = default;
  // The folder under which a run writes: the project folder when a project
  // opens, empty when it closes.
  virtual void SetPublicationRoot(const std::string& folder) {}
  // Empties the publication's per-topic cache.
  virtual void ClearPublishedTopicCache() {}
  // Frees the pooled script interpreters of the publication.
  virtual void ClearScriptCache() {}
};

// The installed publication, else the one of no publication.
TProjectPublication& ProjectPublication();
// Installs a publication (nullptr puts the default back); not owned.
void SetProjectPublication(TProjectPublication* publication);
