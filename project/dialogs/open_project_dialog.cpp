/*
 * Builds the project chooser: two stacked pages switched by a bottom tab bar, one listing the
 * shown projects and one listing every registered project with a tick, beside details read from
 * the application ini under a section named by the project title. Ticking a project on the second
 * page writes each changed shown flag through the project object and refills the first page,
 * keeping the current title selected. Buttons and keys end the modal loop with result codes, after
 * which the caller reads CurrentTitle. The constructor pushes a help topic and calls
 * ShowGrayedSplash, and the destructor undoes both, so each instance must be destroyed to keep
 * them paired.
 */
#include "project/dialogs/open_project_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "project/object/vr_project.h"
#include "services/windows/grayed_splash.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/qtext.h"
#include "services/toolbox/help_topics.h"
#include "services/toolbox/script_paths.h"
#include "services/windows/message_box.h"

namespace {

constexpr const char* kHelpPage = "html/varnel.htm#PROJETS___OUVRIR";

// The padlock shown before a protected project.
QIcon LockIcon() {
  // The icon is drawn once into this function-local static and returned from it afterwards; isNull
  // tells whether the drawing has run yet.
  static QIcon icon;
  if (!icon.isNull()) return icon;
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.6));
  p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
  p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
  p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
  p.setPen(QColor(0x80, 0x60, 0x10));
  p.setBrush(QColor(0xE8, 0xB8, 0x30));
  p.drawRect(QRectF(2.5, 7.5, 11, 7));
  icon = QIcon(pixmap);
  return icon;
}

// Gives an empty string when there is no application ini or the title is empty, so a blank line
// never reads a section with an empty name; a missing key also reads as empty.
std::string IniValue(const std::string& section, const char* key) {
  TIniFile32* ini = GetAppIni();
  return ini != nullptr && !section.empty() ? ini->ReadString(section, key, "") : std::string();
}

// find gives npos when the text has no carriage return, and substr with that length keeps the
// whole text; "Alpha" followed by a return and more text gives just "Alpha".
std::string CutAtReturn(const std::string& text) { return text.substr(0, text.find('\r')); }

}  // namespace

