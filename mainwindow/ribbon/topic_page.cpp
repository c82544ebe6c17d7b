/*
 * Builds the topic tab's ribbon page with TRibbonRow, where most buttons run a command named by a
 * string through the TRibbonCommands reference, which must outlive the page. UpdatePage reads a
 * context snapshot from the commands and then shows or hides groups, enables controls, syncs the
 * check boxes and the header and footer toggles, and orders the groups. The header and footer
 * toggles also switch the navigation tab between topics and shared contents. The context-number
 * label works as a button through the event filter and edits the number through AskText. The two
 * display boxes survive the page's release through SaveState and RestoreState.
 */
#include "mainwindow/ribbon/topic_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "mainwindow/ribbon/ribbon_commands.h"
#include "mainwindow/ribbon/ribbon_controls.h"
#include "platform/vcl/sysutils.h"

namespace {

// Values of the context's NavigationTab: the topics tab and the shared-contents tab.
constexpr int kTopicsTab = 0;
constexpr int kSharedTab = 1;
constexpr int kPageWidth = 900;
// The longest text AskText accepts for a context number.
constexpr int kMaxContextLength = 8;

}  // namespace

TeRubrique::TeRubrique(TRibbonCommands& commands, QWidget* parent)
    : TeCustomForm(parent), commands_(commands), row_(nullptr) {
  setObjectName("eRubrique");
  // TRibbonRow is not a QObject child of the page, so the destructor deletes it; the widgets it
  // creates belong to the page.
  row_ = new TRibbonRow(this);
  TRibbonRow& row = *row_;
  // Each handler captures the page and the command's name. The names are string literals, so the
  // pointer stays valid for the page's whole life.
  const auto run = [this](const char* command) {
    return [this, command] { commands_.Run(command); };
  };
  architecture = row.AddGroup("architecture", QString::fromUtf8("Architecture"));
  chapitre = row.AddButton(architecture, "chapitre", QString::fromUtf8("&Chapitres"),
                           QString::fromUtf8("Ajouter des rubriques de premier niveau"), "C",
                           run("cmdAjouterChapitreClick"));
  page = row.AddButton(architecture, "page", QString::fromUtf8("&Pages"),
                       QString::fromUtf8("Ajouter des rubriques au niveau actuel de votre arborescence"), "P",
                       run("sbtPageClick"));
  supprime = row.AddButton(architecture, "supprime", QString::fromUtf8("&Effacer"),
                           QString::fromUtf8("Supprimer la rubrique actuelle, elle ne doit pas contenir de sous-rubrique"),
                           "E", run("cmdSPageClick"));
  recup = row.AddButton(architecture, "recup", QString::fromUtf8("&Annuler"),
                        QString::fromUtf8("Récupérer une rubrique effacée"), "AN",
                        run("Rcuprerunerubriqueefface1Click"));
  importer = row.AddButton(architecture, "importer", QString::fromUtf8("Importer"),
                           QString::fromUtf8("Importer des rubriques depuis un fichier CSV ou un autre projet"), "RT",
                           run("imp_topicClick"));

  proprietes = row.AddGroup("proprietes", QString::fromUtf8("Propriétés"));
  general = row.AddButton(proprietes, "general", QString::fromUtf8("Rubrique"),
                          QString::fromUtf8("Modifier les propriétés de la rubrique ( nom, type, mots clefs, fond "
                                            "d'écran... )"),
                          "RB", run("sbtModifClick"));
  rubriques = row.AddButton(proprietes, "rubriques", QString::fromUtf8("Rubriques"),
                            QString::fromUtf8("Modifier les propriétés d'un groupe de rubriques"), "RS",
                            run("mnSetMacroClick"));
  lien = row.AddButton(proprietes, "lien", QString::fromUtf8("&Liens"), QString::fromUtf8("Gérer les liens associés"),
                       "L", run("btlinktopicClick"));
  objet = row.AddButton(proprietes, "objet", QString::fromUtf8("&Objets"),
                        QString::fromUtf8("Editer les objets associés"), "OB", run("eobjetClick"));
  exclure = row.AddButton(proprietes, "exclure", QString::fromUtf8("E&xclure"),
                          QString::fromUtf8("Exclure la rubrique en fonction du format de publication"), "X",
                          run("ExcludeTopicClick"));
  // Empty letters: this button gets no key tip.
  allcontexte = row.AddButton(proprietes, "allcontexte", QString::fromUtf8("Contexte"),
                              QString::fromUtf8("Afficher les numéros des rubriques"), QString(),
                              run("Informationsrubriques1Click"));
  // The label shows the context number and works as a button: the event filter turns mouse clicks
  // into numrubClick, and key tip "1" does the same.
  numrub = new QLabel(proprietes);
  numrub->setObjectName("numrub");
  numrub->setToolTip(QString::fromUtf8("Numéro de contexte de la rubrique (clic pour éditer)"));
  numrub->setFrameStyle(QFrame::Panel | QFrame::Raised);
  numrub->setMinimumWidth(48);
  numrub->setAlignment(Qt::AlignCenter);
  numrub->installEventFilter(this);
  TRibbonRow::Place(proprietes, numrub);
  AddKeyTip(numrub, "1", [this](QWidget*) { numrubClick(); });

  contenu = row.AddGroup("contenu", QString::fromUtf8("Contenu"));
  historique = row.AddButton(contenu, "historique", QString::fromUtf8("Histori&que"),
                             QString::fromUtf8("Historique de la rubrique, permet de revenir sur un ancien contenu"), "Q",
                             run("Historiquedelarubrique1Click"));
  entete = row.AddButton(contenu, "entete", QString::fromUtf8("En-&tête"),
                         QString::fromUtf8("Editer l'en-tête global des rubriques"), "T", [this] { enteteClick(); },
                         true);
  basdepage = row.AddButton(contenu, "basdepage", QString::fromUtf8("Bas de pa&ge"),
                            QString::fromUtf8("Editer le bas de page global des rubriques"), "2",
                            [this] { basdepageClick(); }, true);

  partage = row.AddGroup("partage", QString::fromUtf8("Contenu Partagé"));
  // "P" and "E" are also used by the outline group, and "M" and "N" by the display boxes. They
  // never clash: UpdatePage shows the outline only on tab 0 and this group only on tab 1, while
  // the display group is hidden exactly when this one is shown, so TryKeyTip finds at most one
  // usable entry.
  addpartage = row.AddButton(partage, "addpartage", QString::fromUtf8("&Partage"),
                             QString::fromUtf8("Ajouter un contenu partagé"), "P", run("addpartageClick"));
  deletepartage = row.AddButton(partage, "deletepartage", QString::fromUtf8("&Effacer"),
                                QString::fromUtf8("Supprimer le contenu partagé"), "E", run("delcontenuClick"));
  remonter = row.AddButton(partage, "remonter", QString::fromUtf8("Remo&nter"),
                           QString::fromUtf8("Remonter le contenu partagé"), "N", run("upcontenuClick"));
  descendre = row.AddButton(partage, "descendre", QString::fromUtf8("&Descendre"),
                            QString::fromUtf8("Descendre le contenu partagé"), "D", run("tfXPButton15Click"));
  Remplacer = row.AddButton(partage, "Remplacer", QString::fromUtf8("Re&mplacer"),
                            QString::fromUtf8("Chercher/Remplacer dans le contenu partagé"), "M",
                            run("tfXPButton14Click"));
  s5 = row.AddButton(partage, "s5", QString::fromUtf8("S5 diapo"), QString::fromUtf8("Ajouter une diapositive S5"),
                     "S5", run("add_slides5Click"));

  affichage = row.AddGroup("affichage", QString::fromUtf8("Affichage"));
  // A holder with a vertical layout stacks the two boxes in one grid cell. Place only appends to
  // it, and its parent is still the group, so InVisibleGroup finds the group for both boxes.
  auto* boxes = new QWidget(affichage);
  auto* boxesLayout = new QVBoxLayout(boxes);
  boxesLayout->setContentsMargins(0, 0, 0, 0);
  TRibbonRow::Place(affichage, boxes);
  ckcomposant = row.AddCheck(boxes, "ckcomposant", QString::fromUtf8("Co&mposants cachés"),
                             QString::fromUtf8("Affichage des composants ne produisants pas de contenu"), "M",
                             [this] { ckcomposantClick(); });
  cknote = row.AddCheck(boxes, "cknote", QString::fromUtf8("&Notes"),
                        QString::fromUtf8("Afficher les notes de bas e page"), "N", [this] { cknoteClick(); });

  ortho = row.AddGroup("ortho", QString::fromUtf8("Correcteur"));
  orthographe = row.AddButton(ortho, "orthographe", QString::fromUtf8("&Orthographe"),
                              QString::fromUtf8("Vérifier l'orthographe"), "OR", [this] { orthographeClick(); });
  grammaire = row.AddButton(ortho, "grammaire", QString::fromUtf8("&Grammaire"),
                            QString::fromUtf8("Correction grammaticale"), "G", run("grammaireClick"));
  correcteur = row.AddButton(ortho, "correcteur", QString::fromUtf8("Auto correction"),
                             QString::fromUtf8("Gestion du correcteur automatique"), "3", run("cmdracClick"));
  dico = row.AddButton(ortho, "dico", QString::fromUtf8("Dictionnaire"),
                       QString::fromUtf8("Ajouter au dictionnaire du correcteur automatique"), "AD",
                       run("cmdAjoutDicoClick"));
  setMinimumWidth(kPageWidth);
  // The shared-contents group stays hidden until UpdatePage sees the shared tab.
  partage->hide();
}

