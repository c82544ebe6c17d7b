/*
 * Builds the Insert ribbon page from groups of flat buttons and combo boxes, and sends every
 * insertion through the host. Either, Component and Markup choose between a source-editor action
 * and a visual-editor object according to host_.SourceMode(). Guarded turns a std::exception
 * thrown by a handler into host_.ShowError. The component catalogue comes from composants.ini:
 * LoadComponentTabs fills the scripts_ tab bar and then calls LoadComponentButtons, which rebuilds
 * buttons_ for the selected tab, and the tab bar's currentChanged signal repeats that rebuild.
 * Button hints come from script headers, cached per path and file date in a map shared by the
 * whole process, and a click or right click finds its entry again through the first line of the
 * button's hint.
 */
#include "mainwindow/ribbon/insert_page.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QSignalBlocker>
#include <algorithm>
#include <exception>

#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "script/engine/param_header.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/qtext.h"

namespace {

// U turns the UTF-8 caption literals into QString, and Q converts the host's ANSI strings.
QString U(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return AnsiToQString(text); }

// The image of a component button without its own picture: the script image
// of the main window's script button, or image 134 for what is not a script.
constexpr int kNotScriptImage = 134;

// The file's date text at the time its header was parsed, and the hint text taken from that
// header; a different date makes ComponentHint parse the file again.
struct THintCacheEntry {
  std::string Date;
  std::string Hint;
};
// A function-local static, so every TeInserer shares one cache for the life of the process; it is
// keyed by script path and no entry is ever removed.
std::map<std::string, THintCacheEntry>& HintCache() {
  static std::map<std::string, THintCacheEntry> cache;
  return cache;
}
// Counts parses of script headers across all instances; HeaderReads exposes it so a caller can
// check that an unchanged file was served from the cache.
int& HeaderReadCount() {
  static int count = 0;
  return count;
}

// Returns the trimmed values (not the keys) of the section's entries in the order ReadValues gives
// them, leaving out values that are blank after trimming.
std::vector<std::string> SectionValues(TIniFile32& ini, const std::string& section) {
  TStringList values;
  ini.ReadValues(section, values);
  std::vector<std::string> out;
  for (int i = 0; i < values.Count(); ++i)
    if (!Trim(values[i]).empty()) out.push_back(Trim(values[i]));
  return out;
}

// The first line of a component button's hint: the entry's file name.
std::string FirstHintLine(const QToolButton* button) {
  // The hint starts with the lower-cased entry name, and LoadComponentButtons turns "\r\n" into
  // "\n" when it sets the tooltip, so a tooltip "video.spr\n\nShows a video" gives "video.spr".
  return QStringToAnsi(button->toolTip().section(QLatin1Char('\n'), 0, 0).trimmed());
}

// The component bar's buttons answer a right click with the component's help.
class TComponentButton : public QToolButton {
 public:
  // help_ runs on a right click in place of a context menu.
  TComponentButton(QWidget* parent, std::function<void()> help) : QToolButton(parent), help_(std::move(help)) {}

 protected:
  // Accepting the event stops it from reaching the parent, so no parent context menu opens; an
  // empty help_ just swallows the click.
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (help_) help_();
    event->accept();
  }

 private:
  std::function<void()> help_;
};

}  // namespace

// Indexed by the row of the menu_ combo: the twelve captions added in the constructor match these
// entries one to one, so row 4 "Liste des chapitres" gives "listoftopic.spr:MaxLevel=1". The text
// after ':' is a comma-separated parameter list, which Component rewrites for the visual editor.
const char* const TeInserer::kMenuReferences[12] = {
    "listoftopic.spr",
    "listoftopic.spr:FirstTopic=.,LastTopic=.,MaxLevel=9",
    "tocsignet.spr",
    "archives.spr",
    "listoftopic.spr:MaxLevel=1",
    "listoftopic.spr:FirstTopic=.,LastTopic=.,MaxLevel=9",
    "historyline.spr:Separation= > ,ThisTopic=True",
    "tag-cloud.spr",
    "key-index.spr",
    "linkedtopic.spr:Filtre=all,Style=list",
    "table_fig.spr",
    "faq.spr",
};

int TeInserer::HeaderReads() { return HeaderReadCount(); }

