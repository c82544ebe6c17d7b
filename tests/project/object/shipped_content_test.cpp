// The content the installation ships in data/: each file listed with what
// reads it, every component script run with its exact output, the files the
// scripts bring into a publication, and each kind of file checked by a reader
// of its own (node, the style-sheet model, tinycss2, QImage, the INI engine,
// the HTML validator).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <utility>
#include <vector>

#include "common/checkers.h"
#include "common/test_support.h"
#include "platform/external_check.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/compile_state_reset.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/script_pool.h"
#include "publish/pdf/pdf_writer.h"
#include "script/engine/native_registry.h"
#include "script/engine/param_header.h"
#include "script/engine/script_objects.h"
#include "script/library/native_helpers.h"
#include "script/library/script_library.h"
#include "script/library/table_registry.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/ini_file.h"
#include "services/ini/string_lists.h"
#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"
#include "platform/vcl/sysutils.h"
#include "styles/model/html_css.h"

namespace {

// data/ of the source tree: what a fresh clone ships.
std::string Source() { return VARNEL_SOURCE_DATA_DIR; }

// Every shipped file, with what reads it. "modules.ini" is not shipped: no
// reader looks up a key of it, and a missing file reads as empty. The program
// writes "ExpertD.lst" and "logicweb.tag" itself when they are missing.
const std::pair<const char*, const char*> kManifest[] = {
    {"varnel.ini.start", "the application INI made from it at the first start"},
    {"aide/contextes.txt", "F1: help context numbers to pages"},
    {"aide/html/aide.htm", "help page"},
    {"aide/html/animation.htm", "help page"},
    {"aide/html/base_de_donnees.htm", "help page"},
    {"aide/html/bibliotheques.htm", "help page"},
    {"aide/html/champ.htm", "help page"},
    {"aide/html/chercher.htm", "help page"},
    {"aide/html/cible_intra_rubrique.htm", "help page"},
    {"aide/html/contenu_partage.htm", "help page"},
    {"aide/html/creer_un_point_de_restauration.htm", "help page"},
    {"aide/html/definition_du_langage_de_script.htm", "help page"},
    {"aide/html/definitions.htm", "help page"},
    {"aide/html/directives_conditionnelles.htm", "help page"},
    {"aide/html/editer_la_bibliotheque_css.htm", "help page"},
    {"aide/html/faq_info.htm", "help page"},
    {"aide/html/feuilles_de_style_css.htm", "help page"},
    {"aide/html/fichier.htm", "help page"},
    {"aide/html/filtre_de_rubriques.htm", "help page"},
    {"aide/html/fond_d_ecrans.htm", "help page"},
    {"aide/html/gabarits.htm", "help page"},
    {"aide/html/gestion_des_sequences.htm", "help page"},
    {"aide/html/gestionnaire_de_bibliotheque_css.htm", "help page"},
    {"aide/html/gestions_des_composants.htm", "help page"},
    {"aide/html/historique_de_la_rubrique.htm", "help page"},
    {"aide/html/image_standard.htm", "help page"},
    {"aide/html/incorporation_d_un_script.htm", "help page"},
    {"aide/html/inserer.htm", "help page"},
    {"aide/html/introduction.htm", "help page"},
    {"aide/html/les_macro_commandes.htm", "help page"},
    {"aide/html/liste.htm", "help page"},
    {"aide/html/modele_de_projet.htm", "help page"},
    {"aide/html/moteur_de_recherche_site_web.htm", "help page"},
    {"aide/html/mots_clefs.htm", "help page"},
    {"aide/html/navigateur.htm", "help page"},
    {"aide/html/note_de_bas_de_page.htm", "help page"},
    {"aide/html/nouveautes_de_cette_version.htm", "help page"},
    {"aide/html/objets_boutons.htm", "help page"},
    {"aide/html/objets_supplementaires.htm", "help page"},
    {"aide/html/objets_textes.htm", "help page"},
    {"aide/html/options_du_projet.htm", "help page"},
    {"aide/html/page.htm", "help page"},
    {"aide/html/projet.htm", "help page"},
    {"aide/html/proprietes_de_la_rubrique.htm", "help page"},
    {"aide/html/publier.htm", "help page"},
    {"aide/html/rubriques.htm", "help page"},
    {"aide/html/sommaire.htm", "help page"},
    {"aide/html/style.htm", "help page"},
    {"aide/html/tableau.htm", "help page"},
    {"aide/html/themes.htm", "help page"},
    {"aide/html/un_projet_basique.htm", "help page"},
    {"aide/html/variables_css.htm", "help page"},
    {"aide/html/varnel.htm", "help page"},
    {"BMP/BIBLIO.PNG", "object library panel"},
    {"BMP/CADRE.PNG", "thumbnail frame of the picture manager"},
    {"BMP/ERREUR.PNG", "picture that failed to load"},
    {"BMP/GLYPHES.txt", "order of the glyph lists"},
    {"BMP/GLYPHES1.PNG", "glyph list 1"},
    {"BMP/GLYPHES2.PNG", "glyph list 2"},
    {"BMP/INDEXICONS.PNG", "HTML Help index icons of the topic properties dialog"},
    {"BMP/NOBITMAP.BMP", "GetImagePath: a picture found nowhere"},
    {"BMP/SIGNET.PNG", "bookmark mark of the topic display"},
    {"BMP/TEXTURES.PNG", "button textures 3000 to 3023"},
    {"BMP/VIDEO.PNG", "video preview of the topic display"},
    {"IMAGES.VRN/book.png", "default bullet: closed book"},
    {"IMAGES.VRN/openbook.png", "default bullet: open book"},
    {"IMAGES.VRN/page.png", "default bullet: help page"},
    {"IMAGES.VRN/puce-bleue.png", "bullet picture of the list styles"},
    {"IMAGES.VRN/jscookmenu_arrow.gif", "menu script: sub-menu arrow (publish driver copies it)"},
    {"IMAGES.VRN/jscookmenu_arrowdown.gif", "menu script: menu bar arrow"},
    {"IMAGES.VRN/jscookmenu_blank.gif", "menu script: spacer"},
    {"IMAGES.VRN/minus.gif", "collapsible sections: open sign"},
    {"IMAGES.VRN/plus.gif", "collapsible sections: closed sign"},
    {"MODELES.VRN/modeles.ini", "template library: descriptions of the topic templates"},
    {"MODELES.VRN/Procedure.MRS", "standard topic template: a procedure"},
    {"MODELES.VRN/Presentation.MRS", "standard topic template: a function"},
    {"MODELES.VRN/Definition.MRP", "popup topic template: a definition"},
    {"SYSTEM.VRN/DESIGN/Aide en ligne/Exemple/info/index.htm",
     "model manager: preview of the shipped model (its archive is made from the sample at build time)"},
    {"SYSTEM.VRN/projet-wizard.ini", "project wizard: web properties, their pictures and descriptions"},
    {"SYSTEM.VRN/SCRIPT/ClassicTopFooter.spr", "new project, online help \"Classique\": header"},
    {"SYSTEM.VRN/SCRIPT/topfixedfooter.spr", "new project, online help \"Aide Varnel\": header"},
    {"SYSTEM.VRN/SCRIPT/bottomfixedfooter.spr", "new project, online help \"Aide Varnel\": footer"},
    {"SYSTEM.VRN/SCRIPT/html-layout.spr", "new project, web site: header"},
    {"SYSTEM.VRN/SCRIPT/html-layout-end.spr", "new project, web site: footer"},
    {"SYSTEM.VRN/SCRIPT/ClassicTopFooter.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/topfixedfooter.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/bottomfixedfooter.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/html-layout.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/html-layout-end.bmp", "component icon"},
    {"SYSTEM.VRN/Biblioth.ini", "object library: the user's libraries (none yet)"},
    {"SYSTEM.VRN/composants.ini", "component menu and script bars: tabs of scripts"},
    {"SYSTEM.VRN/CSS/defaut.css", "default style sheet of new projects; copied as the work folder's defaut.css"},
    {"SYSTEM.VRN/CSS/bleu/css.css", "style-sheet theme bleu: its rules (InstallCssTheme)"},
    {"SYSTEM.VRN/CSS/bleu/variables.css.var", "style-sheet theme bleu: its variables"},
    {"SYSTEM.VRN/CSS/bleu/bleu-bandeau.png", "style-sheet theme bleu: its picture"},
    {"tidy-standard-settings.txt", "HTML Tidy's option file, beside the program"},
    {"SYSTEM.VRN/log-error-topic.png", "compile log: topic with errors"},
    {"SYSTEM.VRN/vrnbase.rac", "abbreviations of the source editor"},
    {"SYSTEM.VRN/VISUAL-DESIGN/default.css", "visual editor: editing style sheet"},
    {"SYSTEM.VRN/VISUAL-DESIGN/file.png", "visual editor: mark of a component without preview"},
    {"SYSTEM.VRN/adddomloadevent.js", "page onload list: loader, collapsible sections"},
    {"SYSTEM.VRN/expandable.js", "web help style block; copied by listoftopic.spr"},
    {"SYSTEM.VRN/jscookmenu.js", "menus: cmDraw (publish driver copies it)"},
    {"SYSTEM.VRN/nonscroll.js", "pages with a non-scrolling region: resizeSplitWndw"},
    {"SYSTEM.VRN/popup_code.js", "popup topics: ac_populatePanel, ac_unpopulatePanel"},
    {"SYSTEM.VRN/template_menu_office.css", "menu theme office: style sheet template"},
    {"SYSTEM.VRN/template_menu_office.js", "menu theme office: settings template"},
    {"SYSTEM.VRN/tipue.js", "web help search pages; copied by webhelp-search.spr"},
    {"SYSTEM.VRN/SCRIPT/autotitre.spr", "component: automatic title; marks an installed work folder"},
    {"SYSTEM.VRN/SCRIPT/definition.spr", "glossary links of the running text"},
    {"SYSTEM.VRN/SCRIPT/expand.spr", "component: expandable section"},
    {"SYSTEM.VRN/SCRIPT/fig.spr", "component: picture with caption"},
    {"SYSTEM.VRN/SCRIPT/glossaryterme.spr", "glossary topic of a new project"},
    {"SYSTEM.VRN/SCRIPT/highlight-info.spr", "component: information box"},
    {"SYSTEM.VRN/SCRIPT/listoftopic.spr", "web contents page"},
    {"SYSTEM.VRN/SCRIPT/notes.spr", "footnotes at the end of a topic"},
    {"SYSTEM.VRN/SCRIPT/rollover.spr", "component: rollover picture"},
    {"SYSTEM.VRN/SCRIPT/search_result.spr", "web help result page"},
    {"SYSTEM.VRN/SCRIPT/setnote.spr", "footnote call"},
    {"SYSTEM.VRN/SCRIPT/thumbnailimage.spr", "component: thumbnail"},
    {"SYSTEM.VRN/SCRIPT/title.spr", "component: heading"},
    {"SYSTEM.VRN/SCRIPT/webhelp-search.spr", "web help search form"},
    {"SYSTEM.VRN/SCRIPT/xpbutton.spr", "component: rectangular button"},
    {"SYSTEM.VRN/SCRIPT/connexion-js.spr", "JQuery built-in: a plug-in's scripts joined to the pages"},
    {"SYSTEM.VRN/SCRIPT/smartlink.spr", "insert page: link to a neighbouring topic (its LienVers choices fill the list)"},
    {"SYSTEM.VRN/SCRIPT/tocsignet.spr", "contents of a topic's bookmarks (also named TOCSignet.spr)"},
    {"SYSTEM.VRN/SCRIPT/linktopchapter.spr", "source editor: link to the topic's chapter"},
    {"SYSTEM.VRN/SCRIPT/historyline.spr", "insert page: trail of the topic's ancestors"},
    {"SYSTEM.VRN/SCRIPT/archives.spr", "component menu: topics by month of their last change"},
    {"SYSTEM.VRN/SCRIPT/tag-cloud.spr", "component menu: keyword cloud"},
    {"SYSTEM.VRN/SCRIPT/key-index.spr", "component menu: keyword index"},
    {"SYSTEM.VRN/SCRIPT/linkedtopic.spr", "component menu: related topics (Filtre, Style)"},
    {"SYSTEM.VRN/SCRIPT/table_fig.spr", "table of illustrations; topic of a new project"},
    {"SYSTEM.VRN/SCRIPT/faq.spr", "component menu: a FAQ of the FAQ manager"},
    {"SYSTEM.VRN/SCRIPT/dbtable.spr", "insert page: table of a database file"},
    {"SYSTEM.VRN/SCRIPT/video.spr", "HTML view: video"},
    {"SYSTEM.VRN/SCRIPT/animflash.spr", "insert page and HTML view: Flash animation"},
    {"SYSTEM.VRN/SCRIPT/tabtotable.spr", "source editor: table from separated text"},
    {"SYSTEM.VRN/SCRIPT/new.spr", "new-content bookmark (Signet, VersionMaj, VersionMin)"},
    {"SYSTEM.VRN/SCRIPT/pdfSommaire.spr", "PDF publication: contents page"},
    {"SYSTEM.VRN/SCRIPT/pdfIndex.spr", "PDF publication: index page"},
    {"SYSTEM.VRN/SCRIPT/pdfClassicFond.spr", "PDF publication: page frame with title band"},
    {"SYSTEM.VRN/SCRIPT/archives.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/tag-cloud.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/key-index.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/linkedtopic.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/table_fig.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/faq.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/dbtable.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/video.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/animflash.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/tabtotable.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/new.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/pdfSommaire.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/pdfIndex.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/pdfClassicFond.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/linktopchapter.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/historyline.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/smartlink.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/tocsignet.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/visu-pdfvierge.bmp", "publish dialog: PDF background, blank page"},
    {"SYSTEM.VRN/SCRIPT/visu-pdfClassicFond.bmp", "publish dialog: PDF background with title band"},
    {"SYSTEM.VRN/SCRIPT/autotitre.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/connexion-js.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/definition.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/expand.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/fig.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/glossaryterme.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/highlight-info.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/listoftopic.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/notes.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/rollover.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/search_result.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/setnote.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/thumbnailimage.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/title.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/webhelp-search.bmp", "component icon"},
    {"SYSTEM.VRN/SCRIPT/xpbutton.bmp", "component icon"},
};

// The files of a folder tree, relative to it, "/"-separated.
std::set<std::string> FilesBelow(const std::string& folder) {
  // Paths come out relative to folder and always with "/". The folder prefix is cut by its length,
  // so folder must be spelled as the walker reports it, with its trailing separator. For example,
  // folder "/src/data/" with entry "CADRE.PNG" found in "/src/data/BMP/" gives "BMP/CADRE.PNG".
  std::set<std::string> files;
  WalkFolderTreeFiles(
      folder, "*",
      [&](void*, const std::string& where, const TSearchRec& entry) {
        // The walker's folder is joined straight to the entry name, so it carries its own trailing
        // separator. Separators are normalised before the cut so that entries compare equal to the
        // manifest's "/" paths.
        files.insert(NormalizeSeparators(where + entry.Name).substr(folder.size()));
        return true;
      },
      nullptr);
  return files;
}

// Keeps manifest order and compares extensions without regard to case. So ".spr" also finds
// "ClassicTopFooter.spr", and ".bmp" finds "NOBITMAP.BMP" as well as the component icons. The
// extension is given with its dot, as ExtractFileExt returns it.
std::vector<std::string> ShippedWithExtension(const std::string& extension) {
  std::vector<std::string> files;
  for (const auto& [file, reader] : kManifest)
    if (SameText(ExtractFileExt(file), extension)) files.push_back(file);
  return files;
}

// Checks the manifest against data/ both ways: each entry once and present on disk, then each file
// on disk listed. A file added to data/ without a manifest line therefore fails here.
TEST(ShippedContent, ManifestListsEveryShippedFileAndNothingElse) {
  std::set<std::string> listed;
  for (const auto& [file, reader] : kManifest) {
    // set::insert returns false in second when the name is already there, which reports a
    // duplicate manifest line.
    EXPECT_TRUE(listed.insert(file).second) << "listed twice: " << file;
    EXPECT_TRUE(FileExists(Source() + file)) << "listed but missing: " << file;
  }
  // This is the reverse direction: a file that FilesBelow finds but the manifest lacks is reported
  // by its relative path.
  for (const std::string& file : FilesBelow(Source()))
    EXPECT_TRUE(listed.count(file)) << "shipped but not listed: " << file;
  // Every component script has its icon beside it.
  for (const std::string& script : ShippedWithExtension(".spr"))
    EXPECT_TRUE(listed.count(ChangeFileExt(script, ".bmp"))) << script;
}

// Only the six text kinds are read, each byte by byte. Every LF must follow a CR. Page scripts and
// style sheets must be pure ASCII, and the other kinds must hold no UTF-8 sequence that starts
// with 0xC3.
TEST(ShippedContent, TextFilesKeepTheirEncodingAndLineEnds) {
  for (const auto& [file, reader] : kManifest) {
    const std::string ext = AnsiLowerCase(ExtractFileExt(file));
    if (ext != ".spr" && ext != ".js" && ext != ".css" && ext != ".ini" && ext != ".mrs" && ext != ".mrp") continue;
    SCOPED_TRACE(file);
    const std::string text = ReadBytes(Source() + file);
    // An empty file would pass every byte check without looping once, so emptiness is an error of
    // its own.
    ASSERT_FALSE(text.empty());
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        // The i > 0 test makes an LF at the very first byte fail, since no CR can come before it.
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
      }
      // Scripts are Windows-1252 (no UTF-8 sequence); style sheets and
      // scripts of the pages are ASCII, so they read alike in both encodings.
      const auto c = static_cast<unsigned char>(text[i]);
      // A byte of 0x80 or more would read differently in Windows-1252 and in UTF-8, so any such
      // byte fails these two kinds.
      if (ext == ".js" || ext == ".css") {
        ASSERT_LT(c, 0x80) << "byte " << i;
      }
      // Accented Latin letters in UTF-8 start with 0xC3 followed by a byte from 0x80 to 0xBF; for
      // example é is C3 A9 in UTF-8 but the single byte E9 in Windows-1252. A 0xC3 that is the
      // last byte has no follower and is not checked.
      if (ext != ".js" && ext != ".css" && c == 0xC3 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        ASSERT_FALSE(next >= 0x80 && next < 0xC0) << "UTF-8 at byte " << i;
      }
    }
  }
}

