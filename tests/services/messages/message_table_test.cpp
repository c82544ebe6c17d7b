/*
 * Tests the message table in two layers: compile-time checks that a typed format message can be
 * filled only by arguments of its count and kinds, and run-time checks of every message routine.
 * Each routine is called once with no language file, where it must give its French text, and once
 * with a language file written to a temporary directory, where it must give the translations from
 * the "::Constantes::" section. Composed messages are translated piece by piece, while their
 * separators, blanks and conversions stay as they are. Simple messages come from an X-macro table
 * built from message_texts.inc. Translation state is global, so tests call DoneTranslation or use
 * WithConstants to fix which file is open.
 */
#include "services/messages/message_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "common/test_support.h"
#include "services/messages/translation.h"
#include "services/text/encoding.h"

namespace {
// Whether a message can be filled with arguments of these types.
template <class Message, class... Args>
concept Fillable = requires(const Message& m, Args... args) { Format(m, args...); };

using TextMessage = TMessageFormat<TFormatText>;
using TwoNumbers = TMessageFormat<TFormatNumber, TFormatNumber>;
// The Fillable concept only asks whether the call Format(m, args...) compiles, so each
// static_assert documents an overload set. A text slot takes a C string, a std::string or a
// std::string_view.
static_assert(Fillable<TextMessage, const char*> && Fillable<TextMessage, std::string> &&
              Fillable<TextMessage, std::string_view>);
// A number slot takes integers of any width and signedness, mixed freely within one call.
static_assert(Fillable<TwoNumbers, int, long long> && Fillable<TwoNumbers, unsigned, short>);
// Another count, or another kind, does not compile.
static_assert(!Fillable<TextMessage> && !Fillable<TextMessage, const char*, const char*>);
// An integer or a double never converts into a text slot.
static_assert(!Fillable<TextMessage, int> && !Fillable<TextMessage, double>);
// A two-number message refuses one argument and refuses three.
static_assert(!Fillable<TwoNumbers, int> && !Fillable<TwoNumbers, int, int, int>);
// A string cannot fill a number slot, and a double is not treated as an integer here.
static_assert(!Fillable<TwoNumbers, const char*, int> && !Fillable<TwoNumbers, int, double>);
// One bad argument is enough to refuse the whole call, even when the other argument fits.
static_assert(!Fillable<TwoNumbers, int, std::string>);

// Holds one row per simple message. The name is only used to label failures, and routine returns
// the text as translated at the moment of the call.
struct SimpleMessage {
  const char* name;
  std::function<std::string()> routine;
  // Expectations pass this field through Utf8ToAnsi, because the routines return ANSI text.
  const char* french;  // UTF-8
};

// Each VARNEL_MESSAGE line of the include expands to {"Name", Name, text}, using #name for the
// label and the bare name for the function. The vector is a function-local static, so it is built
// on the first call and shared after that.
const std::vector<SimpleMessage>& SimpleMessages() {
  static const std::vector<SimpleMessage> all = {
#define VARNEL_MESSAGE(name, text) {#name, name, text},
#include "services/messages/message_texts.inc"
#undef VARNEL_MESSAGE
  };
  return all;
}

// Writes a language file whose "::Constantes::" section holds the lines given
// and opens it; closes it at the end.
class WithConstants {
 public:
  // Pairs are written in the given order with CRLF line ends. A duplicated key therefore appears
  // twice, and SimpleMessagesEachThroughTheirOwnKey expects the earlier line to be the one read.
  explicit WithConstants(const std::vector<std::pair<std::string, std::string>>& lines) {
    std::string text = "[::Constantes::]\r\n";
    for (const auto& [key, value] : lines) text += key + "=" + value + "\r\n";
    // The file must exist before InitTranslation opens it.
    WriteBytes(dir_ / "varnel.lng", text);
    InitTranslation(dir_ / "varnel.lng");
  }
  // Closing the file on destruction makes later calls return French again, as
  // LookedUpAgainAtEveryCall checks.
  ~WithConstants() { DoneTranslation(); }