TeInserer::TeInserer(TInsertPageHost& host, QWidget* parent) : TeCustomForm(parent), host_(host) {
  setObjectName("TeInserer");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(4);
  // Wraps an action so that a click reaches Guarded; the std::function is copied into the lambda,
  // so it outlives the constructor.
  const auto guarded = [this](std::function<void()> action) {
    return [this, action] { Guarded(action); };
  };
  // A handler that runs a named host command; the pointer it captures refers to a string literal,
  // so it stays valid.
  const auto run = [this](const char* command) {
    return [this, command] { Guarded([this, command] { host_.Run(command); }); };
  };

  // ---- components
  TPageGroup compo = AddPageGroup(this, row, U("Composants"));
  AddPageButton(this, compo, "gerer", U("Gestion"), U("Organiser les composants "), "GC", run("gererClick"));
  AddPageButton(this, compo, "newcompo", U("Composant"), U("Créer un composant"), "C", run("EditComponentScript"));
  AddPageButton(this, compo, "template", U("Gabarit"), U("Créer un gabarit"), "GA", run("EditScriptTemplate"));
  AddPageButton(this, compo, "aide_compo", U("?"), U("Aide sur les composants"), QString(),
                guarded([this] { host_.ShowHelpPage("html/gestions_des_composants.htm"); }));
  // The catalogue is a column with the tab bar above a strip of component buttons that scrolls
  // only sideways. Added with span 2, it takes a column of its own in the group's two-row grid,
  // and its fixed width of 180 makes extra buttons scroll.
  auto* catalogue = new QWidget(compo.Panel);
  auto* catalogueColumn = new QVBoxLayout(catalogue);
  catalogueColumn->setContentsMargins(0, 0, 0, 0);
  catalogueColumn->setSpacing(0);
  scripts_ = new QTabBar(catalogue);
  scripts_->setObjectName("scripts");
  scripts_->setExpanding(false);
  catalogueColumn->addWidget(scripts_);
  auto* scroll = new QScrollArea(catalogue);
  scroll->setObjectName("barre_script_scroll");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  bar_ = new QWidget(scroll);
  bar_->setObjectName("barre_script");
  // The layout is owned by bar_. LoadComponentButtons casts bar_->layout() back to QHBoxLayout to
  // add the buttons.
  new QHBoxLayout(bar_);
  bar_->layout()->setContentsMargins(0, 0, 0, 0);
  bar_->layout()->setSpacing(1);
  scroll->setWidget(bar_);
  catalogueColumn->addWidget(scroll);
  compo.Add(catalogue, 2);
  catalogue->setFixedWidth(180);
  // Each tab change rebuilds the buttons. LoadComponentTabs blocks this signal while it refills
  // the tabs, so the rebuild runs once.
  connect(scripts_, &QTabBar::currentChanged, this, [this] { Guarded([this] { LoadComponentButtons(); }); });

  // ---- picture
  TPageGroup image = AddPageGroup(this, row, U("Image"));
  AddPageButton(this, image, "img", U("&Image"), U("Insérer une image"), "I",
                guarded([this] { host_.Execute21("109"); }));
  // The host's label for the video script, so in source mode the project's "composant." variant is
  // inserted when it exists.
  AddPageButton(this, image, "avi", U("&Video"), U("Insérer une video"), "V",
                guarded([this] { Component(host_.ComponentLabel("video.spr"), "151"); }));
  AddPageButton(this, image, "flash", U("Flash"), U("Insérer une animation flash"), "FL",
                guarded([this] { Component("animflash.spr", "9987"); }));

  // ---- contents
  TPageGroup content = AddPageGroup(this, row, U("Contenu"));
  AddPageButton(this, content, "copier", U("C&opier"), U("Importer du contenu d'un autre projet"), "O",
                run("CopieInterPrjClick"));
  partages_ = new QComboBox(content.Panel);
  partages_->setObjectName("partages");
  partages_->setToolTip(U("Contenus partagés"));
  partages_->setMinimumContentsLength(10);
  AddPageButton(this, content, "partage", U("Partage"), U("Insérer un contenu partagé"), "PA", guarded([this] {
                  // Nothing is inserted without a selected, non-empty name. Otherwise a name
                  // "intro" gives "<<ROJ(:$intro)>>"; with an empty visual kind, the visual editor
                  // gets this as markup through InsertMarkupInEditor and not as an object.
                  if (partages_->currentIndex() < 0 || partages_->currentText().isEmpty()) return;
                  Markup("<<ROJ(:$" + QStringToAnsi(partages_->currentText()) + ")>>", std::string());
                }));
  // Added after the button, so the combo takes the next grid cell.
  content.Add(partages_);
  AddPageButton(this, content, "fichier", U("Fichier"),
                U("Insérer le contenu d'un fichier texte, coloration syntaxique pour certaines sources"), "FI",
                guarded([this] { host_.Execute21("116"); }));
  AddPageButton(this, content, "note", U("Note"), U("Insérer une note de bas de page"), "N",
                guarded([this] { Either([this] { host_.Run("NewFootnote"); }, "9998"); }));
  AddPageButton(this, content, "ref", U("Clone&r"), U("Référencer le contenu d'un autre projet"), "R",
                run("refrubriqueClick"));

  // ---- data
  TPageGroup data = AddPageGroup(this, row, U("Donnée  "));
  AddPageButton(this, data, "base", U("Ba&se"), U("Gestion des bases de données"), "S", run("Basededonnes1Click"));
  AddPageButton(this, data, "tablebase", U("db&Table"), U("Insérer une table contenant des données extraite d'une base"),
                "T", guarded([this] { Component("dbtable.spr", "152", true); }));
  AddPageButton(this, data, "tableau", U("Tableau"), U("Insérer un tableau"), "U",
                guarded([this] { Either([this] { host_.Run("tfXPButton5Click"); }, "118"); }));
  AddPageButton(this, data, "liste", U("Liste"), U("Insérer une liste"), "LI",
                guarded([this] { Either([this] { host_.Run("assListeClick"); }, "9985"); }));
  AddPageButton(this, data, "champ", U("Champ"), U("Insérer un champ calculé"), "M", run("cmdChampClick"));

  // ---- formatting
  htmlMenu_ = new QMenu(this);
  htmlMenu_->setObjectName("taghtmlMenu");
  QAction* pre = htmlMenu_->addAction(U("PRE : préservation de l'indentation"));
  pre->setObjectName("PRE1");
  connect(pre, &QAction::triggered, this, guarded([this] {
            // Wraps the current source selection in PRE markup; with no selection, the host's
            // ReplaceSelection inserts the empty pair at the caret.
            Either([this] { host_.ReplaceSelection("<<WEB(PRE)>>" + host_.SelectedText() + "<<WEB(/PRE)>>"); },
                   "9984");
          }));
  QAction* zone = htmlMenu_->addAction(U("zone contenant des balises HTML"));
  zone->setObjectName("zonehtml");
  connect(zone, &QAction::triggered, this,
          guarded([this] { Either([this] { host_.Run("TagshtmlClick"); }, "9989"); }));

  TPageGroup format = AddPageGroup(this, row, U("Formatage  "));
  // "DV": its own letters, so that the video button's "V" reaches one control.
  AddPageButton(this, format, "division", U("Div"), U("Insertion d'une division, équivalent balise DIV en html"),
                "DV", guarded([this] { host_.Execute21("150"); }));
  // Only opens the menu at the mouse, so it has no Guarded wrapper; the menu's two actions are
  // wrapped themselves.
  AddPageButton(this, format, "taghtml", U("Html"), U("Insérer une section contenant du code html"), "1",
                [this] { htmlMenu_->popup(QCursor::pos()); });
  AddPageButton(this, format, "tagheadhtml", U("Head"), U("Tag html zone non affichée (head, body, onload) ..."), "2",
                run("mnHeadBodyClick"));
  AddPageButton(this, format, "expand", U("Boîte"), U("Insérer une boîte expansible"), "X",
                guarded([this] { Component("expand.spr", "9990"); }));
  AddPageButton(this, format, "pdfbreak", U("Saut"), U("Saut de page en pdf"), "3",
                guarded([this] { Markup("<<PDF(break)>>", "9993"); }));
  AddPageButton(this, format, "pdfokbreak", U("Saut+"), U("Activer le saut de page automatique en pdf"), "4",
                guarded([this] { Markup("<<PDF(breakon)>>", "9991"); }));
  AddPageButton(this, format, "pdfnobreak", U("Saut-"), U("Désactiver le saut de page automatique en pdf"), "5",
                guarded([this] { Markup("<<PDF(breakoff)>>", "9992"); }));
  AddPageButton(this, format, "eif", U("Si"), U("Définir une section conditionnelle"), QString(),
                guarded([this] { Either([this] { host_.Execute21("137"); }, "137"); }));
  AddPageButton(this, format, "eAlert", U("Info"), U("Insertion d'une boîte d'information"), QString(),
                guarded([this] {
                  Either([this] {
                    // Sets the reference and runs command 21 with "152", the same pair Component
                    // uses in source mode; the visual editor instead gets object "9988" with no
                    // parameters.
                    host_.SetComponentReference(host_.ComponentLabel("highlight-info.spr"));
                    host_.Execute21("152");
                  }, "9988");
                }));

  // ---- links
  TPageGroup link = AddPageGroup(this, row, U("Lien"));
  menu_ = new QComboBox(link.Panel);
  menu_->setObjectName("menu");
  menu_->setToolTip(U("Menus"));
  for (const char* item : {"Sommaire général", "Sommaire chapitre", "Sommaire rubrique", "Calendrier rubriques",
                           "Liste des chapitres", "Liste sous-rubriques", "Historique navigation", "Nuage de tags",
                           "Index mots clefs", "Liens associés", "Table illustrations", "FAQ"})
    menu_->addItem(U(item));
  const auto bmenu = [this] {
    const int at = menu_->currentIndex();
    // Guards against -1 (no selection) and any index outside the twelve-entry table.
    if (at < 0 || at >= 12) return;
    Component(kMenuReferences[at], "152", true);
  };
  AddPageButton(this, link, "bmenu", U("Menu"), U("Définir un menu"), "LM", guarded(bmenu));
  link.Add(menu_);
  // activated fires only on a user's choice, so choosing an entry inserts it at once; the button
  // inserts the current choice again.
  connect(menu_, &QComboBox::activated, this, guarded(bmenu));
  AddPageButton(this, link, "xpbutton", U("Bouton"), U("Insérer un bouton rectangulaire"), "LB",
                guarded([this] { Component("xpbutton.spr", "9986"); }));
  AddPageButton(this, link, "dbt", U("Rollover"),
                U("Insérer un bouton composé d'images changeantes en fonction de la souris"), "LR",
                guarded([this] { Either([this] { host_.Run("dbtClick"); }, "121"); }));
  smartlink_ = new QComboBox(link.Panel);
  smartlink_->setObjectName("smartlink");
  smartlink_->setToolTip(U("Lien vers"));
  const auto linkClick = [this] {
    if (smartlink_->currentIndex() < 0 || smartlink_->currentText().isEmpty()) return;
    // A choice "Parent" gives "smartlink.spr:LienVers=Parent". It has no commas, so the visual
    // editor gets the same text as its parameters.
    Component("smartlink.spr:LienVers=" + QStringToAnsi(smartlink_->currentText()), "152", true);
  };
  AddPageButton(this, link, "link", U("Lien vers"), U("Insérer un lien vers"), "LN", guarded(linkClick));
  link.Add(smartlink_);
  connect(smartlink_, &QComboBox::activated, this, guarded(linkClick));
  // The stretch keeps the groups packed to the left.
  row->addStretch();

  // The link choices declared by the script, else the usual ones.
  std::string choices;
  if (const std::string script = host_.FindScript("smartlink.spr"); !script.empty())
    choices = GetParamChoicesFromFile(script, "LienVers");
  if (!choices.empty()) {
    // The choices are split on '|' with empty pieces skipped, so "A|B||C" gives three items.
    for (const QString& c : Q(choices).split(QLatin1Char('|'), Qt::SkipEmptyParts)) smartlink_->addItem(c);
  } else {
    for (const char* c : {"Accueil", "Précédente", "Suivante", "Parent", "Chapitre parent"}) smartlink_->addItem(U(c));
  }
  // The shared-content names are read once, when the page is built.
  for (const std::string& name : host_.SharedContents()) partages_->addItem(Q(name));
  // Runs last, once scripts_ and bar_ exist; through Guarded, a failure to read the catalogue is
  // shown to the user and does not abort construction.
  Guarded([this] { LoadComponentTabs(); });
}