// Every shipped script's parameter header must load and have a non-empty hint text, and each
// declared parameter must have a name. The table below then requires the exact names that callers
// pass.
TEST(ShippedContent, ScriptHeadersDeclareTheirParametersWithAFrenchHint) {
  for (const std::string& file : ShippedWithExtension(".spr")) {
    SCOPED_TRACE(file);
    TParamParsor header;
    ASSERT_TRUE(header.LoadFromFile(Source() + file));
    // Only checks that the hint is not empty; its language is not examined.
    EXPECT_FALSE(header.GetHintText().empty());
    for (int i = 0; i < header.Count(); ++i) EXPECT_FALSE(header.GetParam(i)->Name.empty());
  }
  // The parameters the publication and the editor pass, declared by name.
  const std::pair<const char*, std::vector<const char*>> declared[] = {
      {"listoftopic.spr", {"expandable", "name", "cssclass", "maxlevel", "target", "all", "FirstTopic", "LastTopic"}},
      {"setnote.spr", {"id", "before", "after", "num", "bulle"}},
      {"notes.spr", {"id", "Titre"}},
      {"webhelp-search.spr", {"css", "cssButton", "cssDate", "cssEdit", "InputSize", "Legende", "TopicResult"}},
      {"search_result.spr", {"cssResults"}},
      {"definition.spr", {"def", "terme", "linkterme", "css", "url"}},
      {"glossaryterme.spr", {"CaptionLink"}},
      {"rollover.spr", {"Img1", "Img2", "Img3", "Topic", "url", "Name", "Info"}},
      {"thumbnailimage.spr", {"Img", "popup", "Legende", "Zoom", "numerotation"}},
      {"xpbutton.spr", {"caption", "width", "height", "color", "fontcolor"}},
      {"highlight-info.spr", {"type", "texte", "showNum"}},
      {"title.spr", {"titre", "css", "Signet", "Niveau"}},
      {"expand.spr", {"titre", "contenu"}},
      {"fig.spr", {"img", "titre", "zoom"}},
      {"connexion-js.spr", {"global", "js", "globalfile", "dependance", "fichier"}},
      {"tocsignet.spr", {"skip"}},
      {"linktopchapter.spr", {"css", "Texte"}},
      {"historyline.spr", {"Separation", "ThisTopic"}},
      {"linkedtopic.spr", {"Filtre", "Style"}},
      {"new.spr", {"Signet", "VersionMaj", "VersionMin"}},
      {"ClassicTopFooter.spr", {"css"}},
      {"topfixedfooter.spr", {"css"}},
      {"bottomfixedfooter.spr", {"css", "Suivant"}},
      {"html-layout.spr",
       {"HeaderContent", "FooterContent", "LeftContent", "LeftWidth", "RightContent", "RightWidth", "Width", "id-Content"}},
  };
  // Every script in the table lives in SYSTEM.VRN/SCRIPT, so the short name is joined to that
  // folder. FindParam returning nullptr means that name is not declared in the header.
  for (const auto& [script, names] : declared) {
    TParamParsor header;
    ASSERT_TRUE(header.LoadFromFile(Source() + "SYSTEM.VRN/SCRIPT/" + script));
    for (const char* name : names) EXPECT_NE(header.FindParam(name), nullptr) << script << ": " << name;
  }
}

// ---------------------------------------------------------------- scripts

// Built-ins replaced, for the length of a test, by doubles of the same names
// and shapes over a small outline, for the scripts that read the PDF being
// written, topic dates, pictures and tables besides the outline. The
// contents, keyword, glossary, bookmark, related-topic and note scripts run
// over a real project in the script library's tests.
class TLibraryDoubles {
 public:
  // Puts back each built-in that Bind replaced, so the doubles last exactly as long as this
  // object. As a fixture member, it is destroyed after TearDown has run.
  ~TLibraryDoubles() {
    for (auto& [name, routine] : saved_) RebindNative(name, routine);
  }
  // Saves the routine now registered under the name, then installs the double. ASSERT_NE in a void
  // function returns early, so an unknown name records a failure and binds nothing.
  void Bind(const std::string& name, TNativeRoutine routine) {
    TFunListItem* entry = FunList().Find(name);
    ASSERT_NE(entry, nullptr) << name;
    saved_.emplace_back(name, entry->Routine);
    RebindNative(name, std::move(routine));
  }