 private:
  // Members are destroyed after the destructor body runs, so the translation is closed before the
  // directory is removed.
  TempDir dir_;
};

// Holds one composed message with its text in both states. In translated, only the French pieces
// are bracketed; colons, pipes, CRLF and conversions stay outside the brackets.
struct ComposedCase {
  const char* name;
  // For a typed message the lambda returns Pattern, so the unfilled pattern is compared, with its
  // "%s" or "%d" still in it.
  std::function<std::string()> routine;  // a typed message gives its pattern
  const char* french;      // UTF-8, without a language file
  const char* translated;  // UTF-8, with each French piece translated to "[piece]"
};

// The French pieces of the composed messages.
const char* const kPieces[] = {
    "Une nouvelle version est disponible.",
    "Souhaitez-vous la télécharger ?",
    "introuvable !",
    "Cellule",
    "Nouveau nom",
    "ERREUR",
    "Utilise",
    "Instruction fautive",
    "Publication",
    "Image cliquable",
    "du projet",
    "Effacement impossible, le projet est protégé",
    "Passez par le menu Projet pour enlever la protection",
    "Ce projet existe déjà",
    "Voulez-vous l'ouvrir",
    "Voulez-vous l'écraser",
    "Attention toutes les données du projet",
    "seront effacées y compris les documents générés",
    "Confirmez-vous ?",
    "Etes-vous sur de vouloir effacer",
    "Création de",
    "taille",
    "ERREUR Base",
    "Navigateur Web introuvable",
    "Veuillez indiquer son emplacement",
    "Pour supprimer l'élément pressez la touche SUPPR",
    "Pour modifier le nom de l'élément utilisez le clavier",
    "Index Rubrique corrompu !",
    "Voulez-vous effacer",
    "Création impossible...",
    "Une rubrique porte déjà ce nom!",
    "Une rubrique porte déjà ce titre!",
    "Un signet porte déjà ce nom!",
    "Rubrique précédente",
    "existe déjà.",
    "Voulez-vous l'écraser ?",
    "Ce nom",
    "existe déjà dans le projet !",
    "Impossible de lire le fichier",
    "Nom interne ( à utiliser avec ZIDE.EXE )",
    "Chargement de",
    "Projet",
    "en date du",
    "Objet",
    "des rubriques",
    "Imprimer",
    "Mots clefs de",
    "L'objet de la recherche",
    "Remplacer cette occurence de",
    "Contenu de",
    "Mise à jour de",
    "Attention la restauration d'un Backup",
    "entraîne la perte du projet actuel",
    "Restaurer",
    "N'existe pas !",
    "N'est pas un fichier de menu !",
    "Supprimer la page",
    "Le compilateur HTML Help (chmcmd) est introuvable : aucun fichier .chm n'a été créé.",
    "Installez le paquet Debian « fp-utils », ou indiquez un compilateur dans le menu Projet|Configurer|Compilation.",
    "Aucun compilateur WinHelp n'existe sous Linux : le projet WinHelp (.hpj), le RTF et les fichiers de contexte ont été écrits, aucun fichier .hlp n'a été créé.",
    "Pour compiler, indiquez un compilateur dans le menu Projet|Configurer|Compilation.",
    "Souhaitez-vous appliquer le style %s ?",
    "Num. rubrique",
    "Heure",
    "Année en cours",
};

// Worked example: MsgCellFmt gives " Cellule %d-%d ", and with the pieces translated it gives "
// [Cellule] %d-%d ", because only "Cellule" is a key. MsgApplyStyle is a single piece that
// contains "%s". Its bracketed translation keeps the same conversion, so it is used whole.
const ComposedCase kComposed[] = {
    {"MsgNewVersionAvailable", MsgNewVersionAvailable,
     "Une nouvelle version est disponible.\r\nSouhaitez-vous la télécharger ?",
     "[Une nouvelle version est disponible.]\r\n[Souhaitez-vous la télécharger ?]"},
    {"MsgFileNotFoundFmt", [] { return MsgFileNotFoundFmt().Pattern; }, "%s\r\nintrouvable !", "%s\r\n[introuvable !]"},
    {"MsgCellFmt", [] { return MsgCellFmt().Pattern; }, " Cellule %d-%d ", " [Cellule] %d-%d "},
    {"MsgNewName", MsgNewName, "Nouveau nom :", "[Nouveau nom] :"},
    {"MsgErrorFormat", [] { return MsgErrorFormat().Pattern; }, "** ERREUR : %s **", "** [ERREUR] : %s **"},
    {"MsgUsesFmt", [] { return MsgUsesFmt().Pattern; }, "Utilise %s", "[Utilise] %s"},
    {"MsgFaultyInstruction", MsgFaultyInstruction, "Instruction fautive :", "[Instruction fautive] :"},
    {"MsgPublishHtml", MsgPublishHtml, "Publication HTML", "[Publication] HTML"},
    {"MsgPublishHtmlHelp", MsgPublishHtmlHelp, "Publication HTMLHELP", "[Publication] HTMLHELP"},
    {"MsgPublishRtf", MsgPublishRtf, "Publication RTF", "[Publication] RTF"},
    {"MsgClickableImage", MsgClickableImage, "Image cliquable (usemap)", "[Image cliquable] (usemap)"},
    {"MsgOfProject", MsgOfProject, " du projet : ", " [du projet] : "},
    {"MsgProjectProtectedNoDelete", MsgProjectProtectedNoDelete,
     "Effacement impossible, le projet est protégé\r\nPassez par le menu Projet pour enlever la protection",
     "[Effacement impossible, le projet est protégé]\r\n[Passez par le menu Projet pour enlever la protection]"},
    {"MsgProjectExistsOpen", MsgProjectExistsOpen, "Ce projet existe déjà\r\nVoulez-vous l'ouvrir",
     "[Ce projet existe déjà]\r\n[Voulez-vous l'ouvrir]"},
    {"MsgProjectExistsOverwrite", MsgProjectExistsOverwrite, "Ce projet existe déjà\r\nVoulez-vous l'écraser",
     "[Ce projet existe déjà]\r\n[Voulez-vous l'écraser]"},
    {"MsgConfirmProjectWipe", [] { return MsgConfirmProjectWipe().Pattern; },
     "Attention toutes les données du projet\r\n%s\r\nseront effacées y compris les documents générés\r\n"
     "Confirmez-vous ?",
     "[Attention toutes les données du projet]\r\n%s\r\n[seront effacées y compris les documents générés]\r\n"
     "[Confirmez-vous ?]"},
    {"MsgConfirmDelete", MsgConfirmDelete, "Etes-vous sur de vouloir effacer :",
     "[Etes-vous sur de vouloir effacer] :"},
    {"MsgCreatingSizeFmt", [] { return MsgCreatingSizeFmt().Pattern; }, "Création de %s, taille %s", "[Création de] %s, [taille] %s"},
    {"MsgDatabaseErrorFmt", [] { return MsgDatabaseErrorFmt().Pattern; }, "ERREUR Base %s !", "[ERREUR Base] %s !"},
    {"MsgBrowserNotFound", MsgBrowserNotFound, "Navigateur Web introuvable\r\nVeuillez indiquer son emplacement",
     "[Navigateur Web introuvable]\r\n[Veuillez indiquer son emplacement]"},
    {"MsgDeleteItemHint", MsgDeleteItemHint, "| Pour supprimer l'élément pressez la touche SUPPR",
     "| [Pour supprimer l'élément pressez la touche SUPPR]"},
    {"MsgRenameItemHint", MsgRenameItemHint, "| Pour modifier le nom de l'élément utilisez le clavier",
     "| [Pour modifier le nom de l'élément utilisez le clavier]"},
    {"MsgTopicIndexCorrupt", MsgTopicIndexCorrupt, " Index Rubrique corrompu !", " [Index Rubrique corrompu !]"},
    {"MsgDeleteQueryPrefix", MsgDeleteQueryPrefix, "Voulez-vous effacer ", "[Voulez-vous effacer] "},
    {"MsgTopicNameExists", MsgTopicNameExists, "\r\nCréation impossible...\r\nUne rubrique porte déjà ce nom!",
     "\r\n[Création impossible...]\r\n[Une rubrique porte déjà ce nom!]"},
    {"MsgTopicTitleExists", MsgTopicTitleExists, "\r\nCréation impossible...\r\nUne rubrique porte déjà ce titre!",
     "\r\n[Création impossible...]\r\n[Une rubrique porte déjà ce titre!]"},
    {"MsgBookmarkNameExists", MsgBookmarkNameExists, "\r\nCréation impossible...\r\nUn signet porte déjà ce nom!",
     "\r\n[Création impossible...]\r\n[Un signet porte déjà ce nom!]"},
    {"MsgPreviousTopic", MsgPreviousTopic, "Rubrique précédente|", "[Rubrique précédente]|"},
    {"MsgExistsOverwrite", MsgExistsOverwrite, "existe déjà.\r\nVoulez-vous l'écraser ?",
     "[existe déjà.]\r\n[Voulez-vous l'écraser ?]"},
    {"MsgNameExistsInProject", MsgNameExistsInProject, "Ce nom existe déjà dans le projet !",
     "[Ce nom] [existe déjà dans le projet !]"},
    {"MsgCannotReadFile", MsgCannotReadFile, "Impossible de lire le fichier :", "[Impossible de lire le fichier] :"},
    {"MsgInternalNameFmt", [] { return MsgInternalNameFmt().Pattern; }, "Nom interne ( à utiliser avec ZIDE.EXE ) : %s",
     "[Nom interne ( à utiliser avec ZIDE.EXE )] : %s"},
    {"MsgLoadingOf", MsgLoadingOf, " Chargement de ", " [Chargement de] "},
    {"MsgProjectLabel", MsgProjectLabel, "Projet : ", "[Projet] : "},
    {"MsgDatedOn", MsgDatedOn, " en date du ", " [en date du] "},
    {"MsgObjectLabel", MsgObjectLabel, "Objet  : ", "[Objet]  : "},
    {"MsgOfTopics", MsgOfTopics, " des rubriques", " [des rubriques]"},
    {"MsgPrint", MsgPrint, "Imprimer ", "[Imprimer] "},
    {"MsgKeywordsOf", MsgKeywordsOf, "Mots clefs de : ", "[Mots clefs de] : "},
    {"MsgSearchSubject", MsgSearchSubject, "L'objet de la recherche ", "[L'objet de la recherche] "},
    {"MsgReplaceOccurrence", MsgReplaceOccurrence, "Remplacer cette occurence de : ",
     "[Remplacer cette occurence de] : "},
    {"MsgContentOf", MsgContentOf, "Contenu de ", "[Contenu de] "},
    {"MsgUpdateOf", MsgUpdateOf, "Mise à jour de ", "[Mise à jour de] "},
    {"MsgRestoreBackupWarning", MsgRestoreBackupWarning,
     "Attention la restauration d'un Backup\r\nentraîne la perte du projet actuel\r\n\r\nRestaurer ",
     "[Attention la restauration d'un Backup]\r\n[entraîne la perte du projet actuel]\r\n\r\n[Restaurer] "},
    {"MsgDoesNotExistFmt", [] { return MsgDoesNotExistFmt().Pattern; }, "%s\r\nN'existe pas !", "%s\r\n[N'existe pas !]"},
    {"MsgNotMenuFile", [] { return MsgNotMenuFile().Pattern; }, "%s\r\nN'est pas un fichier de menu !", "%s\r\n[N'est pas un fichier de menu !]"},
    {"MsgDeletePageFmt", [] { return MsgDeletePageFmt().Pattern; }, "Supprimer la page %s ?", "[Supprimer la page] %s ?"},
    {"MsgApplyStyle", [] { return MsgApplyStyle().Pattern; }, "Souhaitez-vous appliquer le style %s ?",
     "[Souhaitez-vous appliquer le style %s ?]"},
    {"MsgNoChmCompiler", MsgNoChmCompiler,
     "Le compilateur HTML Help (chmcmd) est introuvable : aucun fichier .chm n'a été créé.\r\nInstallez le paquet "
     "Debian « fp-utils », ou indiquez un compilateur dans le menu Projet|Configurer|Compilation.",
     "[Le compilateur HTML Help (chmcmd) est introuvable : aucun fichier .chm n'a été créé.]\r\n[Installez le "
     "paquet Debian « fp-utils », ou indiquez un compilateur dans le menu Projet|Configurer|Compilation.]"},
    {"MsgNoWinHelpCompiler", MsgNoWinHelpCompiler,
     "Aucun compilateur WinHelp n'existe sous Linux : le projet WinHelp (.hpj), le RTF et les fichiers de contexte "
     "ont été écrits, aucun fichier .hlp n'a été créé.\r\nPour compiler, indiquez un compilateur dans le menu "
     "Projet|Configurer|Compilation.",
     "[Aucun compilateur WinHelp n'existe sous Linux : le projet WinHelp (.hpj), le RTF et les fichiers de contexte "
     "ont été écrits, aucun fichier .hlp n'a été créé.]\r\n[Pour compiler, indiquez un compilateur dans le menu "
     "Projet|Configurer|Compilation.]"},
};
}  // namespace

