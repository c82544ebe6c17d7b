#pragma once
// The publication engine's answers to the project object: the publication
// root and the run caches of this folder. The composition root installs one
// for the whole run.
#include "project/object/project_publication.h"

class TPublicationLink : public TProjectPublication {
 public:
  void SetPublicationRoot(const std::string& folder) override;
  void ClearPublishedTopicCache() override;
  void ClearScriptCache() override;
};