TeRubrique::~TeRubrique() { delete row_; }

void TeRubrique::RestoreState(const TRibbonPageStates& states) {
  ckcomposant->setChecked(states.ComponentsShown);
  cknote->setChecked(states.NotesShown);
}

void TeRubrique::SaveState(TRibbonPageStates& states) const {
  states.ComponentsShown = ckcomposant->isChecked();
  states.NotesShown = cknote->isChecked();
}

void TeRubrique::UpdatePage() {
  // A call made while an update is running returns at once.
  if (updating_) return;
  const TRibbonPageContext context = commands_.Context();
  // Without a current topic, the page is left as it is.
  if (!context.HasCurrentTopic) return;
  updating_ = true;
  // The guard clears the flag on every return from here on.
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{updating_};
  architecture->setVisible(context.NavigationTab == kTopicsTab);
  recup->setEnabled(context.CanRecoverTopic);
  const bool shared = context.NavigationTab == kSharedTab;
  partage->setVisible(shared);
  affichage->setVisible(!shared);
  // setChecked does not emit clicked, so the two handlers are called explicitly to apply the boxes
  // to the main window, but only outside the shared tab.
  ckcomposant->setChecked(context.ComponentsShown);
  cknote->setChecked(context.NotesShown);
  if (!shared) {
    cknoteClick();
    ckcomposantClick();
  }
  const bool readOnly = context.SourceReadOnly;
  dico->setEnabled(context.SourceHasSelection);
  proprietes->setEnabled(!readOnly);
  ortho->setEnabled(!readOnly);
  orthographe->setEnabled(context.SpellCheckAvailable && !readOnly);
  // Grammar follows the spelling button, so it is also off when spell checking is unavailable.
  grammaire->setEnabled(orthographe->isEnabled());
  historique->setEnabled(!readOnly);
  supprime->setEnabled(!readOnly);
  // Only shown, never given: a topic without a number shows none.
  numrub->setText(context.SelectedLine < 2 || context.ContextNumber <= 0 ? QString()
                                                                         : QString::number(context.ContextNumber));
  // The outline group is moved first, then the shared group in the shared tab. The two are never
  // both shown, so whichever is visible ends up leftmost.
  if (!architecture->isHidden()) row_->MoveToLeft(architecture);
  if (shared) {
    // On the shared tab, the toggle matching the shared page being edited is pressed down without
    // running its handler, because setChecked does not emit clicked.
    if (!entete->isChecked() && context.EditedSharedPage == "GLOBALENTETE") entete->setChecked(true);
    if (!basdepage->isChecked() && context.EditedSharedPage == "GLOBALBASDEPAGE") basdepage->setChecked(true);
    row_->MoveToLeft(partage);
    // The S5 button is shown only when NoSourceEntry contains "s5.spr".
    s5->setVisible(context.NoSourceEntry.find("s5.spr") != std::string::npos);
  } else {
    // Outside the shared tab, both toggles are released.
    entete->setChecked(false);
    basdepage->setChecked(false);
  }
}

