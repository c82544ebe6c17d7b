/*
 * Defines the message table's routines. Each French piece is written as UTF-8 and converted to the
 * code page once per TR site. It is then translated again at every call, so the language file is
 * keyed by the converted French of each piece, not of the whole message. Line breaks, blanks,
 * punctuation and placeholders joined outside TR stay fixed. A placeholder inside TR travels with
 * its translation, which TranslateConstant accepts only when its conversions match.
 */
#include "services/messages/message_table.h"

#include <vector>

#include "services/messages/translation.h"
#include "services/text/encoding.h"

namespace {
// The translation of one French piece, written in the source as UTF-8 and
// converted to the code page once.
#define TR(text)                                                        \
  TranslateConstant([]() -> const std::string& {                        \
    static const std::string french = Utf8ToAnsi(text);                 \
    return french;                                                      \
  }())

// Joins lines inside messages; a message that writes "\r" + "\n" gets the same two bytes.
const std::string kCrLf = "\r\n";
}  // namespace

// Each entry of message_texts.inc becomes a function returning TR(text); every expansion has its
// own lambda, hence its own static converted text.
#define VARNEL_MESSAGE(name, text) \
  std::string name() { return TR(text); }
#include "services/messages/message_texts.inc"
#undef VARNEL_MESSAGE

// Two keys, not one: a language file translates each sentence apart, and the CR LF between them
// stays.
std::string MsgNewVersionAvailable() {
  return TR("Une nouvelle version est disponible.") + kCrLf + TR("Souhaitez-vous la télécharger ?");
}

std::string MsgComputedFieldNames() {
  static const char* const kNames[] = {
      "Num. rubrique",
      "Nbr. rubriques",
      "Nom rubrique",
      "Date jj/mm/aa",
      "Date en clair",
      "Heure",
      "Titre",
      "Copyright",
      "Citation",
      "Rubrique parent",
      "Rubrique grand-parent",
      "Entrée table des matières",
      "Titre rubrique",
      "Date de création rubrique",
      "Date de modification rubrique",
      "Numéro de version majeure",
      "Numéro de version mineure",
      "Numéro de version construction",
      "Date de la version publiée",
      "Filtre actif",
      "Profil actif",
      "Thème actif",
      "Numéro chapitre rubrique active",
      "Année en cours",
  };
  // Converted once, on the first call; the translation below is looked up at every call, so it
  // follows whichever language file is open.
  static const std::vector<std::string> french = [] {
    std::vector<std::string> v;
    for (const char* name : kNames) v.push_back(Utf8ToAnsi(name));
    return v;
  }();
  std::string out;
  // Every name, the last too, ends with CR LF, so the text has 24 lines, each ending in a break.
  for (const std::string& name : french) out += TranslateConstant(name) + kCrLf;
  return out;
}

// The %s stays outside the translated piece: Format(MsgFileNotFoundFmt(), path) gives the path, a
// line break, then the translated words.
TMessageFormat<TFormatText> MsgFileNotFoundFmt() { return {"%s" + kCrLf + TR("introuvable !")}; }
// With no language file, Format(MsgCellFmt(), 3, 5) gives " Cellule 3-5 ": only the word is
// translated, and the two numbers keep their order.
TMessageFormat<TFormatNumber, TFormatNumber> MsgCellFmt() { return {" " + TR("Cellule") + " %d-%d "}; }
std::string MsgNewName() { return TR("Nouveau nom") + " :"; }
TMessageFormat<TFormatText> MsgErrorFormat() { return {"** " + TR("ERREUR") + " : %s **"}; }
TMessageFormat<TFormatText> MsgUsesFmt() { return {TR("Utilise") + " %s"}; }
std::string MsgFaultyInstruction() { return TR("Instruction fautive") + " :"; }
std::string MsgPublishHtml() { return TR("Publication") + " HTML"; }
std::string MsgPublishHtmlHelp() { return TR("Publication") + " HTMLHELP"; }
std::string MsgPublishRtf() { return TR("Publication") + " RTF"; }
std::string MsgClickableImage() { return TR("Image cliquable") + " (usemap)"; }
std::string MsgOfProject() { return " " + TR("du projet") + " : "; }

std::string MsgProjectProtectedNoDelete() {
  return TR("Effacement impossible, le projet est protégé") + kCrLf +
         TR("Passez par le menu Projet pour enlever la protection");
}

// Same two-line shape as MsgProjectExistsOverwrite; the first sentence is one key shared by both.
std::string MsgProjectExistsOpen() { return TR("Ce projet existe déjà") + "\r" + "\n" + TR("Voulez-vous l'ouvrir"); }

std::string MsgProjectExistsOverwrite() {
  return TR("Ce projet existe déjà") + "\r" + "\n" + TR("Voulez-vous l'écraser");
}

// The %s stands alone on the second line between two translated pieces, and the question ends the
// message on its own line.
TMessageFormat<TFormatText> MsgConfirmProjectWipe() {
  return {TR("Attention toutes les données du projet") + kCrLf + "%s" + kCrLf +
         TR("seront effacées y compris les documents générés") + kCrLf + TR("Confirmez-vous ?")};
}

TMessageFormat<TFormatText> MsgCannotRecoverFmt() {
  return {TR("Impossible de récupérer") + " %s !" + kCrLf + TR("Un projet de même nom est déjà référencé !")};
}