 private:
  // Each entry is a name with the routine it held before Bind, in bind order.
  std::vector<std::pair<std::string, TNativeRoutine>> saved_;
};

struct TTopic {
  const char* name;
  // Outline depth. A topic's parent is the nearest earlier topic with a smaller level, as the
  // GetParent double walks it.
  int level;
  // compiled is what IsCompil reports, meaning published. contents says the topic belongs in the
  // table of contents, but GetTableMatiere answers true only when both flags are set.
  bool compiled, contents;
};
// Numbered from 0, as the script library numbers topics.
const TTopic kOutline[] = {
    {"Accueil", 2, true, true},    {"Brouillon", 3, false, true}, {"Ebauche", 4, true, true},
    {"Installer", 3, true, true},  {"Windows", 4, true, true},    {"Annexe", 2, true, false},
};

// What the outline's topics carry besides: keywords ("word>bookmark" names a
// bookmark), related topics, the date of the last change, the markup text,
// and the pages of the PDF document (none: left out of it).
struct TTopicData {
  // keys are what GetKeysOf hands out. In "Installation>Intro" the part before '>' is the keyword
  // and the part after is the bookmark. related lists topic names by outline name.
  std::vector<const char*> keys, related;
  // Change date in "dd/mm/yyyy hh:mm:ss", returned by GetDatesOf as its third argument. Ebauche's
  // empty date is why archives.spr lists it under "Sans date".
  const char* modified;
  // Markup returned by GetTextOf. The REF calls here are what table_fig.spr reads captions from.
  // %44 stands for a comma, so "Le sch\xE9ma%44 complet" is listed as "Le schéma, complet". The
  // thumbnail call separates its parameters with a control byte instead of a comma.
  const char* text;
  // pdfPage is the topic's first page in the PDF and pdfPages its page count. 0 pages leaves the
  // topic out of the PDF contents and index.
  int pdfPage, pdfPages;
};
// Indexed in step with kOutline, so row 3 belongs to Installer: keywords Installation, Chat and
// chat, and one PDF page at page 4.
const TTopicData kTopicData[] = {
    {{"Chat", "Installation>Intro"}, {}, "15/11/2026 08:00:00",
     "Intro <<REF(fig.spr:img=a.png,titre=Le sch\xE9ma%44 complet)>> et <<REF(FIG.spr:titre=Second,img=b.png)>>", 1, 1},
    {{"Secret"}, {}, "28/11/2026 12:00:00", "<<REF(fig.spr:titre=Cach\xE9)>>", 0, 0},
    {{}, {}, "", "", 2, 2},
    {{"Installation", "Chat", "chat"}, {"Windows", "Brouillon", "Accueil"}, "01/12/2026 09:00:00",
     "<<REF(thumbnailimage.spr:Img=c.png\x05Legende=Vue)>> <<REF(fig.spr:img=d.png)>>", 4, 1},
    {{"Windows"}, {}, "05/12/2026 10:00:00", "", 0, 0},
    {{"avion"}, {}, "03/01/2025 17:30:00", "", 5, 1},
};
// Newest change first, as the outline functions order them.
const char* const kByModification[] = {"Windows", "Installer", "Brouillon", "Accueil", "Ebauche", "Annexe"};

// Runs each shipped script from a copy of SYSTEM.VRN in a temporary work folder, against a
// temporary project root, with the doubles bound. Fields such as current, keys and drawing are
// read and written by the doubles while a script runs.
class ShippedScripts : public ::testing::Test {
 protected:
  // The order matters. The library is set up before any built-in is rebound, and the old work
  // folder is saved before it is replaced. Compile and publication state are reset before the
  // doubles go in, so no earlier test's state leaks into the scripts.
  void SetUp() override {
    InitScriptLibrary();
    root = dir / "projet/";
    work = dir / "travail/";
    ForceFolder(work + "SYSTEM.VRN");
    // Scripts run from this copy, not from data/, so anything written while compiling them lands
    // beside the copy. The last check of PagesGetTheScriptsTheyLoadBesideThemAndNothingElse allows
    // exactly such .bin files there.
    CopyFolderTree(Source() + "SYSTEM.VRN/", work + "SYSTEM.VRN/");
    ForceFolder(root + "IMAGES.VRN");
    // photo.png is the one picture the ThumbnailImage double knows. The thumbnail script copies it
    // from the project's IMAGES.VRN into the pages folder.
    WriteBytes(root + "IMAGES.VRN/photo.png", ReadBytes(Source() + "IMAGES.VRN/page.png"));
    // Taken before SetWorkFolder, so that TearDown can put back the folder that was current before
    // this test.
    savedWork_ = WorkFolder();
    SetWorkFolder(work);
    SetPublicationRoot(root);
    ResetCompileState();
    PublishState() = TPublishState();
    // With HTML output on, the scripts copy their files into the project's HTML folder. HTML Help
    // output is turned on later, only where a test needs it.
    PublishState().OutputHtml = true;
    // Bound last, after InitScriptLibrary has registered the real built-ins whose entries Bind
    // looks up.
    BindDoubles();
  }
  // Undoes SetUp in reverse. The doubles themselves are restored afterwards, when the doubles
  // member is destroyed.
  void TearDown() override {
    ResetCompileState();
    PublishState() = TPublishState();
    SetPublicationRoot("");
    SetWorkFolder(savedWork_);
  }

  // Reads the first argument as a topic number. A number outside 0..5 gives nullptr, so the
  // doubles answer -1, false or "" for unknown topics.
  static const TTopic* Topic(TNativeCall& c) {
    const int n = c.Arg(0).ToInt();
    return n >= 0 && n < static_cast<int>(std::size(kOutline)) ? &kOutline[n] : nullptr;
  }
  // Exact, case-sensitive match on the outline name, or -1 when no topic has that name.
  static int TopicNamed(const std::string& name) {
    for (std::size_t i = 0; i < std::size(kOutline); ++i)
      if (name == kOutline[i].name) return static_cast<int>(i);
    return -1;
  }