// Only std::exception is caught; any other exception thrown by the action propagates to the
// caller.
void TeInserer::Guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    host_.ShowError(e.what());
  }
}

void TeInserer::Either(const std::function<void()>& source, const std::string& visualKind) {
  if (host_.SourceMode())
    source();
  else
    host_.InsertEditorObject(visualKind, std::string());
}

// Source mode stores the reference and runs command 21 with "152", and visualKind is not used.
// Visual mode passes the reference only when withReference is set:
// "listoftopic.spr:FirstTopic=.,LastTopic=.,MaxLevel=9" goes out with both commas turned into
// '\x05'.
void TeInserer::Component(const std::string& reference, const std::string& visualKind, bool withReference) {
  if (host_.SourceMode()) {
    host_.SetComponentReference(reference);
    host_.Execute21("152");
    return;
  }
  std::string parameters;
  if (withReference) {
    // The visual editor takes the parameters separated by character 5.
    parameters = reference;
    for (char& c : parameters)
      if (c == ',') c = '\x05';
  }
  host_.InsertEditorObject(visualKind, parameters);
}

// Source mode replaces the selection with the markup. In visual mode, an empty visualKind inserts
// the markup itself, and any other value inserts that object with no parameters.
void TeInserer::Markup(const std::string& markup, const std::string& visualKind) {
  if (host_.SourceMode())
    host_.ReplaceSelection(markup);
  else if (visualKind.empty())
    host_.InsertMarkupInEditor(markup);
  else
    host_.InsertEditorObject(visualKind, std::string());
}

