/*
 * Lists a project's restore points from its RESTAURATION.VRN folder, showing each point's comment
 * when it has one and keeping the file name in an item data role, so delete, protect and restore
 * act on names rather than on displayed text. Changing the current line refreshes the delete
 * button and the protect or unprotect label. Deletion asks for confirmation through AskUser or the
 * message dialog and skips protected points; protection toggling stores each point's new name on
 * its item. ChooseRestorePoint prunes points first, runs the dialog modally and returns the
 * current point's name on result 1.
 */
#include "project/dialogs/restore_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "project/containers/restore_points.h"
#include "project/object/vr_project.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/toolbox/help_topics.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

namespace {

constexpr const char* kHelpPage = "html/creer_un_point_de_restauration.htm";
// This role holds the point's file name, because the visible text may be its comment instead.
constexpr int kNameRole = Qt::UserRole + 1;

// Image 0: a protected point; image 2: an official version.
QIcon PointIcon(bool official) {
  // official selects slot 1, otherwise slot 0; each slot is drawn on its first request and reused
  // afterwards.
  static QIcon icons[2];
  QIcon& icon = icons[official ? 1 : 0];
  if (!icon.isNull()) return icon;
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (official) {
    p.setPen(QColor(0x80, 0x50, 0x00));
    p.setBrush(QColor(0xF0, 0xC0, 0x30));
    p.drawEllipse(QRectF(2.5, 1.5, 11, 11));
    p.setBrush(QColor(0xC0, 0x30, 0x30));
    p.drawPolygon(QPolygonF({QPointF(5, 11), QPointF(4, 15), QPointF(8, 13), QPointF(12, 15), QPointF(11, 11)}));
  } else {
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.6));
    p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
    p.setPen(QColor(0x80, 0x60, 0x10));
    p.setBrush(QColor(0xE8, 0xB8, 0x30));
    p.drawRect(QRectF(2.5, 7.5, 11, 7));
  }
  icon = QIcon(pixmap);
  return icon;
}

}  // namespace

TFRestaure::TFRestaure(QWidget* owner, const std::string& projectFolder) : QDialog(owner) {
  setObjectName("FRestaure");
  setWindowTitle(AnsiToQString(MsgRestoreManager()));
  if (TkaskF1* help = HelpTopics()) help->PushTopic(kHelpPage);
  TkaskVrProject* project = VrProject();
  // An empty folder argument falls back to the open project's folder; with neither, the path is
  // built from ".".
  projectFolder_ = projectFolder.empty() && project != nullptr ? project->ProjectFolder : projectFolder;
  // folder_ ends with the delimiter, so DeleteSelected can append a point name and ".rst"
  // directly.
  folder_ = IncludeTrailingPathDelimiter(projectFolder_.empty() ? std::string(".") : projectFolder_) + "RESTAURATION.VRN/";

  auto* layout = new QVBoxLayout(this);
  group = new QGroupBox(QString::fromUtf8(" Points de restauration "), this);
  group->setObjectName("group");
  auto* groupLayout = new QVBoxLayout(group);
  listbox1 = new QListWidget(group);
  listbox1->setObjectName("listbox1");
  // Extended selection lets delete and protect act on several points at once, while restoring uses
  // only the current line.
  listbox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listbox1->setMinimumSize(460, 300);
  groupLayout->addWidget(listbox1);
  layout->addWidget(group, 1);
  auto* buttons = new QHBoxLayout();
  efface = new QPushButton(QString::fromUtf8("Supprimer "), this);
  efface->setObjectName("efface");
  protege = new QPushButton(AnsiToQString(MsgProtect()), this);
  protege->setObjectName("protege");
  restaurer = new QPushButton(QString::fromUtf8("Restaurer"), this);
  restaurer->setObjectName("restaurer");
  annuler = new QPushButton(QString::fromUtf8("Annuler"), this);
  annuler->setObjectName("annuler");
  buttons->addWidget(efface);
  buttons->addWidget(protege);
  buttons->addStretch();
  buttons->addWidget(restaurer);
  buttons->addWidget(annuler);
  layout->addLayout(buttons);
  for (QPushButton* b : {efface, protege, restaurer, annuler}) b->setAutoDefault(false);

  connect(restaurer, &QPushButton::clicked, this, [this] { done(1); });
  connect(annuler, &QPushButton::clicked, this, [this] { done(2); });
  connect(efface, &QPushButton::clicked, this, [this] { DeleteSelected(); });
  connect(protege, &QPushButton::clicked, this, [this] { ToggleProtection(); });
  connect(listbox1, &QListWidget::itemClicked, this, [this] { LineClicked(); });
  // Both signals run LineClicked, so mouse clicks and keyboard moves alike refresh the buttons.
  connect(listbox1, &QListWidget::currentRowChanged, this, [this] { LineClicked(); });
  connect(listbox1, &QListWidget::itemDoubleClicked, this, [this] { done(1); });

  FillList();
  // Delete starts disabled and the label offers protection until LineClicked first runs.
  efface->setEnabled(false);
  protege->setText(AnsiToQString(MsgProtect()));
  CenterControlOnMouse(this);
}