  void BindDoubles() {
    using V = TVariant;
    // Returns 5 for six topics, the number of the last topic. Scripts that loop from 0 up to it
    // inclusive reach Annexe, which pdfIndex.spr's "avion" entry shows.
    doubles.Bind("GetTopicCount", [](TNativeCall&) { return V::Int(static_cast<int>(std::size(kOutline)) - 1); });
    doubles.Bind("GetLevelOf", [](TNativeCall& c) { return V::Int(Topic(c) ? Topic(c)->level : -1); });
    doubles.Bind("IsCompil", [](TNativeCall& c) { return V::Bool(Topic(c) && Topic(c)->compiled); });
    doubles.Bind("GetNomOf", [](TNativeCall& c) { return V::Str(Topic(c) ? Topic(c)->name : ""); });
    doubles.Bind("GetTitreOf", [](TNativeCall& c) {
      // The title is built in UTF-8 and converted to the 8-bit encoding the scripts work in. Run
      // converts the output back, so the expected strings show « ».
      return V::Str(Topic(c) ? Utf8ToAnsi("« " + std::string(Topic(c)->name) + " »") : "");
    });
    // Looks the topic up by name, not by number. Brouillon is in the contents but unpublished, and
    // Annexe is published but not in the contents; both answer false.
    doubles.Bind("GetTableMatiere", [](TNativeCall& c) {
      const int n = TopicNamed(c.Arg(0).ToString());
      return V::Bool(n >= 0 && kOutline[n].contents && kOutline[n].compiled);
    });
    // "Installer" becomes "installer.htm". This is how every expected link is named.
    doubles.Bind("TitreToHtmlFile", [](TNativeCall& c) { return V::Str(AnsiLowerCase(c.Arg(0).ToString()) + ".htm"); });
    // Records each file a script adds to the HTML Help project's file list. The list is empty for
    // plain HTML output and checked again with HTML Help on.
    doubles.Bind("AddFile", [this](TNativeCall& c) {
      helpFiles.push_back(c.Arg(0).ToString());
      return V();
    });

    doubles.Bind("GetNum", [this](TNativeCall&) { return V::Int(current); });
    doubles.Bind("GetTitre", [this](TNativeCall&) {
      return V::Str(Utf8ToAnsi("« " + std::string(kOutline[current].name) + " »"));
    });
    // Wraps the shared-content name in braces, so html-layout.spr's output shows {header},
    // {colleft} and so on where the content would go.
    doubles.Bind("GetContenuPartage", [](TNativeCall& c) { return V::Str("{" + c.Arg(0).ToString() + "}"); });
    doubles.Bind("GetNom", [this](TNativeCall&) { return V::Str(kOutline[current].name); });
    // Walks back to the nearest topic of smaller level. For Installer (index 3, level 3): Ebauche
    // at level 4 and Brouillon at level 3 are passed over, and Accueil at level 2 is returned. A
    // level-2 topic at index 0 has none and gets "".
    doubles.Bind("GetParent", [this](TNativeCall&) {
      for (int i = current - 1; i >= 0; --i)
        if (kOutline[i].level < kOutline[current].level) return V::Str(kOutline[i].name);
      return V::Str("");
    });
    // Nearest topic at or before number n whose level is exactly the one asked. For example, (4,
    // 2) passes Windows and Installer and stops at Accueil. A number out of range gives "".
    doubles.Bind("GetParentLevelOf", [](TNativeCall& c) {
      const int n = c.Arg(0).ToInt(), level = c.Arg(1).ToInt();
      for (int i = n; i >= 0 && i < static_cast<int>(std::size(kOutline)); --i)
        if (kOutline[i].level == level) return V::Str(kOutline[i].name);
      return V::Str("");
    });
    // Converts the argument to UTF-8 first, so the « » and the title are joined in one encoding
    // before converting back.
    doubles.Bind("GetShortTitre", [](TNativeCall& c) { return V::Str(Utf8ToAnsi("« " + AnsiToUtf8(c.Arg(0).ToString()) + " »")); });
    // Three bookmarks for every topic, named Intro, fig1 and Suite. SignetToHtml upper-cases them
    // into anchors such as "#INTRO".
    doubles.Bind("GetSignetCount", [](TNativeCall&) { return V::Int(3); });
    doubles.Bind("GetSignetOf", [](TNativeCall& c) {
      const char* const names[] = {"Intro", "fig1", "Suite"};
      const int i = c.Arg(1).ToInt();
      return V::Str(i >= 0 && i < 3 ? names[i] : "");
    });
    doubles.Bind("SignetToHtml", [](TNativeCall& c) { return V::Str("#" + AnsiUpperCase(c.Arg(0).ToString())); });


    // Script-made string lists are needed because GetAllTopicOrderByModificationDate fills a list
    // the script creates. Create hands the list to the script object registry and returns its
    // handle; Free releases that handle.
    doubles.Bind("TSTRINGLIST.Create", [](TNativeCall&) {
      return TScriptObjects::Instance().Adopt(std::make_unique<TFastStringList>());
    });
    doubles.Bind("TSTRINGLIST.Free", [](TNativeCall& c) {
      TScriptObjects::Instance().Free(c.Self);
      return V();
    });
    // Item of a script's list by index. A bad handle or an index out of range gives "" instead of
    // failing.
    doubles.Bind("TSTRINGS.STRINGS", [](TNativeCall& c) {
      TStringList* list = scriptlib::ScriptStringList(c.Self);
      const int i = c.Arg(0).ToInt();
      return V::Str(list != nullptr && i >= 0 && i < list->Count() ? (*list)[i] : "");
    });

    doubles.Bind("GetNumOf", [](TNativeCall& c) { return V::Int(TopicNamed(c.Arg(0).ToString())); });
    // Fills the fixture's keys list for one topic and returns how many there are. GetKey and
    // GetKeySignet then read that list by index, so a script must call GetKeysOf for a topic
    // before reading its keys. An unknown topic leaves the list empty and returns 0.
    doubles.Bind("GetKeysOf", [this](TNativeCall& c) {
      keys.clear();
      if (Topic(c) != nullptr)
        for (const char* k : kTopicData[c.Arg(0).ToInt()].keys) keys.emplace_back(k);
      return V::Int(static_cast<int>(keys.size()));
    });
    // Splits a key at '>'. "Installation>Intro" gives the keyword "Installation" and the bookmark
    // "Intro". A key without '>' is all keyword, with an empty bookmark. An index out of range
    // gives "" for both.
    auto keyPart = [this](TNativeCall& c, bool bookmark) {
      const int i = c.Arg(0).ToInt();
      if (i < 0 || i >= static_cast<int>(keys.size())) return V::Str("");
      const std::size_t cut = keys[i].find('>');
      if (cut == std::string::npos) return V::Str(bookmark ? "" : keys[i]);
      return V::Str(bookmark ? keys[i].substr(cut + 1) : keys[i].substr(0, cut));
    };
    doubles.Bind("GetKey", [keyPart](TNativeCall& c) { return keyPart(c, false); });
    doubles.Bind("GetKeySignet", [keyPart](TNativeCall& c) { return keyPart(c, true); });
    // Fills the script's list with all six names, newest change first, whether published or not;
    // archives.spr drops the unpublished Brouillon itself. Returns 0 when the argument is no list.
    doubles.Bind("GetAllTopicOrderByModificationDate", [](TNativeCall& c) {
      TStringList* list = scriptlib::ScriptStringList(c.Arg(0));
      if (list == nullptr) return V::Int(0);
      list->Clear();
      for (const char* name : kByModification) list->Add(name);
      return V::Int(list->Count());
    });
    // Writes the creation date into argument 1 and the change date into argument 2, which the
    // script reads back. It answers false, writing nothing, for an unknown topic.
    doubles.Bind("GetDatesOf", [](TNativeCall& c) {
      if (Topic(c) == nullptr) return V::Bool(false);
      c.Arg(1) = V::Str("01/01/2020 00:00:00");
      c.Arg(2) = V::Str(kTopicData[c.Arg(0).ToInt()].modified);
      return V::Bool(true);
    });
    // Takes the topic number from the second argument, not the first. A number out of range gives
    // empty text.
    doubles.Bind("GetTextOf", [](TNativeCall& c) {
      const int n = c.Arg(1).ToInt();
      return V::Str(n >= 0 && n < static_cast<int>(std::size(kTopicData)) ? kTopicData[n].text : "");
    });
    // Writes version 1.2 into the four out-arguments. new.spr therefore shows its mark for
    // VersionMaj=1, VersionMin=2, but not for VersionMaj=1 with no minor part.
    doubles.Bind("GetVersion", [](TNativeCall& c) {
      c.Arg(0) = V::Int(1);
      c.Arg(1) = V::Int(2);
      c.Arg(2) = V::Int(0);
      c.Arg(3) = V::Str("");
      return V();
    });

    // The PDF being written: its pages, its geometry, and the drawing calls
    // kept in order.
    doubles.Bind("PdfPagecountOf", [](TNativeCall& c) {
      // Page count of the named topic, 0 for an unknown name. Together with PdfPageNumOf, it
      // decides which topics the PDF contents and index list.
      const int n = TopicNamed(c.Arg(0).ToString());
      return V::Int(n >= 0 ? kTopicData[n].pdfPages : 0);
    });
    // A topic with no first page, or an unknown name, reports page 1 rather than 0.
    doubles.Bind("PdfPageNumOf", [](TNativeCall& c) {
      const int n = TopicNamed(c.Arg(0).ToString());
      return V::Int(n >= 0 && kTopicData[n].pdfPage > 0 ? kTopicData[n].pdfPage : 1);
    });
    // Each double captures its own copy of the value. With a page 600 wide and a right margin of
    // 40, the frame's rule ends at x 560. The page number "3" is 5 wide, so it is drawn at 555 to
    // end on that same edge.
    for (const auto& [name, value] : std::vector<std::pair<const char*, int>>{
             {"PdfPageWidth", 600}, {"PdfPageHeight", 800}, {"PdfMargeLeft", 50}, {"PdfMargeRight", 40},
             {"PdfMargeTop", 72}, {"PdfMargeBottom", 60}, {"PdfbottomHeader", 44}, {"PdfPageNum", 3}})
      doubles.Bind(name, [value = value](TNativeCall&) { return V::Int(value); });
    // The title the frame draws in its band. It matches the current topic Installer.
    doubles.Bind("PdfTitrePage", [](TNativeCall&) { return V::Str("Installer"); });
    // Width is 5 per byte of text. This is what puts right-aligned text at x = 560 - 5 × length.
    doubles.Bind("PdfTextWidth", [](TNativeCall& c) { return V::Int(5 * static_cast<int>(c.Arg(0).ToString().size())); });
    // Each drawing call is recorded in call order as "Name(arg,...)", with as many arguments as
    // the built-in declares. The test compares the whole sequence after the cases have run.
    for (const char* name : {"PdfFillRect", "PdfFont", "PdfFontColor", "Pdftext", "PdfPenColor", "PdfPensize", "PdfLine"})
      doubles.Bind(name, [this, name](TNativeCall& c) {
        std::string call = std::string(name) + "(";
        for (int i = 0; i < c.Entry->ParamCount; ++i) call += (i > 0 ? "," : "") + c.Arg(i).ToString();
        drawing.push_back(call + ")");
        return V();
      });

    // Only photo.png has a size: 200 by 100, written into arguments 5 and 6. Arguments 7 and 8 get
    // that size scaled by the zoom percent in argument 2, so zoom 50 gives 100 by 50 and the name
    // "thumbnail-50-photo.bmp". Any other picture gets "", and the script keeps the picture as
    // given.
    doubles.Bind("ThumbnailImage", [](TNativeCall& c) {
      if (c.Arg(0).ToString() != "photo.png") return V::Str("");
      c.Arg(5) = V::Int(200);
      c.Arg(6) = V::Int(100);
      c.Arg(7) = V::Int(200 * c.Arg(2).ToInt() / 100);
      c.Arg(8) = V::Int(100 * c.Arg(2).ToInt() / 100);
      return V::Str("thumbnail-" + c.Arg(2).ToString() + "-photo.bmp");
    });
  }

  // The output of a shipped script run with its parameters (UTF-8 in and
  // out), or "!" and the error.
  std::string Run(const std::string& script, const std::string& parameters) {
    TScriptRunReport report;
    // Parameters arrive as UTF-8 from the cases and are converted to the 8-bit encoding the
    // scripts read.
    const std::string output =
        RunScriptFile(work + "SYSTEM.VRN/SCRIPT/" + script, Utf8ToAnsi(parameters), &report);
    // The "!" prefix sets an error apart from real output, so a failing script shows its message
    // in the comparison that fails.
    return report.Error.empty() ? AnsiToUtf8(output) : "!" + AnsiToUtf8(report.Error);
  }

  // Temporary tree holding both the project root ("projet/") and the work folder ("travail/"). It
  // is removed with the fixture.
  TempDir dir;
  std::string root, work;
  // Declared after the folders, so it is destroyed before them; its destructor restores the real
  // built-ins.
  TLibraryDoubles doubles;
  std::vector<std::string> helpFiles;
  std::vector<std::string> keys;     // the keyword result list
  std::vector<std::string> drawing;  // the PDF drawing calls
  int current = 3;  // the topic being published: Installer

 private:
  // The work folder that was current before SetUp, put back by TearDown.
  std::string savedWork_;
};

