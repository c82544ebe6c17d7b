#pragma once
// What the link builders of the editor ask the project about a chosen topic,
// and the outline dumps (".RUB", ".RIX") that the topic choosers read.
#include <string>
#include <vector>

#include "services/toolbox/link_dialog_codes.h"

// The style, name, id and window of the target's topic, and the project's
// name. The style and the id are those of the title without its
// "> bookmark": a bookmark of a popup is still a popup, one of a heading
// still a heading.
TLinkTopicFacts LinkTopicFacts(const std::string& target);
// Writes the topic outline beside the project file as ".RUB" and the index
// outline as ".RIX", each only when its text changed (an unchanged outline
// writes nothing). False when a file could not be written.
bool WriteOutlineDumps(const std::string& projectFile);
// The ".qcm" files (any case) under each folder, recursively, folder by
// folder, each folder's files in name order.
std::vector<std::string> FindQuestionnaireFiles(const std::vector<std::string>& folders);
// A questionnaire's title: key "Titre" of section "Proprietes", else "qcm"
// and its number in the list.
std::string QuestionnaireTitle(const std::string& file, int number);