TFRestaure::~TFRestaure() {
  if (TkaskF1* help = HelpTopics()) help->PopTopic();
}

void TFRestaure::FillList() {
  TStringList comments;
  names_.Clear();
  if (TkaskVrProject* project = VrProject()) project->ListRestorePoints(projectFolder_, &comments, &names_);
  listbox1->clear();
  const std::string official = MsgOfficialVersion();
  for (int i = 0; i < names_.Count(); ++i) {
    // comments may be shorter than names_, and a missing or empty comment shows the file name
    // instead.
    const std::string comment = i < comments.Count() ? comments[i] : std::string();
    auto* item = new QListWidgetItem(AnsiToQString(comment.empty() ? names_[i] : comment), listbox1);
    item->setData(kNameRole, AnsiToQString(names_[i]));
    // A protected point gets the padlock even when its comment marks an official version; the seal
    // goes only to unprotected points whose comment contains the official-version message.
    if (IsProtectedRestorePoint(names_[i]))
      item->setIcon(PointIcon(false));
    else if (comment.find(official) != std::string::npos)
      item->setIcon(PointIcon(true));
  }
}

std::string TFRestaure::CurrentPoint() const {
  const QListWidgetItem* item = listbox1->currentItem();
  // Reads the role, not the text, so the answer is a file name even when a comment is displayed;
  // it is empty when no line is current.
  return item != nullptr ? QStringToAnsi(item->data(kNameRole).toString()) : std::string();
}

void TFRestaure::LineClicked() {
  const std::string point = CurrentPoint();
  // locked is false for an empty point, so with no current line delete is off and the label offers
  // protection.
  const bool locked = !point.empty() && IsProtectedRestorePoint(point);
  efface->setEnabled(!point.empty() && !locked);
  protege->setText(AnsiToQString(locked ? MsgUnprotect() : MsgProtect()));
}

void TFRestaure::DeleteSelected() {
  const QList<QListWidgetItem*> selected = listbox1->selectedItems();
  if (selected.isEmpty()) return;
  // A caller-set AskUser answers the confirmation; without one, ShowMessageDlg does.
  std::function<TModalResult(const std::string&, TMsgDlgType, TMsgDlgButtons)> ask = AskUser;
  if (!ask) ask = ShowMessageDlg;
  // Only an explicit yes continues; any other answer leaves every file in place.
  if (ask(MsgDeleteRestorePointQuery(), mtConfirmation, mbYes | mbNo) != mrYes) return;
  for (QListWidgetItem* item : selected) {
    const std::string name = QStringToAnsi(item->data(kNameRole).toString());
    // Protected points stay, whatever is selected.
    if (!IsProtectedRestorePoint(name)) DeleteFile(folder_ + name + ".rst");
  }
  // The list is rebuilt from the folder and the buttons refreshed, because deleted lines and the
  // current line may be gone.
  FillList();
  LineClicked();
}

void TFRestaure::ToggleProtection() {
  for (QListWidgetItem* item : listbox1->selectedItems()) {
    const std::string name = QStringToAnsi(item->data(kNameRole).toString());
    // Each selected point is flipped on its own, so a mixed selection swaps each one's state; an
    // empty return leaves that item untouched.
    const std::string renamed = SetRestorePointProtected(folder_, name, !IsProtectedRestorePoint(name));
    if (renamed.empty()) continue;
    item->setData(kNameRole, AnsiToQString(renamed));
    // After a toggle, an unprotected point loses any icon, including the seal FillList may have
    // given it.
    item->setIcon(IsProtectedRestorePoint(renamed) ? PointIcon(false) : QIcon());
  }
  LineClicked();
}

void TFRestaure::keyPressEvent(QKeyEvent* event) {
  if (!CloseDialogOnEnterOrEscape(this, event)) QDialog::keyPressEvent(event);
}

bool ChooseRestorePoint(QWidget* owner, const std::string& projectFolder, std::string& point,
                        const std::function<TModalResult(const std::string&, TMsgDlgType, TMsgDlgButtons)>& ask) {
  // point is cleared first, so every false return leaves it empty.
  point.clear();
  TkaskVrProject* project = VrProject();
  const std::string folder = projectFolder.empty() && project != nullptr ? project->ProjectFolder : projectFolder;
  TIniFile32* ini = GetAppIni();
  // PruneRestorePoints gets the CONFIG "maxrestauration" value, which is 50 when the key or the
  // ini is missing, before the dialog lists the folder.
  PruneRestorePoints(folder, ini != nullptr ? ini->ReadInteger("CONFIG", "maxrestauration", 50) : 50);
  TFRestaure dialog(owner, folder);
  dialog.AskUser = ask;
  if (dialog.exec() != 1) return false;
  point = dialog.CurrentPoint();
  // A restore result with no current line still answers false.
  return !point.empty();
}
