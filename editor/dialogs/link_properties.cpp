/*
 * Edits the two kinds of link codes of the topic editor: jump links with TFormPropLien and macro
 * links with TFormPropMac, each run modally by its Edit... function, which returns the dialog's
 * result. Each dialog parses the given code into a link structure, loads the fields into its
 * widgets, and builds a new code from Link(), which is that structure overlaid with the current
 * widget values. result_ starts as the given code; validating (Valider or Enter) sets the built
 * code and closes with 1, cancelling restores the given code with 2, and Supprimer empties it with
 * 3. The jump dialog also registers the accepted link with the topic store.
 */
#include "editor/dialogs/link_properties.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/dialogs/editor_dialog_host.h"
#include "editor/dialogs/macro_editor.h"
#include "editor/dialogs/topic_choosers.h"
#include "editor/net/translation_client.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/link_list.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/text/qtext.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/winhelp_macros.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

namespace {

// Turns a UTF-8 literal into a QString, so the accented captions keep their letters.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Red is taken from the low byte, green from the next and blue from the third, and the top byte is
// dropped; for example 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor AsQColor(TColor c) {
  const unsigned v = static_cast<unsigned>(c);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

// The colour is shown through a style sheet as its #rrggbb name, so it replaces any style the
// button had.
void PaintButton(QPushButton* b, TColor c) {
  b->setStyleSheet(QString("background-color: %1;").arg(AsQColor(c).name()));
}

// Appends the CSS class names in sorted order and keeps any items the box already holds.
void FillClasses(QComboBox* box) {
  TStringList names;
  GetCssClassNames(&names);
  names.Sort();
  for (int i = 0; i < names.Count(); ++i) box->addItem(AnsiToQString(names[i]));
}

// The picture file a BMP code names: its last argument.
std::string BmpCodeFile(const std::string& caption) {
  // Example: "BMP(x, pic.bmp)" gives the arguments "x, pic.bmp", then " pic.bmp" after the last
  // comma, and "pic.bmp" once trimmed. Without ')' the rest of the caption is taken, and without a
  // comma the whole argument text is used.
  const std::size_t open = caption.find("BMP(");
  if (open == std::string::npos) return {};
  const std::size_t close = caption.find(')', open);
  std::string args = caption.substr(open + 4, close == std::string::npos ? std::string::npos : close - open - 4);
  const std::size_t comma = args.rfind(',');
  return Trim(comma == std::string::npos ? args : args.substr(comma + 1));
}

// The name is tried as given first, then under the project's IMAGES.VRN folder. The result is
// empty when neither exists, and the preview is then cleared.
std::string PictureFilePath(const std::string& name) {
  if (name.empty()) return {};
  if (FileExists(name)) return name;
  if (TkaskVrProject* project = VrProject()) {
    const std::string inProject = project->ProjectFolder + "IMAGES.VRN/" + name;
    if (FileExists(inProject)) return inProject;
  }
  return {};
}

// The title whose name is `name` in the title=name list; the name itself when none.
std::string TitleOfName(const std::string& name) {
  // Each line is "title=name", and the whole text after the first '=' must equal `name`; the first
  // matching line wins.
  const TStringList& map = TopicStore().TitleMap;
  for (int i = 0; i < map.Count(); ++i) {
    const std::string& line = map[i];
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos && line.compare(eq + 1, std::string::npos, name) == 0) return line.substr(0, eq);
  }
  return name;
}

}  // namespace

// ---------------------------------------------------------------- JMP