TDlgOuvre::TDlgOuvre(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgOuvre");
  setWindowTitle(QString::fromUtf8("Sélection d'un projet Varnel"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setStyleSheet("QDialog#DlgOuvre { border: 1px solid #50607a; background: palette(window); }");
  // The help topic is pushed here and popped in the destructor, so this page is the current topic
  // only while the dialog exists.
  if (TkaskF1* help = HelpTopics()) help->PushTopic(kHelpPage);
  ShowGrayedSplash(QStringToAnsi(windowTitle()));

  auto* layout = new QVBoxLayout(this);
  titre = new QLabel(QString::fromUtf8("Sélection d'un projet Varnel"), this);
  titre->setObjectName("titre");
  QFont bold = titre->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  titre->setFont(bold);
  auto* top = new QHBoxLayout();
  top->addWidget(titre, 1);
  aide_open = new QToolButton(this);
  aide_open->setObjectName("aide_open");
  aide_open->setText("?");
  aide_open->setAutoRaise(true);
  aide_open->setToolTip(QString::fromUtf8("Aide sur la sélection d'un projet"));
  top->addWidget(aide_open);
  layout->addLayout(top);

  auto* middle = new QHBoxLayout();
  auto* left = new QVBoxLayout();
  // Page 0 is listesujet and page 1 is the all-projects page, in the same order as the two tabs,
  // because the tab index is passed straight to setCurrentIndex.
  book = new QStackedWidget(this);
  book->setObjectName("book");
  listesujet = new QListWidget(book);
  listesujet->setObjectName("listesujet");
  listesujet->setMinimumSize(260, 260);
  book->addWidget(listesujet);
  auto* allPage = new QWidget(book);
  auto* allLayout = new QVBoxLayout(allPage);
  allLayout->setContentsMargins(0, 0, 0, 0);
  auto* note = new QLabel(QString::fromUtf8("Cochez vos projets en cours"), allPage);
  allLayout->addWidget(note);
  all = new QListWidget(allPage);
  all->setObjectName("all");
  allLayout->addWidget(all);
  book->addWidget(allPage);
  left->addWidget(book, 1);
  tab = new QTabBar(this);
  tab->setObjectName("tab");
  tab->setShape(QTabBar::RoundedSouth);
  tab->addTab(QString::fromUtf8("En cours"));
  tab->addTab(QString::fromUtf8("Tous"));
  left->addWidget(tab);
  middle->addLayout(left, 1);

  auto* right = new QVBoxLayout();
  name = new QLabel(this);
  name->setObjectName("name");
  name->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  name->setMinimumWidth(240);
  QFont nameFont = name->font();
  nameFont.setBold(true);
  name->setFont(nameFont);
  right->addWidget(name);
  right->addWidget(new QLabel(QString::fromUtf8("Date de création"), this));
  Date = new QLineEdit(this);
  Date->setObjectName("Date");
  Date->setReadOnly(true);
  right->addWidget(Date);
  right->addWidget(new QLabel(QString::fromUtf8("Description (Entrée pour l'enregistrer)"), this));
  Sujet = new QLineEdit(this);
  Sujet->setObjectName("Sujet");
  right->addWidget(Sujet);
  apercu = new QGroupBox(QString::fromUtf8(" Aperçu "), this);
  apercu->setObjectName("apercu");
  auto* apercuLayout = new QVBoxLayout(apercu);
  apercuLayout->addWidget(new QLabel(QString::fromUtf8("Aperçu non accessible..."), apercu));
  apercu->hide();
  right->addWidget(apercu);
  right->addStretch();
  nouveau = new QPushButton(QString::fromUtf8("Nouveau..."), this);
  nouveau->setObjectName("nouveau");
  nouveau->setToolTip(QString::fromUtf8("Créer un nouveau projet"));
  connected = new QPushButton(QString::fromUtf8("Connecter ..."), this);
  connected->setObjectName("connected");
  connected->setToolTip(
      QString::fromUtf8("Permet d'ouvrir un projet importé par copie du répertoire projet d'une autre machine"));
  eREstaure = new QPushButton(QString::fromUtf8("Restaurer ..."), this);
  eREstaure->setObjectName("eREstaure");
  eREstaure->setToolTip(QString::fromUtf8("Restaurer et ouvrir un projet corrompu"));
  compact = new QPushButton(QString::fromUtf8("Déréférencer projets effacés"), this);
  compact->setObjectName("compact");
  // Only SetDeleteLook shows this button, so result 4 can only come from the deletion look.
  compact->hide();
  for (QPushButton* b : {nouveau, connected, eREstaure, compact}) right->addWidget(b);
  middle->addLayout(right);
  layout->addLayout(middle, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  okbtn = new QPushButton(QString::fromUtf8("Ouvrir"), this);
  okbtn->setObjectName("okbtn");
  cancelbtn = new QPushButton(QString::fromUtf8("Annuler"), this);
  cancelbtn->setObjectName("cancelbtn");
  buttons->addWidget(okbtn);
  buttons->addWidget(cancelbtn);
  layout->addLayout(buttons);
  // No button takes Enter as its default; keyPressEvent alone decides what Enter does.
  for (QPushButton* b : {okbtn, cancelbtn, nouveau, connected, eREstaure, compact}) b->setAutoDefault(false);

  connect(okbtn, &QPushButton::clicked, this, [this] { done(1); });
  connect(cancelbtn, &QPushButton::clicked, this, [this] { done(2); });
  connect(eREstaure, &QPushButton::clicked, this, [this] { done(5); });
  connect(compact, &QPushButton::clicked, this, [this] { done(4); });
  // The dialog is hidden before the new-project callback runs, and it still ends with result 2, so
  // the caller treats it as a cancel whatever the callback did.
  connect(nouveau, &QPushButton::clicked, this, [this] {
    hide();
    if (OnNewProject) OnNewProject();
    done(2);
  });
  connect(connected, &QPushButton::clicked, this, [this] {
    if (OnConnectProject) OnConnectProject();
    done(2);
  });
  connect(aide_open, &QToolButton::clicked, this, [] {
    if (TkaskF1* help = HelpTopics()) help->ShowTopic();
  });
  connect(tab, &QTabBar::currentChanged, book, &QStackedWidget::setCurrentIndex);
  // FillList also calls ShowSelection directly, because setCurrentRow to an unchanged row emits no
  // signal.
  connect(listesujet, &QListWidget::currentRowChanged, this, [this] { ShowSelection(); });
  connect(listesujet, &QListWidget::itemDoubleClicked, this, [this] { done(1); });
  // Details follow the current line of the all-projects page without touching listesujet, so
  // CurrentTitle still names the line on the first tab.
  connect(all, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item != nullptr) ShowProject(QStringToAnsi(item->text()));
  });
  // itemChanged also fires while FillAllProjects creates items and sets their ticks; filling_
  // makes AllItemChanged ignore those signals.
  connect(all, &QListWidget::itemChanged, this, [this] { AllItemChanged(); });
  // The description is written under the section named by the displayed name, key "Infos Projet",
  // only on Enter; keyPressEvent stops that Enter from closing the dialog.
  connect(Sujet, &QLineEdit::returnPressed, this, [this] {
    TIniFile32* ini = GetAppIni();
    const std::string title = QStringToAnsi(name->text());
    if (ini != nullptr && !title.empty()) ini->WriteString(title, "Infos Projet", QStringToAnsi(Sujet->text()));
  });

  // Only the all-projects list is filled here; callers fill listesujet with FillShownProjects or
  // FillList after choosing a look.
  FillAllProjects();
  resize(620, 420);
  CenterControlOnMouse(this);
}

// Undoes the constructor's help push and splash in reverse order.
TDlgOuvre::~TDlgOuvre() {
  HideGrayedSplash();
  if (TkaskF1* help = HelpTopics()) help->PopTopic();
}

void TDlgOuvre::FillShownProjects(const std::string& select) {
  TStringList names;
  // The first flag is false here and true in FillAllProjects, which is what separates shown
  // projects from all registered ones; without a project object the list stays empty and
  // listesujet is still cleared.
  if (TkaskVrProject* project = VrProject()) project->ListProjects(&names, false, false);
  FillList(names, select);
}

void TDlgOuvre::FillList(const TStringList& names, const std::string& select) {
  listesujet->clear();
  for (int i = 0; i < names.Count(); ++i) {
    auto* item = new QListWidgetItem(AnsiToQString(names[i]), listesujet);
    item->setSizeHint(QSize(item->sizeHint().width(), 20));
    // ReadProtectionFlag is checked for each title, and protected projects get the padlock icon.
    if (ReadProtectionFlag(names[i])) item->setIcon(LockIcon());
  }
  // The selection falls back to the first line when the title is empty or not found. For names A,
  // B and C, "C" gives row 2 and "D" gives row 0. With no names the row stays -1, so no line is
  // current and ShowSelection blanks the details.
  int row = select.empty() ? -1 : names.IndexOf(select);
  if (row < 0 && names.Count() > 0) row = 0;
  listesujet->setCurrentRow(row);
  ShowSelection();
}

void TDlgOuvre::FillAllProjects() {
  // The flag must be set before the clear and the tick loop, because each setCheckState emits
  // itemChanged.
  filling_ = true;
  TStringList names;
  TkaskVrProject* project = VrProject();
  if (project != nullptr) project->ListProjects(&names, true, false);
  all->clear();
  for (int i = 0; i < names.Count(); ++i) {
    auto* item = new QListWidgetItem(AnsiToQString(names[i]), all);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Without a project object, every line starts unticked.
    item->setCheckState(project != nullptr && project->IsProjectShown(names[i]) ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
}

std::string TDlgOuvre::CurrentTitle() const {
  const QListWidgetItem* item = listesujet->currentItem();
  return item != nullptr ? CutAtReturn(QStringToAnsi(item->text())) : std::string();
}

void TDlgOuvre::ShowProject(const std::string& title) {
  name->setText(AnsiToQString(title));
  Date->setText(AnsiToQString(IniValue(title, "Date de creation")));
  Sujet->setText(AnsiToQString(IniValue(title, "Infos Projet")));
}

void TDlgOuvre::ShowSelection() {
  // The fields are cleared first, so an empty or missing current line leaves all three blank
  // instead of showing the previous project.
  name->clear();
  Date->clear();
  Sujet->clear();
  const std::string title = CurrentTitle();
  if (!title.empty()) ShowProject(title);
}

void TDlgOuvre::AllItemChanged() {
  if (filling_) return;
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return;
  // The current title is captured before SetProjectShown changes the shown set, so the refilled
  // list keeps it selected; if that project was just hidden, the first line is selected instead.
  const std::string current = CurrentTitle();
  // Every line is compared, not just the changed one, and only flags that differ are written, so a
  // single tick writes a single flag.
  for (int i = 0; i < all->count(); ++i) {
    const std::string title = QStringToAnsi(all->item(i)->text());
    const bool shown = all->item(i)->checkState() == Qt::Checked;
    if (project->IsProjectShown(title) != shown) project->SetProjectShown(title, shown);
  }
  FillShownProjects(current);
}

void TDlgOuvre::SetChooserLook() {
  tab->hide();
  // The tab bar is hidden next, so page 0 is forced here because nothing could switch pages
  // afterwards.
  book->setCurrentIndex(0);
  for (QPushButton* b : {nouveau, connected, eREstaure}) b->hide();
}

void TDlgOuvre::SetDeleteLook() {
  // The title shows the same word as the button, without the mnemonic ampersand.
  titre->setText(QString::fromUtf8("&Effacer").remove('&'));
  okbtn->setText(QString::fromUtf8("&Effacer"));
  // Extended selection lets several projects be picked, but CurrentTitle still reports only the
  // current line.
  listesujet->setSelectionMode(QAbstractItemView::ExtendedSelection);
  compact->show();
}

void TDlgOuvre::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (Sujet->hasFocus() || focusWidget() == Sujet)) {
    // Enter in the description stores it (the edit's own signal); the dialog stays.
    event->accept();
    return;
  }
  // Enter anywhere other than the description gives result 1 only while okbtn is enabled;
  // otherwise the key goes on to the Escape check and then to QDialog.
  if (enter && okbtn->isEnabled()) {
    done(1);
    return;
  }
  // Escape gives 2 directly, not QDialog's reject, which would give 0.
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  QDialog::keyPressEvent(event);
}

bool ChooseProjectDialog(QWidget* owner, std::string& title) {
  TDlgOuvre dialog(owner);
  dialog.SetChooserLook();
  // An empty select picks the first shown project.
  dialog.FillShownProjects(std::string());
  const int result = dialog.exec();
  // Any result other than 1, including closing the window, clears title, so the caller never sees
  // a stale name.
  title = result == 1 ? dialog.CurrentTitle() : std::string();
  return result == 1;
}
