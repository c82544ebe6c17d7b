/*
 * Source-editor messages, each built at every call: the UTF-8 text is converted to the code page
 * and then looked up in the language file.
 */
#include "services/messages/editor_messages.h"

#include "services/messages/translation.h"
#include "services/text/encoding.h"

namespace {
std::string T(const char* utf8) { return TranslateConstant(Utf8ToAnsi(utf8)); }
}  // namespace

std::string MsgButtonTextTooLong() { return T("Texte du bouton trop long (254 caractères au plus)"); }
std::string MsgApplyStyleQuestion() { return T("Souhaitez-vous appliquer le style %s ?"); }
std::string MsgSourceEditorHint() { return T("| Editeur de rubrique - Bouton droit actif"); }
