/*
 * Builds the three-page division form, loads it from a TDivValues and reads it back as a
 * TDivValues once the author accepts. EditDivObject drives the whole path: it parses the parameter
 * text, returns empty when that fails, runs the form, and turns the accepted values into code with
 * BuildDivCode. The two colours live in background_ and border_ rather than in widgets, and only
 * SetFondColour and SetBordureColour change them, so each button's paint follows its stored
 * colour. The colour chooser, picture picker and style editor are reached through the replaceable
 * function members that the constructor fills. Result 1 means accepted and 2 cancelled, and Accept
 * is the only path to 1, so validation always runs before it.
 */
#include "objects/dialogs/division_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/vcl/classes.h"
#include "project/store/picture_list.h"
#include "services/files/paths.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/help_topics.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/message_box.h"
#include "services/windows/window_routines.h"

namespace {

// The button shows the colour as its background, and the text colour comes from the channel sum: a
// sum above 380 counts as light. For example, (200,200,0) sums to 400 and gets black text, while
// (100,100,100) sums to 300 and gets white.
void PaintColourButton(QPushButton* button, TColor c) {
  button->setStyleSheet(QStringLiteral("QPushButton { background: rgb(%1,%2,%3); color: %4; }")
                            .arg(GetRValue(c))
                            .arg(GetGValue(c))
                            .arg(GetBValue(c))
                            .arg(GetRValue(c) + GetGValue(c) + GetBValue(c) > 380 ? "black" : "white"));
}

// A named spin box limited to [min, max]. QSpinBox clamps any value set outside the range, so Load
// with a width of 12000 shows 9999 in Largeur.
QSpinBox* Spin(QWidget* parent, const char* name, int min, int max) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(min, max);
  return spin;
}

}  // namespace

