#pragma once
// The first topics of a new project.
#include <string>

// Creates the first topic under the project line with that title ("Chapitre
// I" when empty) and, when asked, the table of figures ("Table des
// illustrations", "<<REF(table_fig.spr)>>") and the glossary ("Glossaire",
// "<<REF(glossaryterme.spr:CaptionLink=Voir:)>>"). A title already in the
// outline is refused with "Création impossible..." and nothing is created.
// True when the first topic was created.
bool CreateFirstTopics(const std::string& title, bool tableOfFigures, bool glossary);