TEST(MessageTable, ComposedMessagesWithoutLanguageFile) {
  // Closes any language file left open, so every routine falls back to its French text.
  DoneTranslation();
  for (const auto& c : kComposed) EXPECT_EQ(c.routine(), Utf8ToAnsi(c.french)) << c.name;

  // The names come back as one string, with each name ended by CRLF.
  const std::string names = MsgComputedFieldNames();
  // rfind with start position 0 can only match at 0, so this is a starts-with test.
  EXPECT_EQ(names.rfind("Num. rubrique\r\nNbr. rubriques\r\nNom rubrique\r\n", 0), 0u);
  EXPECT_TRUE(names.ends_with("\r\nAnnée en cours\r\n"_a));
  std::size_t lines = 0;
  // Each name ends in CRLF, so counting separators counts names. Stepping by p + 2 skips past the
  // pair just found.
  for (std::size_t p = names.find("\r\n"); p != std::string::npos; p = names.find("\r\n", p + 2)) ++lines;
  EXPECT_EQ(lines, 24u);
}

TEST(MessageTable, ComposedMessagesTranslatePiecesOnly) {
  std::vector<std::pair<std::string, std::string>> lines;
  // The key is the ANSI piece, and the value is the same piece in brackets; for example "Cellule"
  // maps to "[Cellule]".
  for (const char* piece : kPieces) lines.emplace_back(Utf8ToAnsi(piece), "[" + Utf8ToAnsi(piece) + "]");
  WithConstants lng(lines);
  for (const auto& c : kComposed) EXPECT_EQ(c.routine(), Utf8ToAnsi(c.translated)) << c.name;
  const std::string names = MsgComputedFieldNames();
  // Only names that appear in kPieces get brackets. "Num. rubrique", "Heure" and "Année en cours"
  // do; "Nbr. rubriques" has no key, so it stays French.
  EXPECT_EQ(names.rfind("[Num. rubrique]\r\nNbr. rubriques\r\n", 0), 0u);
  EXPECT_NE(names.find("\r\n[Heure]\r\n"), std::string::npos);
  EXPECT_TRUE(names.ends_with("\r\n[Année en cours]\r\n"_a));
}