TDlgBKG::TDlgBKG(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgBKG");
  setWindowTitle(QStringLiteral("Division"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8("Cet élément est l'équivalent de DIV en html"), this));
  Pages = new QTabWidget(this);
  Pages->setObjectName("Pages");
  layout->addWidget(Pages);

  auto* box = new QWidget(Pages);
  auto* boxLayout = new QFormLayout(box);
  boxLayout->addRow(new QLabel(QStringLiteral("Utilisez en priorité une classe css"), box));
  Largeur = Spin(box, "Largeur", 0, 9999);
  Hauteur = Spin(box, "Hauteur", 0, 9999);
  boxLayout->addRow(QStringLiteral("Largeur"), Largeur);
  boxLayout->addRow(QStringLiteral("Hauteur "), Hauteur);
  Fond = new QPushButton(QStringLiteral("Fond"), box);
  Fond->setObjectName("Fond");
  boxLayout->addRow(QStringLiteral("Fond"), Fond);
  auto* pictureRow = new QHBoxLayout();
  Image = new QLineEdit(box);
  Image->setObjectName("Image");
  ChoixImage = new QPushButton(QStringLiteral("..."), box);
  ChoixImage->setObjectName("ChoixImage");
  Mosaique = new QCheckBox(QString::fromUtf8("Mosaïque"), box);
  Mosaique->setObjectName("Mosaique");
  pictureRow->addWidget(Image, 1);
  pictureRow->addWidget(ChoixImage);
  pictureRow->addWidget(Mosaique);
  boxLayout->addRow(QStringLiteral("Image"), pictureRow);
  auto* borderRow = new QHBoxLayout();
  CouleurBordure = new QPushButton(QStringLiteral("Couleur"), box);
  CouleurBordure->setObjectName("CouleurBordure");
  Bordure = Spin(box, "Bordure", 0, 99);
  Bordure3D = new QCheckBox(QStringLiteral("Bordure 3D"), box);
  Bordure3D->setObjectName("Bordure3D");
  borderRow->addWidget(CouleurBordure);
  borderRow->addWidget(Bordure);
  borderRow->addWidget(Bordure3D);
  boxLayout->addRow(QStringLiteral("Bordure"), borderRow);
  Pages->addTab(box, QString::fromUtf8("Défaut"));

  auto* style = new QWidget(Pages);
  auto* styleLayout = new QFormLayout(style);
  Classe = new QComboBox(style);
  Classe->setObjectName("Classe");
  Classe->setEditable(true);
  EditerCss = new QPushButton(QStringLiteral("Editer les style CSS..."), style);
  EditerCss->setObjectName("EditerCss");
  styleLayout->addRow(QStringLiteral("Classe"), Classe);
  styleLayout->addRow(EditerCss);
  Pages->addTab(style, QStringLiteral("Style"));

  auto* html = new QWidget(Pages);
  auto* htmlLayout = new QVBoxLayout(html);
  auto* expand = new QGroupBox(QStringLiteral("Option pour boite expansible "), html);
  auto* expandLayout = new QFormLayout(expand);
  TexteEntete = new QLineEdit(expand);
  TexteEntete->setObjectName("TexteEntete");
  ClasseEntete = new QComboBox(expand);
  ClasseEntete->setObjectName("ClasseEntete");
  ClasseEntete->setEditable(true);
  Ouvert = new QCheckBox(QString::fromUtf8("Ouvert par défaut"), expand);
  Ouvert->setObjectName("Ouvert");
  Signe = new QCheckBox(QString::fromUtf8("+ - en tête"), expand);
  Signe->setObjectName("Signe");
  expandLayout->addRow(QString::fromUtf8("Texte de l'en-tête"), TexteEntete);
  expandLayout->addRow(QString::fromUtf8("Classe de l'en-tête"), ClasseEntete);
  expandLayout->addRow(Ouvert);
  expandLayout->addRow(Signe);
  htmlLayout->addWidget(expand);
  htmlLayout->addStretch();
  Pages->addTab(html, QStringLiteral("Html - Chm"));

  auto* buttons = new QHBoxLayout();
  Aide = new QPushButton(QStringLiteral("Aide"), this);
  Aide->setObjectName("Aide");
  Ok = new QPushButton(QStringLiteral("Ok"), this);
  Ok->setObjectName("Ok");
  Ok->setDefault(true);
  Annuler = new QPushButton(QStringLiteral("Annuler"), this);
  Annuler->setObjectName("Annuler");
  buttons->addWidget(Aide);
  buttons->addStretch();
  buttons->addWidget(Ok);
  buttons->addWidget(Annuler);
  layout->addLayout(buttons);

  // These are the default hooks. They are public members, so a caller may replace them after
  // construction, and each click handler checks that its hook is set before calling it.
  chooseColour = [](TColor& color) { return ChooseColor(color); };
  pickPicture = [this] {
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), QString(), QString::fromUtf8("Bitmap (*.bmp);;Métafile (*.wmf *.emf);;gif (*.gif);;jpeg (*.jpg *.jpeg)"));
    return QStringToAnsi(file);
  };
  // After this returns, the EditerCss handler refills the class lists, so classes added in the
  // project options become choices.
  editStyles = [] { MainWindowCommands().ShowProjectOptions(3); };
  connect(Ok, &QPushButton::clicked, this, [this] { Accept(); });
  // Cancel ends with 2, the same result as Escape; EditDivObject treats anything but 1 as
  // cancelled.
  connect(Annuler, &QPushButton::clicked, this, [this] { done(2); });
  connect(Aide, &QPushButton::clicked, this, [] { ShowCurrentHelp(); });
  // The chooser edits a copy, so a cancelled chooser leaves background_ unchanged. Only a true
  // result commits the colour, through SetFondColour, which also masks and repaints it.
  connect(Fond, &QPushButton::clicked, this, [this] {
    TColor color = background_;
    if (chooseColour && chooseColour(color)) SetFondColour(color);
  });
  connect(CouleurBordure, &QPushButton::clicked, this, [this] {
    TColor color = border_;
    if (chooseColour && chooseColour(color)) SetBordureColour(color);
  });
  // An empty path means the picker was cancelled. The picture must also be taken into the project
  // before the box changes; if either step fails, the old picture name stays.
  connect(ChoixImage, &QPushButton::clicked, this, [this] {
    std::string chosen = pickPicture ? pickPicture() : std::string();
    if (chosen.empty()) return;
    // The code keeps the name alone: the picture must be where names are found.
    if (!TakePictureIntoProject(chosen)) return;
    Image->setText(AnsiToQString(chosen));
  });
  connect(EditerCss, &QPushButton::clicked, this, [this] {
    if (editStyles) editStyles();
    FillClasses();
  });

  // FillClasses runs before Load so the lists hold the class names when Load sets their texts.
  // Loading the default TDivValues paints both colour buttons even when the caller never calls
  // Load.
  FillClasses();
  Load(TDivValues{});
  TranslateForm(this);
  resize(420, 320);
  CenterControlOnMouse(this);
}

