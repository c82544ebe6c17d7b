#pragma once
// The publication as the project object sees it: the folder a run writes
// under, the caches a run keeps from topic to topic, which output is being
// written and whether a compile condition holds for a topic. The publication
// engine implements it; until one is installed (SetProjectPublication) there
// is no publication: nothing is set or emptied and no output is written.
#include <string>

class TStringList;

// The output kinds, in the order in which a run tests them.
enum class TOutputKind { None, WebHelp, Pdf, HtmlHelp, Html, Rtf, WinHelp, Text };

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
  // The output being written.
  virtual TOutputKind OutputKind() { return TOutputKind::None; }
  // A compile condition (its "." already read as "=") holds for the topic.
  virtual bool EvalTopicCondition(const std::string& condition, const std::string& title) { return true; }
  // The web output's style definitions take the conditional lists of the project.
  virtual void SetConditionalStyleLists(const TStringList& comments, const TStringList& inclusion) {}
  // The publication publishes the topic for the output being written.
  // Stand-in: answers the project object's IsTopicPublished (version,
  // "_NOCOMP_" exclusions, run selection, compile flag and creation date),
  // true without a project; the page writers add their own conditions.
  virtual bool IsPublishedTopic(const std::string& title);
};

// The installed publication, else the one of no publication.
TProjectPublication& ProjectPublication();
// Installs a publication (nullptr puts the default back); not owned.
void SetProjectPublication(TProjectPublication* publication);