// Runs each case through Run and compares the full output. It then requires that every shipped
// script is run by some case, here or in the script library's tests, and checks the PDF frame's
// drawing calls and the table files left behind.
TEST_F(ShippedScripts, EveryScriptWritesItsExactOutput) {
  struct Case {
    const char* script;
    const char* parameters;
    const char* output;
  } cases[] = {
      {"autotitre.spr", "", "<h1 class=\"autotitre\">[#12]</h1>\r\n"},
      {"definition.spr", "def=Un %60b%62animal%60/b%62 %34doux%34,terme=Chat",
       "<dfn class=\"definition\" title=\"Un animal 'doux'\">Chat</dfn>"},
      {"definition.spr", "def=Félin,linkterme=Chat,terme=Chats,css=glo,url=http://exemple.fr/chat",
       "<a class=\"glo\" href=\"http://exemple.fr/chat\" title=\"Félin\">Chats</a>"},
      // The author's characters stay text in the element and its attributes.
      {"definition.spr", "def=%60script%62x%60/script%62 %34q%34 & y,terme=a%60b,css=c%34d",
       "<dfn class=\"c&quot;d\" title=\"x 'q' &amp; y\">a&lt;b</dfn>"},
      {"setnote.spr", "id=a%34b,before=%60,after=%62,num=2",
       "<a class=\"note-appel\" id=\"appel-a&quot;b\" href=\"#note-a&quot;b\"><sup>&lt;2&gt;</sup></a>"},
      {"setnote.spr", "id=n1,before=(,after=),num=2",
       "<a class=\"note-appel\" id=\"appel-n1\" href=\"#note-n1\"><sup>(2)</sup></a>"},
      {"webhelp-search.spr",
       "css=webhelp-search,cssButton=searchButton,cssDate=searchdate,cssEdit=searchdate,InputSize=10,"
       "Legende=Chercher dans le site,TopicResult=webhelp-result.htm",
       "<form class=\"webhelp-search\" action=\"webhelp-result.htm\" method=\"get\"><p><label class=\"searchdate\" "
       "for=\"webhelp-q\">Chercher dans le site</label> <input type=\"text\" name=\"q\" id=\"webhelp-q\" size=\"10\" "
       "class=\"searchdate\" /> <input type=\"submit\" class=\"searchButton\" value=\"Chercher\" /></p></form>"},
      {"search_result.spr", "cssResults=resume",
       "<div id=\"webhelp-results\" class=\"resume\"></div><script type=\"text/javascript\">"
       "tipueShowResults('webhelp-results');</script>"},
      {"fig.spr", "img=vue.png,titre=Une vue%44 de près",
       "<div class=\"figure\"><<BMP(C.figure-image,vue.png,,,Une vue  de près)>>"
       "<p class=\"figure-legende\">Une vue, de près</p></div>"},
      // A picture whose size is unknown keeps its own size whatever the zoom.
      {"fig.spr", "img=a.png,img1=b.png,img2=c.png,zoom=50",
       "<div class=\"figure\"><<BMP(C.figure-image,a.png,,,)>><<BMP(C.figure-image,b.png,,,)>>"
       "<<BMP(C.figure-image,c.png,,,)>></div>"},
      {"thumbnailimage.spr", "Img=photo.png,popup=true,Legende=Vue,Zoom=50",
       "<div class=\"vignette\"><a href=\"photo.png\" target=\"_blank\">"
       "<<BMP(C@100x50.vignette-image,thumbnail-50-photo.bmp,,,Vue)>></a><p class=\"figure-legende\">Vue</p></div>"},
      {"thumbnailimage.spr", "Img=absente.png,Zoom=50",
       "<div class=\"vignette\"><<BMP(C,absente.png,,,)>></div>"},
      {"expand.spr", "titre=Voir,contenu=Le texte",
       "<div class=\"expand\"><a class=\"expand-titre\" href=\"#\" onclick=\"var c=this.nextSibling;"
       "c.style.display=(c.style.display=='none')?'block':'none';return false;\">Voir</a>"
       "<div class=\"expand-contenu\" style=\"display:none\">Le texte</div></div>"},
      {"rollover.spr", "Img1=a.gif,Img2=b.gif,url=http://exemple.fr,Name=r1,Info=Aide",
       "<a href=\"http://exemple.fr\"><img class=\"rollover\" id=\"r1\" src=\"a.gif\" alt=\"Aide\" title=\"Aide\" "
       "onmouseover=\"this.src='b.gif'\" onmouseout=\"this.src='a.gif'\" onmousedown=\"this.src='b.gif'\" "
       "onmouseup=\"this.src='b.gif'\" /></a>"},
      {"rollover.spr", "Img1=a.gif,Topic=Installer",
       "<a href=\"installer.htm\"><img class=\"rollover\" id=\"rollover\" src=\"a.gif\" alt=\"\" title=\"\" "
       "onmouseover=\"this.src='a.gif'\" onmouseout=\"this.src='a.gif'\" onmousedown=\"this.src='a.gif'\" "
       "onmouseup=\"this.src='a.gif'\" /></a>"},
      // Sizes below 24 become 32; colours are Windows colours (blue byte first).
      {"xpbutton.spr", "caption=OK,width=10,height=40,color=$FF0000",
       "<span class=\"xpbutton\" style=\"display:inline-block;min-width:32px;min-height:40px;padding:2px;"
       "background-color:#00F;color:#000;border:1px solid #0000BF\">OK</span>"},
      {"highlight-info.spr", "type=astuce,texte=Bon à savoir,showNum=true",
       "<div class=\"info-astuce\"><p class=\"info-titre\">Astuce 1</p>Bon à savoir</div>"},
      {"highlight-info.spr", "type=inconnu,texte=T", "<div class=\"info-info\"><p class=\"info-titre\">Information</p>T</div>"},
      {"title.spr", "titre=L'étape,css=t,Signet=true,Niveau=3",
       "<h3 class=\"t\"><a id=\"l-étape\"></a>L'étape</h3>"},
      {"title.spr", "titre=Plan,Niveau=9", "<h2>Plan</h2>"},
      // Links to the neighbours of Installer; no choice gives no link.
      {"smartlink.spr", "LienVers=Accueil", "<a class=\"smartlink\" href=\"accueil.htm\">« Accueil »</a>"},
      {"smartlink.spr", "LienVers=Précédente", "<a class=\"smartlink\" href=\"ebauche.htm\">« Ebauche »</a>"},
      {"smartlink.spr", "LienVers=Suivante", "<a class=\"smartlink\" href=\"windows.htm\">« Windows »</a>"},
      {"smartlink.spr", "LienVers=Parent", "<a class=\"smartlink\" href=\"accueil.htm\">« Accueil »</a>"},
      {"smartlink.spr", "LienVers=Chapitre parent", "<a class=\"smartlink\" href=\"accueil.htm\">« Accueil »</a>"},
      {"smartlink.spr", "", ""},
      {"linktopchapter.spr", "css=haut,Texte=Début", "<a class=\"haut\" href=\"accueil.htm\">Début</a>"},
      {"historyline.spr", "Separation= > ,ThisTopic=True",
       "<div class=\"historyline\"><a href=\"accueil.htm\">« Accueil »</a> &gt; "
       "<span class=\"historyline-courant\">« Installer »</span></div>"},
      {"historyline.spr", "ThisTopic=False", "<div class=\"historyline\"><a href=\"accueil.htm\">« Accueil »</a></div>"},
      // Its work is on files (below); it writes nothing into the page body.
      {"connexion-js.spr", "js=absent.js,fichier=absent.js", ""},
      // Published topics only, by month of their last change, newest first.
      {"archives.spr", "",
       "<div class=\"archives\"><p class=\"archives-mois\">décembre 2026</p><ul><li><a href=\"windows.htm\">« Windows »</a></li>"
       "<li><a href=\"installer.htm\">« Installer »</a></li></ul><p class=\"archives-mois\">novembre 2026</p><ul>"
       "<li><a href=\"accueil.htm\">« Accueil »</a></li></ul><p class=\"archives-mois\">Sans date</p><ul>"
       "<li><a href=\"ebauche.htm\">« Ebauche »</a></li></ul><p class=\"archives-mois\">janvier 2025</p><ul>"
       "<li><a href=\"annexe.htm\">« Annexe »</a></li></ul></div>"},
      // Captions of pictures and thumbnails of published topics, decoded; a
      // picture without caption and an unpublished topic give none.
      {"table_fig.spr", "",
       "<ol class=\"table-fig\"><li><a href=\"accueil.htm\">Le schéma, complet</a></li><li><a href=\"accueil.htm\">Second</a>"
       "</li><li><a href=\"installer.htm\">Vue</a></li></ol>"},
      // Categories in alphabetical order, questions in the order of the manager.
      {"faq.spr", "faq=questions",
       "<div class=\"faq\"><h3 class=\"faq-categorie\">Achat</h3><dl class=\"faq-liste\"><dt class=\"faq-question\">Quel prix ?"
       "</dt><dd class=\"faq-reponse\">Gratuit.</dd></dl><h3 class=\"faq-categorie\">Installation</h3><dl class=\"faq-liste\">"
       "<dt class=\"faq-question\">Où est le programme ?</dt><dd class=\"faq-reponse\">Dans le menu.</dd>"
       "<dt class=\"faq-question\">Faut-il redémarrer ?</dt><dd class=\"faq-reponse\">Non.</dd></dl></div>"},
      {"faq.spr", "faq=inconnue", ""},
      {"dbtable.spr", "base=inconnue.csv", ""},
      // The rows that meet the condition, or all of them.
      {"dbtable.spr", "base=pays.csv,condition=(nom%61'Italie'),legende=Pays,css=donnees",
       "<table class=\"donnees\">\r\n<caption>Pays</caption>\r\n<thead><tr>\r\n<th>nom</th><th>capitale</th></tr></thead>\r\n"
       "<tbody>\r\n<tr><td>Italie</td><td>Rome</td></tr>\r\n</tbody></table>"},
      {"dbtable.spr", "base=pays.csv",
       "<table>\r\n<thead><tr>\r\n<th>nom</th><th>capitale</th></tr></thead>\r\n<tbody>\r\n"
       "<tr><td>France</td><td>Paris</td></tr>\r\n<tr><td>Italie</td><td>Rome</td></tr>\r\n</tbody></table>"},
      {"tabtotable.spr", "texte=Nom;Age%13%10Ann;30%13%10%13%10Bob ; 41,separateur=;,css=grille",
       "<table class=\"grille\"><tr><th>Nom</th><th>Age</th></tr><tr><td>Ann</td><td>30</td></tr>"
       "<tr><td>Bob</td><td>41</td></tr></table>"},
      {"tabtotable.spr", "texte=a\tb,entete=false", "<table><tr><td>a</td><td>b</td></tr></table>"},
      {"tabtotable.spr", "", ""},
      // The bookmark's anchor always; the mark only in its own version.
      {"new.spr", "Signet=Quoi de neuf,VersionMaj=1,VersionMin=2",
       "<a id=\"QUOI DE NEUF\"></a><span class=\"nouveau\" title=\"Nouveau dans la version 1.2\">Nouveau</span>"},
      {"new.spr", "Signet=Ancien,VersionMaj=1", "<a id=\"ANCIEN\"></a>"},
      {"video.spr", "fichier=absent/Clip.webm,largeur=640,hauteur=360,lecture=auto",
       "<video class=\"video\" src=\"clip.webm\" width=\"640\" height=\"360\" controls=\"controls\" autoplay=\"autoplay\">"
       "Votre navigateur ne sait pas lire cette vidéo : <a href=\"clip.webm\">clip.webm</a></video>"},
      {"video.spr", "", ""},
      {"animflash.spr", "fichier=anim.swf,largeur=200",
       "<object class=\"animflash\" type=\"application/x-shockwave-flash\" data=\"anim.swf\" width=\"200\" height=\"300\">"
       "<param name=\"movie\" value=\"anim.swf\" /><param name=\"quality\" value=\"high\" /><a href=\"anim.swf\">anim.swf</a>"
       "</object>"},
      // PDF contents: the topics of the document that are in the table of
      // contents, indented by level, each with its page as a link.
      {"pdfSommaire.spr", "",
       "<<FNT(Arial,16,$804000,G:Table des matières)>><<¶>>\r\n<<FNT(-,-,-,G:« Accueil »)>> . . . <<JMP(1,Accueil)>><<¶>>\r\n"
       "\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0« Ebauche » . . . <<JMP(2,Ebauche)>><<¶>>\r\n\u00a0\u00a0\u00a0\u00a0« Installer » . . . <<JMP(4,Installer)>><<¶>>\r\n"},
      // PDF index: the keywords of the document's topics, each page once.
      {"pdfIndex.spr", "",
       "<<FNT(Arial,16,$804000,G:Index)>><<¶>>\r\n<<FNT(-,-,-,G:A)>><<¶>>\r\navion : <<JMP(5,Annexe)>><<¶>>\r\n"
       "<<FNT(-,-,-,G:C)>><<¶>>\r\nChat : <<JMP(1,Accueil)>>, <<JMP(4,Installer)>><<¶>>\r\n<<FNT(-,-,-,G:I)>><<¶>>\r\n"
       "Installation : <<JMP(1,Accueil)>>, <<JMP(4,Installer)>><<¶>>\r\n"},
      // The page frame draws (checked below) and writes nothing.
      {"pdfClassicFond.spr", "", ""},
      // The headers and footers of new projects.
      {"ClassicTopFooter.spr", "", "<div class=\"bandeau\"><h1 class=\"bandeau-titre\">« Installer »</h1></div>"},
      {"topfixedfooter.spr", "css=haut",
       "<div class=\"haut\" style=\"position:fixed;top:0;left:0;right:0\"><h1 class=\"haut-titre\">« Installer »</h1></div>"
       "<div class=\"haut-place\" style=\"height:4em\"></div>"},
      // The next published topic.
      {"bottomfixedfooter.spr", "",
       "<div class=\"pied-fixe\" style=\"position:fixed;bottom:0;left:0;right:0\"><span class=\"pied-fixe-titre\">« Installer »"
       "</span> <a class=\"pied-fixe-suivant\" href=\"windows.htm\">&gt; suivant</a></div>"},
      // No layout opened in this page: no footer.
      {"html-layout-end.spr", "", "</div></div>"},
      {"html-layout.spr", "HeaderContent=header,LeftContent=colleft,LeftWidth=200,RightContent=colright,RightWidth=150",
       "<div id=\"page\"><div id=\"header\">{header}</div><div id=\"colleft\" style=\"float:left;width:200px\">{colleft}"
       "</div><div id=\"colright\" style=\"float:right;width:150px\">{colright}</div><div id=\"content\" "
       "style=\"margin-left:200px;margin-right:150px;\">"},
  };
  // The tables of the work folder, as the table functions find them.
  struct TWorkTables : TTableRegistryFolders {
    std::string folder;
    // Makes the table functions look for their files under the temporary work folder's
    // DATABASE.VRN.
    std::string WorkFolder() override { return folder; }
  } tables;
  tables.folder = work;
  // Installed for this test only. TUninstall's destructor clears it on every way out of the test
  // body.
  SetTableRegistryFolders(&tables);
  struct TUninstall {
    ~TUninstall() { SetTableRegistryFolders(nullptr); }
  } uninstall;
  ForceFolder(work + "DATABASE.VRN");
  // "faq=questions" opens "questions.faq.csv". Categories come out sorted (Achat before
  // Installation). Within a category the "ordre" column decides, so "Où est le programme ?" (0)
  // comes before "Faut-il redémarrer ?" (1), although the file lists them the other way round.
  WriteBytes(work + "DATABASE.VRN/questions.faq.csv",
             Utf8ToAnsi("categorie;question;reponse;ordre;date\r\nInstallation;Faut-il redémarrer ?;Non.;1;0\r\n"
                        "Installation;Où est le programme ?;Dans le menu.;0;0\r\nAchat;Quel prix ?;Gratuit.;0;0\r\n"));
  // Two rows. The condition nom='Italie' (%61 is '=') keeps only the second; with no condition
  // both are written.
  WriteBytes(work + "DATABASE.VRN/pays.csv", "nom;capitale\r\nFrance;Paris\r\nItalie;Rome\r\n");
  std::set<std::string> covered;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + ":" + c.parameters);
    EXPECT_EQ(Run(c.script, c.parameters), c.output);
    // Records the script by file name, as ExtractFileName gives it, for the coverage check that
    // follows.
    covered.insert(c.script);
  }
  // These run over a real project in the script library's tests.
  for (const char* script : {"listoftopic.spr", "glossaryterme.spr", "notes.spr", "tocsignet.spr", "tag-cloud.spr",
                             "key-index.spr", "linkedtopic.spr"})
    covered.insert(script);
  // A shipped script that no case runs, and that is not in the list of scripts run elsewhere,
  // fails here, so a new script needs a case.
  for (const std::string& file : ShippedWithExtension(".spr"))
    EXPECT_TRUE(covered.count(ExtractFileName(file))) << "no case runs " << file;

  // The band with the page's title, then the rule and the page number in
  // the bottom margin, right-aligned.
  EXPECT_EQ(drawing, (std::vector<std::string>{
                         "PdfFillRect(0,-72,600,44,#1F4E8C,#1F4E8C)", "PdfFont(arial,g,12)", "PdfFontColor(#FFFFFF)",
                         "Pdftext(50,28,Installer)", "PdfPenColor(#1F4E8C)", "PdfPensize(1)", "PdfLine(50,748,560,748)",
                         "PdfFont(arial,,9)", "PdfFontColor(#404040)", "Pdftext(555,760,3)"}));
  // Deeper: every ancestor in turn.
  current = 4;
  // With Windows current (level 4), the trail lists every ancestor, Accueil then Installer, each
  // as a link. The topic itself is shown as plain text.
  EXPECT_EQ(Run("historyline.spr", "Separation=/"),
            "<div class=\"historyline\"><a href=\"accueil.htm\">« Accueil »</a> / <a href=\"installer.htm\">« Installer »</a> / "
            "<span class=\"historyline-courant\">« Windows »</span></div>");
  // The previous published topic: Brouillon is not published.
  current = 2;
  // With Ebauche current, the topic just before it is Brouillon, which is unpublished and skipped,
  // so the link goes to Accueil.
  EXPECT_EQ(Run("smartlink.spr", "LienVers=Précédente"), "<a class=\"smartlink\" href=\"accueil.htm\">« Accueil »</a>");

  // Reading a table that does not exist creates none.
  TableRegistry().CloseTables();
  // The cases read the unknown FAQ "inconnue" and the unknown table "inconnue.csv". Once the
  // tables are closed, neither file may exist.
  EXPECT_FALSE(FileExists(work + "DATABASE.VRN/inconnue.faq.csv"));
  EXPECT_FALSE(FileExists(work + "DATABASE.VRN/inconnue.csv"));
}