TFormPropLien::TFormPropLien(QWidget* owner, const std::string& code)
    : QDialog(owner), link_(ParseJmpLink(code)), given_(code), result_(code) {
  // given_ and result_ both start as the code, so a dialog closed by neither Valider, Supprimer
  // nor Annuler answers the code unchanged.
  setObjectName("FormPropLien");
  setWindowTitle(U("Propriétés du lien"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  auto* captionRow = new QHBoxLayout();
  intitule = new QLineEdit(this);
  intitule->setObjectName("intitule");
  intitule->setMaxLength(100);
  captionRow->addWidget(intitule, 1);
  Fonte = new QPushButton(U("Fonte..."), this);
  Fonte->setObjectName("Fonte");
  Fonte->setAutoDefault(false);
  captionRow->addWidget(Fonte);
  form->addRow(U("Intitulé :"), captionRow);
  auto* targetRow = new QHBoxLayout();
  cible = new QLineEdit(this);
  cible->setObjectName("cible");
  targetRow->addWidget(cible, 1);
  Parcourir = new QPushButton(U("Parcourir..."), this);
  Parcourir->setObjectName("Parcourir");
  Parcourir->setAutoDefault(false);
  targetRow->addWidget(Parcourir);
  form->addRow(U("Rubrique cible :"), targetRow);
  layout->addLayout(form);
  auto* pictureRow = new QHBoxLayout();
  Apercu = new QLabel(this);
  Apercu->setObjectName("Apercu");
  Apercu->setFixedSize(96, 64);
  Apercu->setFrameShape(QFrame::Box);
  Picture = new QToolButton(this);
  Picture->setObjectName("Picture");
  Picture->setText("...");
  pictureRow->addWidget(Apercu);
  pictureRow->addWidget(Picture);
  pictureRow->addStretch();
  layout->addLayout(pictureRow);
  CheckEtat = new QCheckBox(U("Désactiver l'apparence standard des liens Winhelp"), this);
  CheckEtat->setObjectName("CheckEtat");
  layout->addWidget(CheckEtat);

  Pages = new QTabWidget(this);
  Pages->setObjectName("Pages");
  auto* html = new QWidget(Pages);
  auto* htmlLayout = new QVBoxLayout(html);
  standard = new QCheckBox(U("Couleur du lien fixée par défaut"), html);
  standard->setObjectName("standard");
  htmlLayout->addWidget(standard);
  css = new QComboBox(html);
  css->setObjectName("css");
  css->setEditable(true);
  FillClasses(css);
  htmlLayout->addWidget(css);
  auto* colourRow = new QHBoxLayout();
  // Index i links each button to link_.Colours[i]: text, hovered text, background and hovered
  // background, in the order of the captions.
  const char* names[4] = {"couleur1", "couleur2", "back1", "Back2"};
  const char* captions[4] = {"Texte", "Texte survolé", "Fond", "Fond survolé"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(U(captions[i]), html);
    b->setObjectName(names[i]);
    b->setAutoDefault(false);
    colourRow->addWidget(b);
    Colours[static_cast<std::size_t>(i)] = b;
    // The colour goes straight into link_, which Link() copies, so a colour chosen here reaches
    // the built code. A cancelled colour dialog changes nothing.
    connect(b, &QPushButton::clicked, this, [this, i] {
      TColor c = link_.Colours[static_cast<std::size_t>(i)];
      if (!ChooseColor(c)) return;
      link_.Colours[static_cast<std::size_t>(i)] = c;
      PaintButton(Colours[static_cast<std::size_t>(i)], c);
    });
  }
  htmlLayout->addLayout(colourRow);
  Pages->addTab(html, U("Html - CHM"));
  layout->addWidget(Pages);

  auto* buttons = new QHBoxLayout();
  Supprimer = new QPushButton(U("Supprimer"), this);
  Supprimer->setObjectName("Supprimer");
  Supprimer->setToolTip(U("Supprimer la définition du lien\nLe texte initial est restauré"));
  Supprimer->setAutoDefault(false);
  Copier = new QPushButton(U("Copier"), this);
  Copier->setObjectName("Copier");
  Copier->setAutoDefault(false);
  Valider = new QPushButton(U("Valider"), this);
  Valider->setObjectName("Valider");
  Valider->setDefault(true);
  Annuler = new QPushButton(U("Annuler"), this);
  Annuler->setObjectName("Annuler");
  Annuler->setAutoDefault(false);
  buttons->addWidget(Supprimer);
  buttons->addWidget(Copier);
  buttons->addStretch();
  buttons->addWidget(Valider);
  buttons->addWidget(Annuler);
  layout->addLayout(buttons);

  // The fields from the code.
  intitule->setText(AnsiToQString(link_.Caption));
  cible->setText(AnsiToQString(link_.Target));
  CheckEtat->setChecked(link_.Plain);
  css->setEditText(AnsiToQString(link_.Css));
  standard->setChecked(link_.Standard);
  // Colour buttons are disabled while the link uses the standard colour.
  for (int i = 0; i < 4; ++i) {
    Colours[static_cast<std::size_t>(i)]->setEnabled(!link_.Standard);
    PaintButton(Colours[static_cast<std::size_t>(i)], link_.Colours[static_cast<std::size_t>(i)]);
  }
  ShowCaption();

  // These handlers are connected only after the fields are loaded, so loading fires none of them;
  // the enabled state was set by the loop above.
  connect(standard, &QCheckBox::toggled, this, [this](bool on) {
    for (QPushButton* b : Colours) b->setEnabled(!on);
  });
  // Any non-empty class checks "standard", which disables the colour buttons; clearing the class
  // unchecks it.
  connect(css, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { standard->setChecked(!text.isEmpty()); });
  connect(Parcourir, &QPushButton::clicked, this, [this] {
    // An empty title means the chooser was cancelled. Otherwise the title's name is found in the
    // title=name map.
    const std::string title = ChooseTopic(this, TopicStore().IndexRubrique);
    if (title.empty()) return;
    const int at = TopicStore().TitleMap.IndexOfName(title);
    const std::string name = at >= 0 ? TopicStore().TitleMap.ValueFromIndex(at) : std::string();
    // A title without a name of its own is its own name, as the macro editor takes it.
    cible->setText(AnsiToQString(name.empty() ? title : name));
  });
  connect(Fonte, &QPushButton::clicked, this, [this] {
    const std::string caption = QStringToAnsi(intitule->text());
    std::string runs;
    // The font editor gets the runs inside the caption's "<<FNT(...)>>" code. A caption without
    // one is passed as "-,-,-,-:" followed by the caption.
    const std::size_t fnt = caption.find("<<FNT(");
    if (fnt == std::string::npos) {
      runs = "-,-,-,-:" + caption;
    } else {
      // The runs end at the last ")>>". When that is missing or stands before the FNT code, the
      // rest of the caption is taken; for example "<<FNT(abc)>>" gives "abc".
      const std::size_t end = caption.rfind(")>>");
      runs = caption.substr(fnt + 6, end == std::string::npos || end < fnt ? std::string::npos : end - fnt - 6);
    }
    const std::string built = EditorDialogHost().BuildFontRuns(runs);
    // An empty answer keeps the caption as it was.
    if (!built.empty()) intitule->setText(AnsiToQString(built));
  });
  connect(Picture, &QToolButton::clicked, this, [this] {
    // The caption is rebuilt by the host's object tag editor; the preview is refreshed only when
    // an answer came back.
    const std::string built = EditorDialogHost().EditObjectTag(109, QStringToAnsi(intitule->text()));
    if (built.empty()) return;
    intitule->setText(AnsiToQString(built));
    ShowCaption();
  });
  connect(Copier, &QPushButton::clicked, this, [this] {
    // The code built from the current fields goes to the clipboard; the dialog stays open and
    // result_ is unchanged.
    QApplication::clipboard()->setText(AnsiToQString(BuildJmpLink(Link(), true)));
  });
  connect(Supprimer, &QPushButton::clicked, this, [this] {
    // An empty result with code 3 tells the caller the link definition is to be removed.
    result_.clear();
    done(3);
  });
  connect(Valider, &QPushButton::clicked, this, [this] { Accept(); });
  connect(Annuler, &QPushButton::clicked, this, [this] {
    result_ = given_;
    done(2);
  });
  CenterControlOnMouse(this);
}

// A caption holding "BMP(" is a picture: the font button is hidden and the preview and picture
// button are shown. A picture larger than 96x64 in either direction is scaled to exactly that
// size, ignoring its aspect; a smaller one is shown at its own size, and a missing file clears the
// preview.
void TFormPropLien::ShowCaption() {
  const std::string caption = QStringToAnsi(intitule->text());
  const bool picture = caption.find("BMP(") != std::string::npos;
  Fonte->setVisible(!picture);
  Apercu->setVisible(picture);
  Picture->setVisible(picture);
  if (!picture) return;
  const QPixmap pixmap(AnsiToQString(PictureFilePath(BmpCodeFile(caption))));
  if (pixmap.isNull()) {
    Apercu->clear();
  } else if (pixmap.width() > Apercu->width() || pixmap.height() > Apercu->height()) {
    Apercu->setPixmap(pixmap.scaled(Apercu->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  } else {
    Apercu->setPixmap(pixmap);
  }
}

TJmpLink TFormPropLien::Link() const {
  // Starting from link_ keeps the parsed fields that have no widget, and the colours picked in the
  // dialog.
  TJmpLink link = link_;
  link.Caption = QStringToAnsi(intitule->text());
  link.Target = QStringToAnsi(cible->text());
  link.Plain = CheckEtat->isChecked();
  link.Css = QStringToAnsi(css->currentText());
  link.Standard = standard->isChecked();
  return link;
}

// Valider and Enter both end here. The target's title is looked up in the topic index, and the
// link is registered from the current topic to that index, with "%" marking a plain link.
void TFormPropLien::Accept() {
  const TJmpLink link = Link();
  result_ = BuildJmpLink(link);
  TTopicStore& store = TopicStore();
  const int target = store.IndexRubrique.GetTextItem(TitleOfName(link.Target));
  RegisterTopicLink(JmpLinkCaption(link), link.Plain ? "%" : "", GetCurrentTopicIndex(), target);
  done(1);
}

// Escape acts as Annuler. Enter accepts even when the focus is in a line edit or the class box.
// Other keys go to QDialog.
void TFormPropLien::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    result_ = given_;
    done(2);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The dialog lives on the stack, so result_ is read after exec returns and before the dialog is
// destroyed.
std::string EditLinkProperties(QWidget* owner, const std::string& code) {
  TFormPropLien dialog(owner, code);
  dialog.exec();
  return dialog.Result();
}

// ---------------------------------------------------------------- MCR

TFormPropMac::TFormPropMac(QWidget* owner, const std::string& code)
    : QDialog(owner), link_(ParseMcrLink(code)), given_(code), result_(code) {
  setObjectName("FormPropMac");
  // Without a frame, the caption label and the X button act as the title bar, and the mouse
  // handlers below move the dialog.
  setWindowFlag(Qt::FramelessWindowHint);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  thecaption = new QLabel(U(" Lien macro-commande"), this);
  thecaption->setObjectName("thecaption");
  thecaption->setStyleSheet("font-weight: bold; background: #2a4d7f; color: white; padding: 3px;");
  fermer = new QToolButton(this);
  fermer->setObjectName("X");
  fermer->setText("X");
  bar->addWidget(thecaption, 1);
  bar->addWidget(fermer);
  layout->addLayout(bar);

  auto* form = new QFormLayout();
  auto* captionRow = new QHBoxLayout();
  intitule = new QLineEdit(this);
  intitule->setObjectName("intitule");
  captionRow->addWidget(intitule, 1);
  eTrad = new QToolButton(this);
  eTrad->setObjectName("eTrad");
  eTrad->setText(U("Trad."));
  eTrad->setToolTip(U("Traduire l'intitulé avec Google"));
  // The translate button stays hidden unless the project's current language differs from its first
  // language (see below).
  eTrad->setVisible(false);
  captionRow->addWidget(eTrad);
  btIntitule = new QToolButton(this);
  btIntitule->setObjectName("btIntitule");
  btIntitule->setText("...");
  captionRow->addWidget(btIntitule);
  form->addRow(U("Intitulé"), captionRow);
  auto* macroRow = new QHBoxLayout();
  cible = new QLineEdit(this);
  cible->setObjectName("cible");
  macroRow->addWidget(cible, 1);
  btCible = new QToolButton(this);
  btCible->setObjectName("btCible");
  btCible->setText("...");
  macroRow->addWidget(btCible);
  form->addRow(U("Macro"), macroRow);
  reftitre = new QLabel(this);
  reftitre->setObjectName("reftitre");
  reftitre->setToolTip(U("Lien vers la rubrique"));
  reftitre->setTextFormat(Qt::PlainText);
  reftitre->setStyleSheet("color: #1a4f9c; text-decoration: underline;");
  reftitre->setCursor(Qt::PointingHandCursor);
  form->addRow(QString(), reftitre);
  css = new QComboBox(this);
  css->setObjectName("css");
  css->setEditable(true);
  FillClasses(css);
  form->addRow(U("Style css"), css);
  layout->addLayout(form);
  auto* html = new QGroupBox(U("Html"), this);
  auto* htmlLayout = new QFormLayout(html);
  newwin = new QCheckBox(U("Ouvrir dans une nouvelle fenêtre"), html);
  newwin->setObjectName("newwin");
  titre = new QLineEdit(html);
  titre->setObjectName("titre");
  htmlLayout->addRow(newwin);
  htmlLayout->addRow(U("Titre fenêtre : "), titre);
  layout->addWidget(html);
  // The plain look of WinHelp: not shown, it passes from the code to the result.
  CheckEtat = new QCheckBox(U("Désactiver l'apparence standard des macros HLP"), this);
  CheckEtat->setObjectName("CheckEtat");
  CheckEtat->setVisible(false);

  auto* buttons = new QHBoxLayout();
  Supprimer = new QPushButton(U("Supprimer"), this);
  Supprimer->setObjectName("Supprimer");
  Supprimer->setToolTip(U("Supprimer la définition de la macro"));
  Supprimer->setAutoDefault(false);
  Editeur = new QPushButton(U("Editeur..."), this);
  Editeur->setObjectName("Editeur");
  Editeur->setAutoDefault(false);
  Copier = new QPushButton(U("Copier"), this);
  Copier->setObjectName("Copier");
  Copier->setAutoDefault(false);
  Valider = new QPushButton(U("Valider"), this);
  Valider->setObjectName("Valider");
  Valider->setDefault(true);
  buttons->addWidget(Supprimer);
  buttons->addWidget(Editeur);
  buttons->addWidget(Copier);
  buttons->addStretch();
  buttons->addWidget(Valider);
  layout->addLayout(buttons);

  intitule->setText(AnsiToQString(link_.Caption));
  cible->setText(AnsiToQString(link_.Macros));
  titre->setText(AnsiToQString(link_.Window));
  css->setEditText(AnsiToQString(link_.Css));
  // The new-window box is checked exactly when the code names a window.
  newwin->setChecked(!link_.Window.empty());
  CheckEtat->setChecked(link_.Plain);
  // Called directly because the textChanged handler is connected later.
  ShowReferredTitle();

  if (TkaskVrProject* project = VrProject()) {
    const std::string current = project->GetCurrentLanguage();
    const std::string first = project->GetFirstLanguage();
    // Both languages must be known and differ. The caption's minimum width shrinks by 32 pixels,
    // but not below 0, to make room for the button.
    if (!current.empty() && !first.empty() && current != first) {
      eTrad->setVisible(true);
      intitule->setMinimumWidth(std::max(0, intitule->minimumWidth() - 32));
    }
  }
  connect(eTrad, &QToolButton::clicked, this, [this] {
    TkaskVrProject* project = VrProject();
    if (project == nullptr) return;
    // Translates from the first language to the current one, using the first two characters of
    // each as the language code; an empty answer keeps the caption.
    const std::string answer = TranslateText(project->GetFirstLanguage().substr(0, 2),
                                             project->GetCurrentLanguage().substr(0, 2),
                                             QStringToAnsi(intitule->text()), "text");
    if (!answer.empty()) intitule->setText(AnsiToQString(answer));
  });
  connect(btIntitule, &QToolButton::clicked, this, [this] {
    // A picture caption goes to the object tag editor. Otherwise a font is chosen and turned into
    // a class name for the css box, and the caption stays as it is.
    const std::string caption = QStringToAnsi(intitule->text());
    if (caption.find("BMP(") != std::string::npos) {
      const std::string built = EditorDialogHost().EditObjectTag(109, caption);
      if (!built.empty()) intitule->setText(AnsiToQString(built));
      return;
    }
    const std::string cls = ChooseFontAsCss();
    if (!cls.empty()) css->setEditText(AnsiToQString(cls));
  });
  // Shared by both macro buttons. An empty answer from the macro editor keeps the macros.
  auto editMacros = [this] {
    const std::string edited = EditMacro(this, QStringToAnsi(cible->text()));
    if (!edited.empty()) cible->setText(AnsiToQString(edited));
  };
  connect(btCible, &QToolButton::clicked, this, editMacros);
  connect(Editeur, &QPushButton::clicked, this, editMacros);
  // textChanged fires both for typing and for setText, so the referred title follows every change
  // of the macros.
  connect(cible, &QLineEdit::textChanged, this, [this] { ShowReferredTitle(); });
  connect(Copier, &QPushButton::clicked, this, [this] {
    // Copies the code for the current fields and the new-window state; the dialog stays open.
    QApplication::clipboard()->setText(AnsiToQString(McrCopyCode(Link(), newwin->isChecked())));
  });
  connect(Supprimer, &QPushButton::clicked, this, [this] {
    result_.clear();
    done(3);
  });
  connect(Valider, &QPushButton::clicked, this, [this] {
    result_ = BuildMcrLink(Link(), newwin->isChecked());
    done(1);
  });
  // X acts as cancel: the given code is answered with 2.
  connect(fermer, &QToolButton::clicked, this, [this] {
    result_ = given_;
    done(2);
  });
  CenterControlOnMouse(this);
}

TMcrLink TFormPropMac::Link() const {
  TMcrLink link = link_;
  link.Caption = QStringToAnsi(intitule->text());
  link.Macros = QStringToAnsi(cible->text());
  link.Window = QStringToAnsi(titre->text());
  link.Css = QStringToAnsi(css->currentText());
  link.Plain = CheckEtat->isChecked();
  return link;
}

// Only macros beginning with '@' refer to a topic, found by GetMacroTopicId. The label is hidden
// when there is none, and mousePressEvent relies on referred_ being empty then.
void TFormPropMac::ShowReferredTitle() {
  const std::string macros = QStringToAnsi(cible->text());
  referred_.clear();
  if (!macros.empty() && macros[0] == '@') {
    referred_ = GetMacroTopicId(macros);
  }
  reftitre->setText(AnsiToQString(referred_));
  reftitre->setVisible(!referred_.empty());
}

// Enter builds the result as Valider does; Escape acts as the X button.
void TFormPropMac::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    result_ = given_;
    done(2);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    result_ = BuildMcrLink(Link(), newwin->isChecked());
    done(1);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormPropMac::mousePressEvent(QMouseEvent* event) {
  // Both the label's geometry and the click position are relative to the dialog, so a click on the
  // shown reference is detected directly.
  if (!referred_.empty() && reftitre->geometry().contains(event->position().toPoint())) {
    // The link is left as it was given; the tree shows the topic it leads to.
    const std::string title = referred_;
    result_ = given_;
    done(2);
    if (TkaskVrProject* project = VrProject()) project->SelectTopic(title);
    return;
  }
  // Otherwise the pointer's offset from the frame's top-left corner is kept for dragging.
  from_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QDialog::mousePressEvent(event);
}

void TFormPropMac::mouseMoveEvent(QMouseEvent* event) {
  // The offset is kept while the left button is held. For example, pressed 10,5 from the corner
  // with the pointer now at 300,200, the dialog moves to 290,195.
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - from_);
  QDialog::mouseMoveEvent(event);
}

// Runs modally and answers the built code, the given code, or empty after Supprimer.
std::string EditMacroLinkProperties(QWidget* owner, const std::string& code) {
  TFormPropMac dialog(owner, code);
  dialog.exec();
  return dialog.Result();
}
