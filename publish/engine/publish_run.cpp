/*
 * Holds the run's font lookup and the project's default contents and index style names.
 */
#include "publish/engine/publish_run.h"

#include "platform/vcl/sysutils.h"

// The search is linear and ignores case, so a font keeps its first spelling: "arial" after "Arial"
// at index 0 returns 0, and nothing is added.
int TPublishRun::FontIndex(const std::string& name) {
  for (size_t i = 0; i < Fonts.size(); ++i)
    if (SameText(Fonts[i], name)) return static_cast<int>(i);
  Fonts.push_back(name);
  return static_cast<int>(Fonts.size() - 1);
}

std::string TPublishProject::ProjectStyleName(int index) const {
  // A new project's contents and index styles.
  static const char* const kDefaults[11] = {"Titre 1", "Normal", "<<Livre Ferm\xE9>>", "<<Livre Ouvert>>",
                                             "<<Page Aide>>", "Titre 2", "Normal", "Titre 1", "Normal",
                                             "<<Carr\xE9 Rouge>>", "<<Carr\xE9 Rouge>>"};
  // An index outside 0 to 10 gives an empty name.
  return index >= 0 && index < 11 ? std::string(kDefaults[index]) : std::string();
}