// The header and footer texts the wizard gives a new project run as one
// page: the layout opened with the chosen parts, closed with the footer the
// header chose; the fixed footer of the last topic has no next link.
TEST_F(ShippedScripts, NewProjectHeadersAndFootersMakeOnePage) {
  const std::string header = "HeaderContent=header,FooterContent=footer,LeftContent=colleft,LeftWidth=170,Width=730,"
                             "id-Content=content";
  // Width gives the page a fixed width, centred with auto margins. With no right column, the
  // content division has only a left margin. id-Content names the content division.
  EXPECT_EQ(Run("html-layout.spr", header),
            "<div id=\"page\" style=\"width:730px;margin:0 auto\"><div id=\"header\">{header}</div>"
            "<div id=\"colleft\" style=\"float:left;width:170px\">{colleft}</div>"
            "<div id=\"content\" style=\"margin-left:170px;\">");
  // The footer comes from the html-layout.spr run just before, so the two runs share state. Run
  // alone, earlier in the cases, the end script writes only "</div></div>".
  EXPECT_EQ(Run("html-layout-end.spr", ""), "</div><div id=\"footer\" style=\"clear:both\">{footer}</div></div>");
  // Annexe is the last topic, so the fixed footer shows only the title and no next link, even
  // though a Suivant caption is given.
  current = 5;
  EXPECT_EQ(Run("bottomfixedfooter.spr", "Suivant=après"),
            "<div class=\"pied-fixe\" style=\"position:fixed;bottom:0;left:0;right:0\"><span class=\"pied-fixe-titre\">"
            "« Annexe »</span></div>");
}

TEST_F(ShippedScripts, ScriptsAreFoundWithoutRegardToCase) {
  // The source editor's menu names "TOCSignet.spr", the insert page
  // "tocsignet.spr": one file serves both.
  TScriptRunReport report;
  // Calls the script by the menu's spelling while the file on disk is "tocsignet.spr". The pattern
  // "FIG*" also drops the bookmark "fig1", so it is matched without regard to case too.
  const std::string output =
      RunScriptText("begin Write(Script('TOCSignet.spr', 'skip=FIG*')) end.", "", &report);
  EXPECT_EQ(report.Error, "");
  // Anchors come from the SignetToHtml double, so they are upper case, while the link texts keep
  // the bookmark names.
  EXPECT_EQ(output, "<ul class=\"tocsignet\"><li><a href=\"#INTRO\">Intro</a></li><li><a href=\"#SUITE\">Suite</a></li></ul>");
  // The editor's list of link choices comes from the script's header.
  EXPECT_EQ(AnsiToUtf8(GetParamChoicesFromFile(work + "SYSTEM.VRN/SCRIPT/smartlink.spr", "LienVers")),
            "Accueil|Précédente|Suivante|Parent|Chapitre parent");
}

TEST_F(ShippedScripts, PagesGetTheScriptsTheyLoadBesideThemAndNothingElse) {
  // A plug-in file in the work folder's jquery tree, which connexion-js.spr is pointed at by full
  // path below.
  WriteBytes(work + "SYSTEM.VRN/jquery/demo/demo.js", "function demo() {}\r\n");
  WriteBytes(root + "media/Film.MP4", "film");
  WriteBytes(root + "IMAGES.VRN/anim.swf", "swf");
  // Snapshot of the whole temporary tree, so that the last loop judges only the files the scripts
  // add.
  const std::set<std::string> before = FilesBelow(dir.Path());
  // Web: the contents page's style block names expandable.js, the search
  // pages tipue.js and tip_data.js; the thumbnail links to its picture.
  Run("listoftopic.spr", "all=true");
  // The search form copies tipue.js beside the pages and creates tip_data.js when it does not
  // exist yet.
  Run("webhelp-search.spr", "");
  Run("thumbnailimage.spr", "Img=photo.png,Zoom=50");
  // Copies must be byte for byte the same as the files shipped in data/.
  EXPECT_EQ(ReadBytes(root + "HTML/expandable.js"), ReadBytes(Source() + "SYSTEM.VRN/expandable.js"));
  EXPECT_EQ(ReadBytes(root + "HTML/tipue.js"), ReadBytes(Source() + "SYSTEM.VRN/tipue.js"));
  // The thumbnail links to the full picture, so the picture is copied from IMAGES.VRN into the
  // pages folder.
  EXPECT_EQ(ReadBytes(root + "HTML/photo.png"), ReadBytes(root + "IMAGES.VRN/photo.png"));
  // Until the search data is filled, the result page finds nothing.
  EXPECT_EQ(Trim(ReadBytes(root + "HTML/tip_data.js")), "var s = new Array();");
  // A filled data file. The next run must leave it as it is instead of writing the empty one
  // again.
  WriteBytes(root + "HTML/tip_data.js", "var s = new Array();\r\ns[0]=\"Accueil^accueil.htm^Bienvenue^^0\";\r\n");
  Run("webhelp-search.spr", "");
  // "Bienvenue" still being there shows that the second run kept the existing data file.
  EXPECT_NE(ReadBytes(root + "HTML/tip_data.js").find("Bienvenue"), std::string::npos);
  // With HTML Help output off, no script adds anything to the help project's file list.
  EXPECT_TRUE(helpFiles.empty());
  // A plug-in's script: copied beside the pages, or joined once to the common file.
  const std::string plugin = "js=demo.js,fichier=" + work + "SYSTEM.VRN/jquery/demo/demo.js";
  // Without global, the plug-in's script is copied beside the pages under its own name.
  Run("connexion-js.spr", plugin);
  Run("connexion-js.spr", "global=true,globalfile=vr-jquery,dependance=jquery.js," + plugin);
  Run("connexion-js.spr", "global=true,globalfile=vr-jquery," + plugin);
  EXPECT_EQ(ReadBytes(root + "HTML/demo.js"), "function demo() {}\r\n");
  EXPECT_EQ(ReadBytes(root + "HTML/vr-jquery.js"), "/* demo.js */\r\nfunction demo() {}\r\n\r\n");
  // Media files go beside the pages under their own name alone, wherever the
  // parameter says they are.
  Run("video.spr", "fichier=" + root + "media/Film.MP4");
  // Only the name anim.swf is kept from this path that climbs out of the project, and the copy
  // lands in the pages folder. The last loop makes sure nothing is written anywhere else.
  Run("animflash.spr", "fichier=../../../anim.swf");
  // ".." names no file, so nothing is copied. The last loop would report any stray output.
  Run("video.spr", "fichier=..");
  // The copy is named with the lower-case name, so Film.MP4 becomes film.mp4.
  EXPECT_EQ(ReadBytes(root + "HTML/film.mp4"), "film");
  EXPECT_EQ(ReadBytes(root + "HTML/anim.swf"), "swf");

  // HTML Help: into its own pages folder, and into the project's file list.
  PublishState().OutputHtmlHelp = true;
  // HTML output is still on from SetUp. With HTML Help on as well, these runs write into
  // HTMLHELP/html and report their files through AddFile.
  Run("listoftopic.spr", "all=true");
  Run("webhelp-search.spr", "");
  EXPECT_TRUE(FileExists(root + "HTMLHELP/html/expandable.js"));
  EXPECT_TRUE(FileExists(root + "HTMLHELP/html/tipue.js"));
  Run("video.spr", "fichier=" + root + "media/Film.MP4");
  EXPECT_EQ(ReadBytes(root + "HTMLHELP/html/film.mp4"), "film");
  // Only expandable.js and film.mp4 are added, in that order. The search scripts copy tipue.js
  // into the help pages folder but do not add it to the file list.
  EXPECT_EQ(helpFiles, (std::vector<std::string>{"expandable.js", "film.mp4"}));

  // Every new file lies in a pages folder, or is a compiled script beside its source.
  for (const std::string& file : FilesBelow(dir.Path())) {
    // Files that existed before the scripts ran are not judged.
    if (before.count(file)) continue;
    const bool pages = StartsText("projet/HTML/", file) || StartsText("projet/HTMLHELP/html/", file);
    // Compiled scripts are allowed only beside their sources in the work folder, and only with the
    // .bin extension.
    const bool compiled = StartsText("travail/SYSTEM.VRN/SCRIPT/", file) && SameText(ExtractFileExt(file), ".bin");
    // Anything else new, such as a file copied outside the two pages folders, fails with its path.
    EXPECT_TRUE(pages || compiled) << file;
  }
}