void TeInserer::LoadComponentTabs() {
  // The catalogue file is read again on each call, so edits to composants.ini show up on the next
  // load.
  TIniFile32 catalogue(host_.SystemFolder() + "composants.ini");
  std::vector<std::string> names = SectionValues(catalogue, "scripts.tabs");
  const std::string project = host_.ProjectName();
  const std::vector<std::string> known = host_.KnownProjects();
  bool projectTab = false;
  // i advances only when the list keeps a name after position i. With project "P", known {P, X}
  // and names [A, P, X, B]: A stays; P moves to the front, giving [P, A, X, B], and i moves on to
  // 2; X, another project's tab, is erased; B stays. The result is [P, A, B].
  for (std::size_t i = 0; i < names.size();) {
    const bool isProject = std::any_of(known.begin(), known.end(),
                                       [&](const std::string& k) { return AnsiSameText(k, names[i]); }) ||
                           (!project.empty() && AnsiSameText(project, names[i]));
    if (!isProject) {
      ++i;
    } else if (!AnsiSameText(names[i], project)) {
      names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));  // another project's components
    } else {
      const std::string own = names[i];
      names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
      // After the erase and the insert at the front, position i holds the name that was at i-1,
      // which was already checked, so incrementing i skips nothing.
      names.insert(names.begin(), own);
      projectTab = true;
      ++i;
    }
  }
  const std::string model = host_.ModelHelpFolder();
  // When the catalogue has no tab for the open project but the model supplies info/composants.txt,
  // a tab named after the project is put first; LoadComponentButtons fills tab 0 from that file.
  if (!projectTab && !project.empty() && !model.empty() && FileExists(model + "info/composants.txt"))
    names.insert(names.begin(), project);

  // Without the blocker, each removal and each added tab would emit currentChanged and rebuild the
  // buttons; LoadComponentButtons is instead called once, below.
  QSignalBlocker quiet(scripts_);
  while (scripts_->count() > 0) scripts_->removeTab(0);
  for (const std::string& name : names)
    if (AnsiLowerCase(name).find("tool.") == std::string::npos) scripts_->addTab(Q(name));
  // With no tab left, the index is -1, and LoadComponentButtons then only clears the buttons and
  // returns before calling ComponentsChanged.
  scripts_->setCurrentIndex(scripts_->count() > 0 ? 0 : -1);
  LoadComponentButtons();
}