TEST(MessageTable, SimpleMessagesEachThroughTheirOwnKey) {
  const auto& all = SimpleMessages();
  // Pins the row count, so adding or removing an entry in message_texts.inc also means updating
  // this test.
  EXPECT_EQ(all.size(), 265u);
  // Without a language file: the French text, blanks included.
  DoneTranslation();
  // Texts with leading or trailing blanks must come back exactly, blanks included.
  for (const auto& m : all) EXPECT_EQ(m.routine(), Utf8ToAnsi(m.french)) << m.name;
  // The trailing blank of "Insérer " is part of the message.
  EXPECT_EQ(MsgInsert(), "Insérer "_a);
  EXPECT_EQ(MsgEraseButton(), "&Effacer");

  // Each French text gets a translation of its own; texts shared by two
  // routines ("Index") get the first one. A format pattern's translation
  // keeps its conversions ("%s", "%d"), as a translation must to be used.
  std::vector<std::pair<std::string, std::string>> lines;
  // emplace leaves an existing key untouched, so this map keeps the first translation made for
  // each French text.
  std::map<std::string, std::string> first;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string french = Utf8ToAnsi(all[i].french);
    // The index makes each translation distinct; for example row 12 starts as "T12".
    std::string translation = "T" + std::to_string(i);
    // Copies each conversion that follows a '%'. "Cellule %d-%d" becomes "T<i> %d %d". Stepping by
    // p + 2 skips the character just copied, and a '%' in last position is not copied.
    for (std::size_t p = french.find('%'); p != std::string::npos && p + 1 < french.size(); p = french.find('%', p + 2))
      translation += " %" + french.substr(p + 1, 1);
    lines.emplace_back(french, translation);
    first.emplace(french, translation);
  }
  // Opens the file with all 265 lines. Duplicate French texts are written in row order, so the
  // earlier one comes first in the file.
  WithConstants lng(lines);
  for (const auto& m : all) {
    const std::string french = Utf8ToAnsi(m.french);
    // Keys are read trimmed: a text with outer blanks keeps its French form.
    const bool untranslatable = french.front() == ' ' || french.back() == ' ';
    EXPECT_EQ(m.routine(), untranslatable ? french : first.at(french)) << m.name;
  }
  // The same rule applied to a named routine: the trailing blank keeps "Insérer " untranslated.
  EXPECT_EQ(MsgInsert(), "Insérer "_a);
}

