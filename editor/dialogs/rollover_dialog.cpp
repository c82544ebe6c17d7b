/*
 * Builds the rollover button dialog: three picture slots, a link with a topic chooser, a name
 * field, a tooltip field and one "Valider" button. ChangePicture and the "Rubrique..." button go
 * through the PickPicture and PickTopic hooks, which are set in the constructor and can be
 * replaced afterwards. ChangePicture shows a preview of the picked file and remembers its folder
 * for the next pick. It also stores the name that RolloverPictureName returns in the matching
 * PictureNName field. The help topic pushed by the constructor is popped by the destructor. Enter
 * confirms with 1 and Escape closes with 2, both on key release.
 */
#include "editor/dialogs/rollover_dialog.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialogs/topic_target_dialog.h"
#include "project/object/vr_project.h"
#include "project/store/picture_list.h"
#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/text/qtext.h"
#include "services/toolbox/help_topics.h"
#include "services/toolbox/link_dialog_codes.h"
#include "services/windows/message_box.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
// The patterns are separated by ';'; the default PickPicture turns them into spaces for the Qt
// filter "Images (*.bmp *.png ...)".
const char kPictureFilter[] = "*.bmp;*.png;*.gif;*.jpg;*.jpeg;*.wmf;*.shg";

// Gives an empty string when no project is open; the first picture folder is then just
// "IMAGES.VRN".
std::string ProjectFolderOf() {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->ProjectFolder : std::string();
}

}  // namespace

TFRollOver::TFRollOver(QWidget* owner) : QDialog(owner) {
  setObjectName("FRollOver");
  setWindowTitle(U("Bouton RollOver"));
  if (TkaskF1* help = HelpTopics()) help->PushTopic("html/objets_boutons.htm#IMAGES");
  auto* layout = new QVBoxLayout(this);
  auto* pictures = new QHBoxLayout();
  // Takes the member pointers by reference, so each call fills in the given Image and Button
  // members as well as adding the slot to the row.
  auto picture = [&](const char* caption, const char* imageName, const char* buttonName, QLabel*& image,
                     QPushButton*& button) {
    auto* group = new QGroupBox(U(caption), this);
    auto* v = new QVBoxLayout(group);
    image = new QLabel(group);
    image->setObjectName(imageName);
    // The fixed size is the box that ChangePicture scales each preview into, keeping its aspect
    // ratio.
    image->setFixedSize(96, 64);
    image->setFrameShape(QFrame::Box);
    image->setAlignment(Qt::AlignCenter);
    button = new QPushButton(U("Changer..."), group);
    button->setObjectName(buttonName);
    button->setAutoDefault(false);
    v->addWidget(image);
    v->addWidget(button);
    pictures->addWidget(group);
  };
  picture("Image au repos", "Image1", "Button3", Image1, Button3);
  picture("Image survolée", "Image2", "Button2", Image2, Button2);
  picture("Image cliquée", "Image3", "Button1", Image3, Button1);
  layout->addLayout(pictures);
  auto* linkGroup = new QGroupBox(U("Lien (vous pouvez utiliser une adresse internet http ou mailto:)"), this);
  auto* linkRow = new QHBoxLayout(linkGroup);
  lien = new QLineEdit(linkGroup);
  lien->setObjectName("lien");
  Button4 = new QPushButton(U("Rubrique..."), linkGroup);
  Button4->setObjectName("Button4");
  Button4->setAutoDefault(false);
  linkRow->addWidget(lien, 1);
  linkRow->addWidget(Button4);
  layout->addWidget(linkGroup);
  auto* nameGroup = new QGroupBox(U("Nom du bouton ( doit être unique dans le projet )"), this);
  auto* nameRow = new QHBoxLayout(nameGroup);
  nom = new QLineEdit(nameGroup);
  nom->setObjectName("nom");
  nameRow->addWidget(nom);
  layout->addWidget(nameGroup);
  auto* infoGroup = new QGroupBox(U("Information (info-bulle)"), this);
  auto* infoRow = new QHBoxLayout(infoGroup);
  info = new QLineEdit(infoGroup);
  info->setObjectName("info");
  infoRow->addWidget(info);
  layout->addWidget(infoGroup);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  Button5 = new QPushButton(U("Valider"), this);
  Button5->setObjectName("Button5");
  Button5->setAutoDefault(false);
  buttons->addWidget(Button5);
  layout->addLayout(buttons);

  // Until the project's picture chooser exists, the platform's file dialog
  // opens on the same folder with the same filter.
  PickPicture = [this](const std::string& folder, const std::string& filter) {
    QString patterns = AnsiToQString(filter);
    patterns.replace(';', ' ');
    const QString chosen = QFileDialog::getOpenFileName(this, U("Choisir une image"), AnsiToQString(folder),
                                                        U("Images (") + patterns + ")");
    // A cancelled file dialog gives an empty path, which ChangePicture treats as no change.
    return chosen.isEmpty() ? std::string() : QStringToAnsi(chosen);
  };
  PickTopic = [] { return ChooseTopicTarget(); };

  connect(Button3, &QPushButton::clicked, this, [this] { ChangePicture(1); });
  connect(Button2, &QPushButton::clicked, this, [this] { ChangePicture(2); });
  connect(Button1, &QPushButton::clicked, this, [this] { ChangePicture(3); });
  // A chosen topic is stored with a leading dot, so "intro" becomes ".intro". A cancelled or
  // missing chooser gives an empty string and leaves the link as it was.
  connect(Button4, &QPushButton::clicked, this, [this] {
    const std::string target = PickTopic ? PickTopic() : std::string();
    if (!target.empty()) lien->setText(AnsiToQString("." + target));
  });
  connect(Button5, &QPushButton::clicked, this, [this] { done(1); });
  // Enter in any field confirms, on its release, as the form sees it first.
  for (QLineEdit* edit : {lien, nom, info}) edit->installEventFilter(this);
  CenterControlOnMouse(this);
}

