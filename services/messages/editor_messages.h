#pragma once
// Messages of the source editor's object and formatting commands: each
// returns its French text passed through TranslateConstant, as the message
// table's do. Kept apart from the table's list so that the few files that
// show them are the only ones that depend on it.
#include <string>

std::string MsgButtonTextTooLong();    // "Texte du bouton trop long (254 caractères au plus)"
std::string MsgApplyStyleQuestion();   // "Souhaitez-vous appliquer le style %s ?"
std::string MsgSourceEditorHint();     // "| Editeur de rubrique - Bouton droit actif"