std::string TeInserer::ComponentHint(const std::string& entry) {
  // The entry's lower-cased name is always the first line, followed by a blank line; a script that
  // cannot be found yields this name alone.
  std::string hint = AnsiLowerCase(entry) + "\r\n\r\n";
  const std::string path = host_.FindScript(entry);
  if (path.empty() || !FileExists(path)) return hint;
  // A script's header is read again only when the file changed.
  const std::string date = GetFileDateText(path);
  THintCacheEntry& cached = HintCache()[path];
  // An empty date text cannot show that the file is unchanged, so the header is parsed on every
  // call.
  if (cached.Date != date || date.empty()) {
    TParamParsor parser;
    parser.LoadFromFile(path);
    ++HeaderReadCount();
    cached.Date = date;
    cached.Hint = parser.GetHintText();
  }
  return hint + cached.Hint;
}

QString TeInserer::ComponentIcon(const std::string& entry, const std::string& hint) {
  const std::string script = host_.FindScript(entry);
  // An entry "menus/video.spr" looks for "video.bmp" beside the script the host finds; failing
  // that, it looks in the system folder's SCRIPT directory.
  const std::string name = ChangeFileExt(ExtractFileName(entry), ".bmp");
  std::string bitmap = script.empty() ? std::string() : ChangeFileExt(script, ".bmp");
  if (bitmap.empty() || !FileExists(bitmap)) bitmap = host_.SystemFolder() + "SCRIPT/" + name;
  if (FileExists(bitmap)) return Q(bitmap);
  (void)hint;
  return QString();
}