// For each of the two combo boxes, this saves the current text, clears the box, adds the names in
// the order GetCssClassNames gives them (this list is not sorted), then puts the text back.
// Without the save and restore, clear() would wipe a class the author typed that is not in the
// list.
void TDlgBKG::FillClasses() {
  TStringList names;
  GetCssClassNames(&names);
  for (QComboBox* list : {Classe, ClasseEntete}) {
    const QString text = list->currentText();
    list->clear();
    for (int i = 0; i < names.Count(); ++i) list->addItem(AnsiToQString(names[i]));
    list->setEditText(text);
  }
}

void TDlgBKG::SetFondColour(TColor color) {
  // Keeps only the low 24 bits, so a stored colour is a plain RGB value: 0x1FF0000 becomes
  // 0xFF0000. The same mask applies to the border colour below.
  background_ = color & 0xFFFFFF;
  PaintColourButton(Fond, background_);
}

void TDlgBKG::SetBordureColour(TColor color) {
  border_ = color & 0xFFFFFF;
  PaintColourButton(CouleurBordure, border_);
}

// The picture name is turned into a full path by ResolveImagePath only when it is not empty; an
// empty name stays empty. The form always opens on the first page, whatever page was shown before.
void TDlgBKG::Load(const TDivValues& v) {
  Largeur->setValue(v.Width);
  Hauteur->setValue(v.Height);
  SetFondColour(v.Background);
  Image->setText(AnsiToQString(v.Picture.empty() ? std::string() : ResolveImagePath(v.Picture)));
  Mosaique->setChecked(v.Mosaic);
  SetBordureColour(v.BorderColour);
  Bordure->setValue(v.Border);
  Bordure3D->setChecked(v.Border3D);
  Classe->setEditText(AnsiToQString(v.Class));
  TexteEntete->setText(AnsiToQString(v.HeaderText));
  ClasseEntete->setEditText(AnsiToQString(v.HeaderClass));
  Ouvert->setChecked(v.OpenAtStart);
  Signe->setChecked(v.ShowSign);
  Pages->setCurrentIndex(0);
}

// Class names are trimmed and so is the picture path, but the header text is kept as typed. The
// colours come from the members, not from the buttons.
TDivValues TDlgBKG::Values() const {
  TDivValues v;
  v.Width = Largeur->value();
  v.Height = Hauteur->value();
  v.Background = static_cast<int>(background_);
  v.Picture = QStringToAnsi(Image->text().trimmed());
  v.Mosaic = Mosaique->isChecked();
  v.BorderColour = static_cast<int>(border_);
  v.Border = Bordure->value();
  v.Border3D = Bordure3D->isChecked();
  v.Class = QStringToAnsi(Classe->currentText().trimmed());
  v.HeaderText = QStringToAnsi(TexteEntete->text());
  v.HeaderClass = QStringToAnsi(ClasseEntete->currentText().trimmed());
  v.OpenAtStart = Ouvert->isChecked();
  v.ShowSign = Signe->isChecked();
  return v;
}

// A non-empty problem text is shown as a warning and the form stays open with its values. Only an
// empty text closes the form with 1.
void TDlgBKG::Accept() {
  const std::string problem = DivValuesProblem(Values());
  if (!problem.empty()) {
    ShowMessageDlg(problem, mtWarning, mbOK);
    return;
  }
  done(1);
}

// Return and Enter go through Accept, so the keyboard cannot skip validation. Escape closes with
// 2, like Annuler, and every other key goes to QDialog.
void TDlgBKG::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Accept();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  QDialog::keyPressEvent(event);
}

// The result is empty both when the parameter text does not parse and when the form is cancelled,
// so a caller cannot tell the two apart from the return value alone.
std::string EditDivObject(QWidget* owner, const std::string& params) {
  TDivValues values;
  if (!DivValuesFromParams(params, values)) return {};
  TDlgBKG form(owner);
  form.Load(values);
  if (form.exec() != 1) return {};
  return BuildDivCode(form.Values());
}