// A backslash joins the two translated parts; the project name goes after the trailing blank.
std::string MsgBackupDialogTitle() { return TR("Restaurer") + "\\" + TR("Supprimer une sauvegarde de") + " "; }

std::string MsgConfirmDelete() { return TR("Etes-vous sur de vouloir effacer") + " :"; }
// Two text arguments in order: Format(MsgCreatingSizeFmt(), "a.dat", "12 Ko") gives "Création de
// a.dat, taille 12 Ko" untranslated.
TMessageFormat<TFormatText, TFormatText> MsgCreatingSizeFmt() { return {TR("Création de") + " %s, " + TR("taille") + " %s"}; }
TMessageFormat<TFormatText> MsgDatabaseErrorFmt() { return {TR("ERREUR Base") + " %s !"}; }

std::string MsgBrowserNotFound() {
  return TR("Navigateur Web introuvable") + kCrLf + TR("Veuillez indiquer son emplacement");
}

// A hint whose short part is empty: only the long part shows, in the status bar.
std::string MsgDeleteItemHint() { return "| " + TR("Pour supprimer l'élément pressez la touche SUPPR"); }
// Like MsgDeleteItemHint: the "| " leaves the short part empty.
std::string MsgRenameItemHint() { return "| " + TR("Pour modifier le nom de l'élément utilisez le clavier"); }

std::string MsgTopicIndexCorrupt() { return " " + TR("Index Rubrique corrompu !"); }
std::string MsgDeleteQueryPrefix() { return TR("Voulez-vous effacer") + " "; }

// Starts with a line break, so the message's first line is empty.
std::string MsgTopicNameExists() {
  return kCrLf + TR("Création impossible...") + "\r" + "\n" + TR("Une rubrique porte déjà ce nom!");
}

std::string MsgTopicTitleExists() {
  return kCrLf + TR("Création impossible...") + "\r" + "\n" + TR("Une rubrique porte déjà ce titre!");
}

std::string MsgBookmarkNameExists() {
  return kCrLf + TR("Création impossible...") + "\r" + "\n" + TR("Un signet porte déjà ce nom!");
}

std::string MsgPreviousTopic() { return TR("Rubrique précédente") + "|"; }
std::string MsgExistsOverwrite() { return TR("existe déjà.") + kCrLf + TR("Voulez-vous l'écraser ?"); }
// Composes another message of the table, itself translated, after the translated "Ce nom" and a
// blank.
std::string MsgNameExistsInProject() { return TR("Ce nom") + " " + MsgExistsInProject(); }
std::string MsgCannotReadFile() { return TR("Impossible de lire le fichier") + " :"; }
TMessageFormat<TFormatText> MsgInternalNameFmt() { return {TR("Nom interne ( à utiliser avec ZIDE.EXE )") + " : %s"}; }
std::string MsgLoadingOf() { return " " + TR("Chargement de") + " "; }
std::string MsgProjectLabel() { return TR("Projet") + " : "; }
std::string MsgDatedOn() { return " " + TR("en date du") + " "; }
// Reuses MsgObject's translation, then adds two blanks and a colon.
std::string MsgObjectLabel() { return MsgObject() + "  : "; }
std::string MsgOfTopics() { return " " + TR("des rubriques"); }
std::string MsgPrint() { return TR("Imprimer") + " "; }
std::string MsgKeywordsOf() { return TR("Mots clefs de") + " : "; }
std::string MsgSearchSubject() { return TR("L'objet de la recherche") + " "; }
std::string MsgReplaceOccurrence() { return TR("Remplacer cette occurence de") + " : "; }
std::string MsgContentOf() { return TR("Contenu de") + " "; }
std::string MsgUpdateOf() { return TR("Mise à jour de") + " "; }

// Two CR LF in a row put an empty line before "Restaurer " and its trailing blank.
std::string MsgRestoreBackupWarning() {
  return TR("Attention la restauration d'un Backup") + kCrLf + TR("entraîne la perte du projet actuel") + kCrLf +
         kCrLf + TR("Restaurer") + " ";
}

TMessageFormat<TFormatText> MsgDoesNotExistFmt() { return {"%s" + kCrLf + TR("N'existe pas !")}; }
TMessageFormat<TFormatText> MsgNotMenuFile() { return {"%s" + kCrLf + TR("N'est pas un fichier de menu !")}; }
TMessageFormat<TFormatText> MsgDeletePageFmt() { return {TR("Supprimer la page") + " %s ?"}; }
// The whole pattern, %s included, is one key, so a translation may move the %s; TranslateConstant
// falls back to French when the translation drops or changes it.
TMessageFormat<TFormatText> MsgApplyStyle() { return {TR("Souhaitez-vous appliquer le style %s ?")}; }

// Two sentences on two lines, each a key of its own.
std::string MsgNoChmCompiler() {
  return TR("Le compilateur HTML Help (chmcmd) est introuvable : aucun fichier .chm n'a été créé.") + kCrLf +
         TR("Installez le paquet Debian « fp-utils », ou indiquez un compilateur dans le menu Projet|Configurer|Compilation.");
}

std::string MsgNoWinHelpCompiler() {
  return TR("Aucun compilateur WinHelp n'existe sous Linux : le projet WinHelp (.hpj), le RTF et les fichiers de contexte ont été écrits, aucun fichier .hlp n'a été créé.") +
         kCrLf + TR("Pour compiler, indiquez un compilateur dans le menu Projet|Configurer|Compilation.");
}