void TeInserer::LoadComponentButtons() {
  // Deleting a widget also removes it from bar_'s layout.
  for (QToolButton* b : buttons_) delete b;
  buttons_.clear();
  const int tab = scripts_->currentIndex();
  if (tab < 0) return;
  const std::string tabName = QStringToAnsi(scripts_->tabText(tab));
  TIniFile32 catalogue(host_.SystemFolder() + "composants.ini");
  std::vector<std::string> entries = SectionValues(catalogue, tabName);
  const std::string model = host_.ModelHelpFolder();
  // Only the first tab, which LoadComponentTabs reserves for the open project, gets the extra
  // entries from the model file. A line already in the catalogue (exact match) is not added again.
  if (tab == 0 && !model.empty() && FileExists(model + "info/composants.txt")) {
    TStringList lines;
    lines.LoadFromFile(model + "info/composants.txt");
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string line = Trim(lines[i]);
      if (!line.empty() && std::find(entries.begin(), entries.end(), line) == entries.end()) entries.push_back(line);
    }
  }
  auto* layout = static_cast<QHBoxLayout*>(bar_->layout());
  for (const std::string& entry : entries) {
    // The button's position in buttons_. The click and right-click handlers capture it, and
    // barre_scriptClick and ShowComponentHelp look the button up by it.
    const int index = static_cast<int>(buttons_.size());
    auto* button = new TComponentButton(bar_, [this, index] { Guarded([this, index] { ShowComponentHelp(index); }); });
    button->setObjectName(Q("compo_" + AnsiLowerCase(entry)));
    const std::string hint = ComponentHint(entry);
    button->setToolTip(Q(hint).replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed());
    button->setAutoRaise(true);
    const QString icon = ComponentIcon(entry, hint);
    if (!icon.isEmpty()) {
      button->setIcon(QIcon(icon));
      // The "image" property is -2 when the button has its own icon. Otherwise it is -1 when the
      // hint mentions ".spr", and kNotScriptImage when it does not.
      button->setProperty("image", -2);
    } else {
      button->setText(Q(ChangeFileExt(ExtractFileName(entry), "")));
      button->setProperty("image", AnsiLowerCase(hint).find(".spr") == std::string::npos ? kNotScriptImage : -1);
    }
    connect(button, &QToolButton::clicked, this, [this, index] { Guarded([this, index] { barre_scriptClick(index); }); });
    layout->addWidget(button);
    buttons_.push_back(button);
  }
  // bar_'s parent is the scroll area's viewport, whose parent is the scroll area itself; after a
  // rebuild the strip is scrolled back to its start.
  if (auto* scroll = qobject_cast<QScrollArea*>(bar_->parentWidget() ? bar_->parentWidget()->parentWidget() : nullptr))
    scroll->ensureVisible(0, 0);
  // The host rebuilds its component menu from the new buttons.
  host_.ComponentsChanged();
}

void TeInserer::barre_scriptClick(int index) {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
  // The reference is the lower-cased entry name read back from the button's hint. Command 21 then
  // runs with "152", with no check of the editor mode.
  host_.SetComponentReference(FirstHintLine(buttons_[static_cast<std::size_t>(index)]));
  host_.Execute21("152");
}

void TeInserer::ShowComponentHelp(int index) {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
  std::string name = AnsiLowerCase(FirstHintLine(buttons_[static_cast<std::size_t>(index)]));
  // A name with neither ".spr" nor ".tvr" gets ".spr", so "video" becomes "video.spr".
  if (name.find(".spr") == std::string::npos && name.find(".tvr") == std::string::npos) name += ".spr";
  std::string path = host_.ProjectFolder() + "SCRIPT/" + name;
  // The project's SCRIPT folder comes first; if the script is not there, the system path is used
  // whether or not the script exists there.
  if (!FileExists(path)) path = host_.SystemFolder() + "SCRIPT/" + name;
  // A ".chm" file beside the script is preferred over ".hlp"; when neither exists, nothing opens.
  if (const std::string chm = ChangeFileExt(path, ".chm"); FileExists(chm))
    host_.OpenDocument(chm);
  else if (const std::string hlp = ChangeFileExt(path, ".hlp"); FileExists(hlp))
    host_.OpenDocument(hlp);
}