// Called after the button's state has already changed, by a click or by TryKeyTip, so isChecked
// gives the new state. Down: the other toggle is released without running its handler, the shared
// tab is selected if needed, and the command runs. Up: the navigation returns to the topics tab
// unless it is already there.
void TeRubrique::GlobalPageToggle(QToolButton* button, QToolButton* other, const char* command) {
  const int tab = commands_.Context().NavigationTab;
  if (button->isChecked()) {
    other->setChecked(false);
    if (tab != kSharedTab) commands_.SetNavigationTab(kSharedTab);
    commands_.Run(command);
  } else if (tab != kTopicsTab) {
    commands_.SetNavigationTab(kTopicsTab);
  }
}

void TeRubrique::enteteClick() { GlobalPageToggle(entete, basdepage, "enteteClick"); }
void TeRubrique::basdepageClick() { GlobalPageToggle(basdepage, entete, "basdepageClick"); }

// The command's argument is "1" or "0", according to the box.
void TeRubrique::cknoteClick() { commands_.Run("ShowNotesPanel", cknote->isChecked() ? "1" : "0"); }
void TeRubrique::ckcomposantClick() { commands_.Run("ShowComponentsPanel", ckcomposant->isChecked() ? "1" : "0"); }

void TeRubrique::orthographeClick() {
  // The command depends on whether the editor page is active.
  commands_.Run(commands_.Context().EditorPageActive ? "RunEditorSpellCheck" : "SpellClick");
}

