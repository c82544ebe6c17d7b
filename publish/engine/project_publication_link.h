#pragma once
// The publication engine's answers to the project object: the publication
// root, the run caches of this folder and the output being written. The
// composition root installs one for the whole run.
#include "project/object/project_publication.h"

class TPublicationLink : public TProjectPublication {
 public:
  void SetPublicationRoot(const std::string& folder) override;
  void ClearPublishedTopicCache() override;
  void ClearScriptCache() override;
  // From the publication state's output flags.
  TOutputKind OutputKind() override;
  // The publication's condition evaluator, for the named topic.
  bool EvalTopicCondition(const std::string& condition, const std::string& title) override;
};
