#pragma once
// Messages of new projects, project models and project archives: each returns
// its French text passed through TranslateConstant, as the message table's do.
// Kept apart from the table's list so that the few files that show them are
// the only ones that depend on it.
#include <string>

std::string MsgBadProjectName();         // "Nom de projet incorrect"
std::string MsgArchiveBroughtScripts();  // "Scripts apportés par l'archive :"
std::string MsgArchiveUnreadable();      // "Impossible de lire l'archive : "
std::string MsgOutlineUnreadable();      // "Impossible de lire le plan du projet : "