void TeRubrique::numrubClick() {
  std::string text = numrub->text().toStdString();
  // The dialog starts from the label's current text, which may be empty. When AskText returns
  // false, nothing changes.
  if (!commands_.AskText("Editer le num\xe9ro de contexte", "Valeur", kMaxContextLength, text)) return;
  // Text that does not convert yields the default 0 and so ends in the error branch; " 42 " is
  // trimmed and gives 42.
  const int n = StrToIntDef(Trim(text), 0);
  if (n <= 0) {
    commands_.ShowError("Valeur incorrecte");
  } else if (commands_.IsContextNumberFree(n)) {
    commands_.SetContextNumber(n);
    numrub->setText(QString::number(n));
  } else {
    commands_.ShowError("Valeur d\xe9j\xe0 attribu\xe9" "e \xe0 une autre rubrique");
  }
}

// The label acts like a button. Press sinks its frame and release raises it again. The click only
// counts when the label is enabled and the release falls inside it. Both events are consumed, so
// the label itself never sees them.
bool TeRubrique::eventFilter(QObject* watched, QEvent* event) {
  if (watched == numrub) {
    if (event->type() == QEvent::MouseButtonPress) {
      numrub->setFrameShadow(QFrame::Sunken);
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      numrub->setFrameShadow(QFrame::Raised);
      if (numrub->isEnabled() && numrub->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
        numrubClick();
      return true;
    }
  }
  // Any other event, and events for other watched objects, go to the base class.
  return TeCustomForm::eventFilter(watched, event);
}