// Pops the topic only when HelpTopics() is non-null, matching the conditional push in the
// constructor.
TFRollOver::~TFRollOver() {
  if (TkaskF1* help = HelpTopics()) help->PopTopic();
}

// Values other than 1 or 2 select picture 3. The first pick opens in the project's "IMAGES.VRN"
// folder, later picks in the last folder used, stored in lower case. When the file cannot be
// loaded, the old preview stays, but the folder and name are still updated. A name that
// RolloverPictureName marks as listed is added with AddImageName.
void TFRollOver::ChangePicture(int which) {
  const std::string projectFolder = ProjectFolderOf();
  const std::string folder = LastPictureFolder.empty() ? projectFolder + "IMAGES.VRN" : LastPictureFolder;
  const std::string file = PickPicture ? PickPicture(folder, kPictureFilter) : std::string();
  if (file.empty()) return;
  QLabel* image = which == 1 ? Image1 : which == 2 ? Image2 : Image3;
  std::string& name = which == 1 ? Picture1Name : which == 2 ? Picture2Name : Picture3Name;
  const QPixmap pixmap(AnsiToQString(file));
  if (!pixmap.isNull()) image->setPixmap(pixmap.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  LastPictureFolder = AnsiLowerCase(ExtractFilePath(file));
  bool listed = false;
  name = RolloverPictureName(file, projectFolder, WorkFolder(), listed);
  if (listed) AddImageName(name);
}

// Swallows the press of Enter and Escape so QDialog's default button and reject do not run;
// keyReleaseEvent acts on the release instead.
void TFRollOver::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void TFRollOver::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    done(1);
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  QDialog::keyReleaseEvent(event);
}

// The line edits receive key releases themselves. This filter, installed on them, ends the dialog
// first and returns true so the edit never gets the key.
bool TFRollOver::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      done(1);
      return true;
    }
    if (key == Qt::Key_Escape) {
      done(2);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
