/*
 * Project and archive messages, built at every call: each UTF-8 text is converted to the code page
 * and looked up in the language file, with the French text used when no translation applies.
 */
#include "services/messages/project_messages.h"

#include "services/messages/translation.h"
#include "services/text/encoding.h"

namespace {
std::string T(const char* utf8) { return TranslateConstant(Utf8ToAnsi(utf8)); }
}  // namespace

std::string MsgBadProjectName() { return T("Nom de projet incorrect"); }
std::string MsgArchiveBroughtScripts() { return T("Scripts apportés par l'archive :"); }
std::string MsgArchiveUnreadable() { return T("Impossible de lire l'archive : "); }
std::string MsgOutlineUnreadable() { return T("Impossible de lire le plan du projet : "); }