// Runs pdfClassicFond.spr with the real built-ins against a real PDF page instead of the doubles.
// Its marks are then searched for in the page's content streams.
TEST(ShippedPdfScripts, ThePageFrameDrawsInTheMarginsOfARealPage) {
  // With the real built-ins on a real page: the band reaches the top edge
  // of the page, the rule and the number lie in the bottom margin.
  InitScriptLibrary();
  TempDir dir;
  const std::string savedWork = WorkFolder();
  ForceFolder(dir / "SYSTEM.VRN/SCRIPT");
  WriteBytes(dir / "SYSTEM.VRN/SCRIPT/pdfClassicFond.spr", ReadBytes(Source() + "SYSTEM.VRN/SCRIPT/pdfClassicFond.spr"));
  // The temporary folder holds only this one script. The trailing delimiter is needed because
  // paths are built by plain concatenation.
  SetWorkFolder(IncludeTrailingPathDelimiter(dir.Path()));
  TPdf pdf;
  pdf.Compress = false;
  pdf.TopMargin = 72;
  pdf.BottomMargin = 60;
  pdf.LeftMargin = 50;
  pdf.RightMargin = 40;
  // The same margins and header offset as the doubles, so both tests describe the same frame.
  pdf.HeaderOffset = 44;
  pdf.BeginDocument(dir / "cadre.pdf");
  pdf.WriteHeader();
  pdf.NewPage("T", true);
  pdf.DrawingBuffer.clear();
  // Both buffers are emptied after the page is opened, so the searches below see only what the
  // script draws.
  pdf.ContentBuffer.clear();
  TPdf* savedWriter = ActiveCompileState().PdfWriter;
  // The script's PDF built-ins draw through the active compile state's writer. The previous writer
  // is put back right after the run.
  ActiveCompileState().PdfWriter = &pdf;
  TScriptRunReport report;
  RunScriptFile(dir / "SYSTEM.VRN/SCRIPT/pdfClassicFond.spr", "", &report);
  ActiveCompileState().PdfWriter = savedWriter;
  SetWorkFolder(savedWork);
  EXPECT_EQ(report.Error, "");
  // The drawing and content buffers are joined with "|", so one search covers both.
  const std::string drawn = pdf.DrawingBuffer + "|" + pdf.ContentBuffer;
  // A filled rectangle at x 0, y 748, 612 wide and 44 high. In PDF coordinates y grows upwards, so
  // the band ends at 792, the top edge of the page, and its height is the header offset.
  EXPECT_NE(drawn.find("0 748 612 44 re f"), std::string::npos) << drawn;
  // The rule is drawn at y 52, inside the 60-point bottom margin. It starts at the left margin,
  // 50.
  EXPECT_NE(drawn.find("50 52 m"), std::string::npos) << drawn;
  // The rule ends at 572, which is 612 minus the right margin of 40.
  EXPECT_NE(drawn.find("572 52 l S"), std::string::npos) << drawn;
  // The page number "1" is drawn at y 40, below the rule and also inside the bottom margin.
  EXPECT_NE(drawn.find(" 40 Tm (1) Tj"), std::string::npos) << drawn;
  pdf.EndPage();
}

// ---------------------------------------------------------------- other readers

TEST(ShippedContent, PageScriptsPassNode) {
  // The test is reported as skipped when node is not installed, instead of failing.
  if (RunCapture("command -v node").exitCode != 0) VARNEL_CHECKER_MISSING() << "node (Debian nodejs) is not installed";
  for (const std::string& file : ShippedWithExtension(".js")) {
    // "node --check" only parses the file, so each page script is checked for syntax without being
    // run.
    const TCommandResult r = RunCapture("node --check " + ShellQuote(Source() + file));
    EXPECT_EQ(r.exitCode, 0) << file << "\n" << r.output;
  }
  // The search finds pages by title first, by text next, and only pages
  // holding every word; no data gives no result.
  const std::string check =
      "eval(require('fs').readFileSync(process.argv[1], 'utf8'));"
      "var s = []; s[0] = 'Accueil^index.htm^Bienvenue dans <b>l aide</b><div></br></div>^^0';"
      "s[1] = 'Installer^p1.htm^Comment installer depuis accueil^^0';"
      "var r = tipueSearch('accueil', s), n = tipueSearch('installer windows', s), e = tipueSearch('accueil', null);"
      "console.log(r.map(function (x) { return x.file + ':' + x.summary; }).join('|') + '#' + n.length + '#' + "
      "e.length);";
  // The snippet evaluates tipue.js, passed as argv[1], into its own scope, so tipueSearch can be
  // called with made-up data.
  const TCommandResult r =
      RunCapture("node -e " + ShellQuote(check) + " " + ShellQuote(Source() + "SYSTEM.VRN/tipue.js"));
  // For "accueil", the page whose title matches comes before the page where only the text matches,
  // and the summary loses its tags. "installer windows" finds nothing because no page holds both
  // words. Null data gives an empty result.
  EXPECT_EQ(r.output, "index.htm:Bienvenue dans l aide |p1.htm:Comment installer depuis accueil#0#0\n");
}

// The style sheets as the program uses them: the menu template with every
// placeholder filled as the menu theme writer fills it.
std::vector<std::pair<std::string, std::string>> StyleSheets() {
  // Each style sheet is returned with every menu-template placeholder replaced by a sample value.
  // Sheets without placeholders come back unchanged.
  std::vector<std::pair<std::string, std::string>> sheets;
  for (const std::string& file : ShippedWithExtension(".css")) {
    std::string text = ReadBytes(Source() + file);
    for (const auto& [placeholder, value] : std::vector<std::pair<std::string, std::string>>{
             {"$NAME$", "menu1office"}, {"$FONT_FAMILY$", "Arial"}, {"$FONT_SIZE$", "9pt"},
             {"$FONT_COLOR$", "#000000"}, {"$FOLDER-WIDTH$", "1px"}, {"$BORDER-HOVER$", "#316ac5"},
             {"$BORDER-COLOR-SPLIT$", "#8a867a"}, {"$BORDER-COLOR$", "#8a867a"},
             {"$BACKGROUND-COLOR-MAIN$", "#f0f0f0"}, {"$BACKGROUND-COLOR-ACTIVE$", "#c1d2ee"},
             {"$BACKGROUND-COLOR$", "#ffffff"}})
      text = ReplaceAll(text, placeholder, value);
    // Placeholders are written between '$' signs, so any '$' left over means a placeholder that
    // the list above does not fill.
    EXPECT_EQ(text.find('$'), std::string::npos) << file << ": a placeholder is left";
    sheets.emplace_back(file, text);
  }
  return sheets;
}