// Each message that is a pattern, filled with arguments of its kinds, without
// and with a language file that translates its pieces.
TEST(MessageTable, FormatMessagesFilledWithTheirArguments) {
  // Each case fills a typed pattern through Format. It is compared once with no file and once with
  // the bracketed pieces.
  const struct {
    std::function<std::string()> fill;
    const char* french;      // UTF-8
    // As in kComposed, arguments stay outside the brackets, e.g. "[Création de] b.zip, [taille] 3
    // Ko".
    const char* translated;  // UTF-8, pieces as "[piece]"
  } cases[] = {
      {[] { return Format(MsgFileNotFoundFmt(), "a.txt"); }, "a.txt\r\nintrouvable !", "a.txt\r\n[introuvable !]"},
      {[] { return Format(MsgCellFmt(), 2, 3); }, " Cellule 2-3 ", " [Cellule] 2-3 "},
      {[] { return Format(MsgErrorFormat(), "FNT(x"); }, "** ERREUR : FNT(x **", "** [ERREUR] : FNT(x **"},
      {[] { return Format(MsgUsesFmt(), "lib"); }, "Utilise lib", "[Utilise] lib"},
      {[] { return Format(MsgCreatingSizeFmt(), "b.zip", "3 Ko"); }, "Création de b.zip, taille 3 Ko",
       "[Création de] b.zip, [taille] 3 Ko"},
      {[] { return Format(MsgDatabaseErrorFmt(), "x.dat"); }, "ERREUR Base x.dat !", "[ERREUR Base] x.dat !"},
      {[] { return Format(MsgInternalNameFmt(), "%s%d"); }, "Nom interne ( à utiliser avec ZIDE.EXE ) : %s%d",
       "[Nom interne ( à utiliser avec ZIDE.EXE )] : %s%d"},
      {[] { return Format(MsgDoesNotExistFmt(), "d"); }, "d\r\nN'existe pas !", "d\r\n[N'existe pas !]"},
      {[] { return Format(MsgNotMenuFile(), "m"); }, "m\r\nN'est pas un fichier de menu !",
       "m\r\n[N'est pas un fichier de menu !]"},
      {[] { return Format(MsgDeletePageFmt(), "p"); }, "Supprimer la page p ?", "[Supprimer la page] p ?"},
      {[] { return Format(MsgApplyStyle(), "titre"); }, "Souhaitez-vous appliquer le style titre ?",
       "[Souhaitez-vous appliquer le style titre ?]"},
      {[] { return Format(MsgConfirmProjectWipe(), "Doc"); },
       "Attention toutes les données du projet\r\nDoc\r\nseront effacées y compris les documents générés\r\n"
       "Confirmez-vous ?",
       "[Attention toutes les données du projet]\r\nDoc\r\n[seront effacées y compris les documents générés]\r\n"
       "[Confirmez-vous ?]"},
  };
  // Starts from no language file, so the French patterns are the ones filled.
  DoneTranslation();
  for (const auto& c : cases) EXPECT_EQ(c.fill(), Utf8ToAnsi(c.french)) << c.french;
  std::vector<std::pair<std::string, std::string>> lines;
  for (const char* piece : kPieces) lines.emplace_back(Utf8ToAnsi(piece), "[" + Utf8ToAnsi(piece) + "]");
  // Reuses the piece translations from ComposedMessagesTranslatePiecesOnly, so both tests expect
  // the same bracketed pieces.
  WithConstants lng(lines);
  // The MsgInternalNameFmt case passes "%s%d" as its argument. The output holds it literally,
  // which shows an argument is inserted as text and never read as a pattern.
  for (const auto& c : cases) EXPECT_EQ(c.fill(), Utf8ToAnsi(c.translated)) << c.french;
}

TEST(MessageTable, LookedUpAgainAtEveryCall) {
  {
    // Only "Objet" is translated. MsgObjectLabel is built from that piece plus "  : ", so it
    // changes too.
    WithConstants lng(std::vector<std::pair<std::string, std::string>>{{"Objet", "Object"}});
    EXPECT_EQ(MsgObject(), "Object");
    EXPECT_EQ(MsgObjectLabel(), "Object  : ");
  }
  // After the scope closes the file, both routines are French again. This shows each call looks
  // the text up afresh rather than keeping an earlier answer.
  EXPECT_EQ(MsgObject(), "Objet");
  EXPECT_EQ(MsgObjectLabel(), "Objet  : ");
}