// Parses each sheet with the style-sheet model, writes it back, parses that and writes it again.
// The two written texts must match, meaning the model's own output reads back unchanged. The
// sheets then go to tinycss2 when it is installed.
TEST(ShippedContent, StyleSheetsReadBackThroughTheModelAndTinycss2) {
  TempDir dir;
  std::string files;
  for (const auto& [file, text] : StyleSheets()) {
    SCOPED_TRACE(file);
    THtmlCss first, second;
    first.AddText(text);
    // At least one rule must be found, or an unreadable sheet would pass the round trip as two
    // empty texts.
    EXPECT_GT(first.GetCount(), 0);
    second.AddText(first.GetText());
    EXPECT_EQ(second.GetText(), first.GetText());
    // Copies are named by file name alone, so two sheets with the same name in different folders
    // would overwrite each other's copy.
    const std::string copy = dir / ExtractFileName(file);
    WriteBytes(copy, text);
    files += " " + ShellQuote(copy);
  }
  // Checked only after the model part, so the model checks run even when tinycss2 is absent.
  if (RunCapture("/usr/bin/python3 -c 'import tinycss2'").exitCode != 0)
    VARNEL_CHECKER_MISSING() << "tinycss2 (Debian python3-tinycss2) is not installed";
  // Counts parse errors at the top level, and errors in the declarations of ordinary rules.
  // At-rules are not examined inside. The exit status is 1 when any error was printed.
  const std::string check =
      "import sys, tinycss2\n"
      "bad = 0\n"
      "for name in sys.argv[1:]:\n"
      "    rules = tinycss2.parse_stylesheet(open(name).read(), skip_comments=True, skip_whitespace=True)\n"
      "    for r in rules:\n"
      "        items = [r] if r.type == 'error' else [d for d in tinycss2.parse_declaration_list(r.content)"
      " if d.type == 'error'] if r.type == 'qualified-rule' else []\n"
      "        for e in items:\n"
      "            bad += 1; print(name, e.line, e.message)\n"
      "sys.exit(1 if bad else 0)\n";
  // The file list was built with a leading space before each quoted path, so it follows the
  // program text directly.
  const TCommandResult r = RunCapture("/usr/bin/python3 -c " + ShellQuote(check) + files);
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(ShippedContent, PicturesOpen) {
  for (const auto& [file, reader] : kManifest) {
    const std::string ext = AnsiLowerCase(ExtractFileExt(file));
    if (ext != ".png" && ext != ".gif" && ext != ".bmp") continue;
    // QImage stays null when it cannot read the file, whether the file is missing, damaged or of
    // an unknown format.
    QImage image(QString::fromStdString(Source() + file));
    EXPECT_FALSE(image.isNull()) << file;
  }
}

TEST(ShippedContent, CataloguesReadBackAsTheirReadersReadThem) {
  TIniFile32 components(Source() + "SYSTEM.VRN/composants.ini");
  TStringList tabs;
  // The values of "scripts.tabs" are the tab names. Each tab has a section of its own and a
  // "tool." section.
  components.ReadValues("scripts.tabs", tabs);
  ASSERT_GT(tabs.Count(), 0);
  std::set<std::string> listed;
  for (int t = 0; t < tabs.Count(); ++t) {
    for (const std::string& section : {tabs[t], "tool." + tabs[t]}) {
      TStringList scripts;
      components.ReadValues(section, scripts);
      // Only the tab's own section must list scripts. Its "tool." section may be empty, but each
      // script it names must still exist.
      if (section == tabs[t]) {
        EXPECT_GT(scripts.Count(), 0) << section;
      }
      for (int i = 0; i < scripts.Count(); ++i) {
        EXPECT_TRUE(FileExists(Source() + "SYSTEM.VRN/SCRIPT/" + scripts[i])) << section << ": " << scripts[i];
        listed.insert(scripts[i]);
      }
    }
  }
  // The script bars must offer at least these three common components.
  EXPECT_TRUE(listed.count("fig.spr") && listed.count("title.spr") && listed.count("expand.spr"));
  // The components the insert page, its menus and the HTML view offer.
  for (const char* script : {"archives.spr", "tag-cloud.spr", "key-index.spr", "linkedtopic.spr", "table_fig.spr", "faq.spr",
                             "dbtable.spr", "video.spr", "animflash.spr", "tabtotable.spr", "new.spr"})
    EXPECT_TRUE(listed.count(script)) << script;

  // The wizard's web properties: each a component line of a shipped script,
  // its picture beside the scripts and a description.
  TIniFile32 wizard(Source() + "SYSTEM.VRN/projet-wizard.ini");
  TStringList properties;
  // Each property's value starts with the script's file name before ':'. Without a ':', find gives
  // npos and the whole value is taken as the name.
  wizard.ReadSection("web.proprietes", properties);
  EXPECT_GE(properties.Count(), 3);
  for (int i = 0; i < properties.Count(); ++i) {
    SCOPED_TRACE(properties[i]);
    const std::string line = wizard.ReadString("web.proprietes", properties[i], "");
    EXPECT_TRUE(FileExists(Source() + "SYSTEM.VRN/SCRIPT/" + line.substr(0, line.find(':'))));
    // The picture is named in a parallel section under the same key, and ".bmp" is appended to it.
    EXPECT_TRUE(FileExists(Source() + "SYSTEM.VRN/SCRIPT/" + wizard.ReadString("web.proprietes.bmp", properties[i], "") + ".bmp"));
    EXPECT_FALSE(wizard.ReadString("web.proprietes.info", properties[i], "").empty());
  }
  // Each topic template listed with its description has its file.
  TIniFile32 templates(Source() + "MODELES.VRN/modeles.ini");
  // Standard templates use the extension ".MRS" and popup templates ".MRP". The key is the file
  // name without its extension, and the value is its description.
  for (const auto& [section, extension] : {std::pair<const char*, const char*>{"Standard", ".MRS"}, {"Popup", ".MRP"}}) {
    TStringList names;
    templates.ReadSection(section, names);
    EXPECT_GE(names.Count(), 1) << section;
    for (int i = 0; i < names.Count(); ++i) {
      EXPECT_FALSE(templates.ReadString(section, names[i], "").empty()) << names[i];
      EXPECT_TRUE(FileExists(Source() + "MODELES.VRN/" + names[i] + extension)) << names[i];
    }
  }

  TIniFile32 libraries(Source() + "SYSTEM.VRN/Biblioth.ini");
  TStringList names;
  libraries.ReadValues("Liste bibliotheques", names);
  EXPECT_EQ(names.Count(), 0);
  // The default passed is 0, so -1 can only come from a value actually stored in the file.
  EXPECT_EQ(libraries.ReadInteger("Ouverte", "1", 0), -1);
}

TEST(ShippedContent, TidyTakesItsOptionFile) {
  if (RunCapture("command -v tidy").exitCode != 0) VARNEL_CHECKER_MISSING() << "tidy (Debian tidy) is not installed";
  TempDir dir;
  // A minimal HTML5 page in UTF-8. With the shipped options, tidy must accept it without a single
  // message.
  WriteBytes(dir / "page.html",
             "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>t</title></head>"
             "<body><p>texte</p></body></html>\n");
  // With -e, tidy reports only errors and warnings. The option file is given by -config, so a bad
  // option in it would show up in the output or the exit status.
  const TCommandResult r = RunCapture("tidy -e -q -config " + ShellQuote(Source() + "tidy-standard-settings.txt") + " " +
                                      ShellQuote(dir / "page.html"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "");
}

TEST(ShippedContent, HelpPagesAreValidHtml) {
  std::string files;
  for (const std::string& file : ShippedWithExtension(".htm")) {
    const std::string text = ReadBytes(Source() + file);
    // Each help page needs a title element.
    EXPECT_NE(text.find("<title>"), std::string::npos) << file;
    // UTF-8 throughout: decoding and encoding again gives the same bytes.
    EXPECT_EQ(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString(), text) << file;
    files += " " + ShellQuote(Source() + file);
  }
  const char* jar = std::getenv("VARNEL_VNU_JAR");
  // The validator is found through VARNEL_VNU_JAR and needs java. When either is absent, the test
  // is reported as skipped.
  if (jar == nullptr || *jar == '\0' || !FileExists(jar) || RunCapture("command -v java").exitCode != 0)
    VARNEL_CHECKER_MISSING() << "the vnu validator (npm vnu-jar and Java 17) is not installed";
  // --errors-only ignores warnings. All pages go in one run, and any error makes the exit status
  // non-zero.
  const TCommandResult r = RunCapture("java -jar " + ShellQuote(jar) + " --errors-only" + files);
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

// The search results show the query and the titles found as text: a query
// and a title made of markup add no element and no handler to the page. The
// page is stood in for by the two elements the script fills.
TEST(ShippedContent, SearchResultsShowMarkupAsText) {
  if (RunCapture("command -v node").exitCode != 0) VARNEL_CHECKER_MISSING() << "node (Debian nodejs) is not installed";
  // The snippet stands in for window and document. The query comes from window.location.
  // getElementById returns the search field for "webhelp-q" and the results host for any other id.
  // The data entry's title is markup, and its file name carries a quote and an onclick.
  const std::string check =
      "eval(require('fs').readFileSync(process.argv[1], 'utf8'));"
      "var attack = '\"><img src=x onerror=alert(1)>';"
      "var window = { location: { search: '?q=' + encodeURIComponent(attack) } };"
      "var host = { innerHTML: '' }, field = { value: '' };"
      "var document = { getElementById: function (id) { return id === 'webhelp-q' ? field : host; } };"
      "var s = ['<script>alert(1)</script> ' + attack + '^page.htm\" onclick=\"x^texte^^0'];"
      "tipueShowResults('webhelp-results');"
      "var tags = host.innerHTML.match(/<[a-z]+[^>]*>/gi) || [];"
      "console.log(field.value === attack ? 'field' : 'field?', "
      "  tags.filter(function (t) { return !/^<(p|ul|li|br|a)[ >/]/i.test(t + ' '); }).join('') || 'clean', "
      "  /on[a-z]+=\"/i.test(tags.join('')) ? 'handler' : 'no-handler', host.innerHTML.indexOf('&lt;script&gt;') >= 0);";
  const TCommandResult r =
      RunCapture("node -e " + ShellQuote(check) + " " + ShellQuote(Source() + "SYSTEM.VRN/tipue.js"));
  // Expected: the field shows the query unchanged; the results hold only p, ul, li, br and a tags;
  // no tag has an on...= attribute; and the script tag from the title appears escaped as text.
  EXPECT_EQ(r.output, "field clean no-handler true\n");
}

// The same in a browser: the result page made as the search-result
// component makes it, over a data file whose title is markup, opened with
// a query that is markup too. Chromium's DOM after the scripts ran holds no
// element and no handler the query or the title brought in.
TEST(ShippedContent, SearchResultsInABrowserAddNoElement) {
  std::string chromium;
  for (const char* name : {"chromium", "chromium-browser"})
    if (chromium.empty() && RunCapture(std::string("command -v ") + name).exitCode == 0) chromium = name;
  if (chromium.empty()) VARNEL_CHECKER_MISSING() << "chromium (Debian chromium) is not installed";
  TempDir dir;
  WriteBytes(dir / "tipue.js", ReadBytes(Source() + "SYSTEM.VRN/tipue.js"));
  WriteBytes(dir / "tip_data.js",
             "var s = ['<script>alert(1)</script> \\\"><img src=x onerror=alert(1)>^page.htm^texte trouv\\u00e9^^0'];\n");
  // The result page loads the data and the search script first. Its inline call then fills the
  // results division, as search_result.spr's output does.
  WriteBytes(dir / "result.htm",
             "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\" /><title>R</title>"
             "<script src=\"tip_data.js\"></script><script src=\"tipue.js\"></script></head><body>"
             "<form action=\"result.htm\" method=\"get\"><p><input type=\"text\" name=\"q\" id=\"webhelp-q\" /></p></form>"
             "<div id=\"webhelp-results\" class=\"resume\"></div><script>tipueShowResults('webhelp-results');</script>"
             "</body></html>\n");
  // Percent-encoded form of the same markup query used in the node test.
  const std::string query = "%22%3E%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E";
  // An injected alert() would hold the browser on its box: the time limit
  // ends it, and the empty DOM fails the checks.
  const TCommandResult r = RunCapture("timeout 60 " + chromium + " --headless --no-sandbox --disable-gpu --dump-dom " +
                                      ShellQuote("file://" + dir.Path() + "result.htm?q=" + query));
  const std::string& dom = r.output;
  // Without the results division, the DOM was not dumped at all, so the other checks would mean
  // nothing.
  ASSERT_NE(dom.find("webhelp-results"), std::string::npos) << dom;
  // The page found is listed, its title shown as text.
  EXPECT_NE(dom.find("tipue-nombre"), std::string::npos) << dom;
  EXPECT_NE(dom.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos) << dom;
  EXPECT_NE(dom.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << dom;
  // The markup from the query and the title must appear only escaped, never as a real img element.
  EXPECT_EQ(dom.find("<img"), std::string::npos) << dom;
  // No tag carries a handler (the text may read "onerror=", escaped).
  EXPECT_FALSE(std::regex_search(dom, std::regex("<[^>]*\\son[a-z]+=", std::regex::icase))) << dom;
  // The page's own three scripts and no other.
  std::size_t scripts = 0;
  // Counts each "<script" start. The data file, tipue.js and the inline call make three; one more
  // would have come from the query or the title.
  for (std::size_t at = dom.find("<script"); at != std::string::npos; at = dom.find("<script", at + 1)) ++scripts;
  EXPECT_EQ(scripts, 3u) << dom;
}

}  // namespace
