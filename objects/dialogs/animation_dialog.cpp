/*
 * Builds the form of an animation object and runs it. Load fills the widgets from a
 * TAnimationValues, Values reads them back, and LoadPreview hands the named bitmap and the phase
 * count to TAnimationPreview. A QTimer calls the preview's Step to advance one frame, and
 * paintEvent draws only that frame's slice of the strip. The form ends with 1 only from Inserer
 * once AnimationValuesProblem finds nothing, and with 2 from Quitter or Esc. EditAnimationObject
 * loads the parameters, runs the form and turns the values into code with BuildAnimationCode.
 */
#include "objects/dialogs/animation_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/dialogs/macro_editor.h"
#include "objects/dialogs/image_link.h"
#include "platform/vcl/sysutils.h"
#include "project/store/picture_list.h"
#include "services/dialogs/picture_pickers.h"
#include "services/files/paths.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"
#include "services/windows/message_box.h"

// ---------------------------------------------------------------- preview
TAnimationPreview::TAnimationPreview(QWidget* parent) : QWidget(parent) {
  setObjectName("Apercu");
  setMinimumSize(200, 200);
  // paintEvent fills its whole rectangle itself before drawing, so Qt need not clear the
  // background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAnimationPreview::SetStrip(const QImage& strip) {
  strip_ = strip;
  // A new strip starts at its first frame and is shown at once, even after Clear.
  frame_ = 0;
  cleared_ = false;
  update();
}

void TAnimationPreview::SetPhases(int phases) {
  // A count below one is taken as one, and a frame past the new count goes back to 0.
  phases_ = std::max(phases, 1);
  if (frame_ >= phases_) frame_ = 0;
  // The picture stays hidden until the next Step or SetStrip, so with the 50 ms timer a phase
  // change blanks the preview for one tick.
  Clear();
}

void TAnimationPreview::Clear() {
  cleared_ = true;
  update();
}

void TAnimationPreview::Step() {
  // Without a strip there is nothing to step, and the preview stays cleared.
  if (strip_.isNull()) return;
  frame_ = NextAnimationFrame(frame_, phases_);
  cleared_ = false;
  // Only the frame's place changes.
  update();
}

void TAnimationPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  // Cleared or without a strip, only the window colour shows.
  if (cleared_ || strip_.isNull()) return;
  const int w = AnimationFrameWidth(strip_.width(), phases_);
  const int h = strip_.height();
  // A 200-pixel-wide box and a 50-pixel frame give x = (200 − 50) / 2 = 75; a 300-pixel frame
  // gives x = 0, and the part past the right edge is cut off.
  const int x = w > width() ? 0 : (width() - w) / 2;
  const int y = h > height() ? 0 : (height() - h) / 2;
  // The source is the frame_-th slice of width w: frame 2 of 50-pixel frames comes from x 100 to
  // 149 of the strip.
  painter.drawImage(QPoint(x, y), strip_, QRect(frame_ * w, 0, w, h));
}

// ---------------------------------------------------------------- form
TDlgAnimation::TDlgAnimation(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgAnimation");
  setWindowTitle(QStringLiteral("Animation"));
  auto* main = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  main->addLayout(left);

  left->addWidget(new QLabel(QStringLiteral("Fichier contenant les animations "), this));
  auto* fileRow = new QHBoxLayout();
  Fichier = new QComboBox(this);
  Fichier->setObjectName("Fichier");
  Fichier->setEditable(true);
  Fichier->setMinimumWidth(200);
  Selectionner = new QPushButton(QStringLiteral("..."), this);
  Selectionner->setObjectName("Selectionner");
  Selectionner->setToolTip(QString::fromUtf8("Sélectionner un bitmap"));
  fileRow->addWidget(Fichier, 1);
  fileRow->addWidget(Selectionner);
  left->addLayout(fileRow);

  auto* form = new QFormLayout();
  Phases = new QSpinBox(this);
  Phases->setObjectName("Phases");
  Phases->setRange(1, 999);
  Frequence = new QSpinBox(this);
  Frequence->setObjectName("Frequence");
  Frequence->setRange(0, 60000);
  Frequence->setSingleStep(50);
  Arret = new QSpinBox(this);
  Arret->setObjectName("Arret");
  Arret->setRange(0, 999);
  Arret->setSingleStep(5);
  Arret->setSuffix(QStringLiteral(" phases ( 0 pour infini )"));
  form->addRow(QStringLiteral("Nombre de phases  :"), Phases);
  form->addRow(QStringLiteral("Fréquence ( en millisecondes )"), Frequence);
  form->addRow(QString::fromUtf8("Arrêter après"), Arret);
  left->addLayout(form);

  auto* macroBox = new QGroupBox(this);
  auto* macroLayout = new QVBoxLayout(macroBox);
  AssocierMacro = new QCheckBox(QStringLiteral(" Associer une macro "), macroBox);
  AssocierMacro->setObjectName("AssocierMacro");
  macroLayout->addWidget(AssocierMacro);
  macroLayout->addWidget(
      new QLabel(QString::fromUtf8("La macro peut se déclencher automatiquement si délai >0"), macroBox));
  macroLayout->addWidget(new QLabel(QString::fromUtf8("autrement, elle est activée d'un clic de souris"), macroBox));
  auto* delayRow = new QHBoxLayout();
  Delai = new QSpinBox(macroBox);
  Delai->setObjectName("Delai");
  Delai->setRange(0, 9999);
  delayRow->addWidget(new QLabel(QString::fromUtf8("Délai :"), macroBox));
  delayRow->addWidget(Delai);
  delayRow->addWidget(new QLabel(QString::fromUtf8("  x Fréquence millisecondes "), macroBox));
  macroLayout->addLayout(delayRow);
  auto* macroRow = new QHBoxLayout();
  Macro = new QLineEdit(macroBox);
  Macro->setObjectName("Macro");
  EditeurMacro = new QPushButton(QStringLiteral("Editeur..."), macroBox);
  EditeurMacro->setObjectName("EditeurMacro");
  macroRow->addWidget(new QLabel(QStringLiteral("Macro :"), macroBox));
  macroRow->addWidget(Macro, 1);
  macroRow->addWidget(EditeurMacro);
  macroLayout->addLayout(macroRow);
  left->addWidget(macroBox);

  auto* buttons = new QHBoxLayout();
  Inserer = new QPushButton(QString::fromUtf8("&Insérer"), this);
  Inserer->setObjectName("Inserer");
  Inserer->setDefault(true);
  Quitter = new QPushButton(QStringLiteral("&Quitter"), this);
  Quitter->setObjectName("Quitter");
  buttons->addStretch();
  buttons->addWidget(Inserer);
  buttons->addWidget(Quitter);
  left->addLayout(buttons);

  Apercu = new TAnimationPreview(this);
  main->addWidget(Apercu, 1);
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  // A first interval only; Load, called below before the timer starts, replaces it with
  // AnimationTimerInterval of the loaded frequency.
  Timer->setInterval(50);

  connect(Timer, &QTimer::timeout, Apercu, &TAnimationPreview::Step);
  // A problem is shown and the form stays open, so exec returns 1 only for values
  // AnimationValuesProblem accepts.
  connect(Inserer, &QPushButton::clicked, this, [this] {
    const std::string problem = AnimationValuesProblem(Values());
    if (!problem.empty()) {
      ShowMessageDlg(problem, mtWarning, mbOK);
      return;
    }
    done(1);
  });
  connect(Quitter, &QPushButton::clicked, this, [this] { done(2); });
  // Any edit of the file name, typed or chosen, reloads the preview.
  connect(Fichier, &QComboBox::editTextChanged, this, [this] { LoadPreview(); });
  connect(Fichier, &QComboBox::activated, this, [this] { Fichier->setToolTip(Fichier->currentText()); });
  connect(Phases, &QSpinBox::valueChanged, this, [this](int phases) { Apercu->SetPhases(phases); });
  connect(Frequence, &QSpinBox::valueChanged, this,
          [this](int frequency) { Timer->setInterval(AnimationTimerInterval(frequency)); });
  // Unchecking empties the delay and the macro, so checking again starts blank.
  connect(AssocierMacro, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) {
      Delai->setValue(0);
      Macro->clear();
    }
    EnableMacro();
  });
  // Default actions kept in std::function members so they can be replaced; the buttons skip them
  // when empty. pickBitmap answers an empty path when PickImageFile reports no choice.
  pickBitmap = [] {
    std::string chosen;
    if (!PickImageFile(LastImageFolder(), "*.bmp", chosen)) return std::string();
    return chosen;
  };
  // The macro changes only when EditMacro answers a non-empty text; false leaves the field as it
  // was.
  editMacro = [this](std::string& macro) {
    const std::string edited = EditMacro(this, macro);
    if (edited.empty()) return false;
    macro = edited;
    return true;
  };
  connect(Selectionner, &QPushButton::clicked, this, [this] {
    std::string chosen = pickBitmap ? pickBitmap() : std::string();
    if (chosen.empty()) return;
    // The picked folder is remembered, cut to 128 characters, even when the picture is then not
    // taken into the project.
    LastImageFolder() = ExtractFilePath(chosen).substr(0, 128);
    if (!TakePictureIntoProject(chosen)) return;
    // Setting the text fires editTextChanged, which reloads the preview.
    Fichier->setEditText(AnsiToQString(chosen));
  });
  connect(EditeurMacro, &QPushButton::clicked, this, [this] {
    std::string macro = QStringToAnsi(Macro->text());
    if (editMacro && editMacro(macro)) Macro->setText(AnsiToQString(macro));
  });

  for (const std::string& name : ProjectBitmaps()) Fichier->addItem(AnsiToQString(name));
  // The defaults fill the form, so EditAnimationObject needs to reload only when it has
  // parameters.
  Load(TAnimationValues{});
  Timer->start();
  TranslateForm(this);
  resize(640, 360);
  CenterControlOnMouse(this);
}

void TDlgAnimation::EnableMacro() {
  const bool on = AssocierMacro->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{Delai, Macro, EditeurMacro}) w->setEnabled(on);
}

void TDlgAnimation::LoadPreview() {
  Apercu->SetPhases(Phases->value());
  const std::string name = QStringToAnsi(Fichier->currentText().trimmed());
  // An empty name skips path resolution.
  const std::string path = name.empty() ? std::string() : ResolveImagePath(name);
  // A missing bitmap shows an empty preview; the code is still written.
  Apercu->SetStrip(FileExists(path) ? QImage(AnsiToQString(path)) : QImage());
}

void TDlgAnimation::Load(const TAnimationValues& v) {
  // Blocks editTextChanged while the fields are filled, so the preview loads once at the end, with
  // the new phase count rather than the old one.
  const QSignalBlocker block(Fichier);
  Fichier->setEditText(AnsiToQString(v.Bitmap));
  Phases->setValue(std::max(v.Phases, 1));
  Frequence->setValue(v.Frequency);
  // Set here too because setValue emits no valueChanged when the frequency already shows that
  // value, and the timer would keep its old interval.
  Timer->setInterval(AnimationTimerInterval(v.Frequency));
  Arret->setValue(v.StopAfter);
  // The box is checked exactly when there is a macro, and Delai shows 0 without one.
  AssocierMacro->setChecked(!v.Macro.empty());
  Delai->setValue(v.Macro.empty() ? 0 : v.Delay);
  Macro->setText(AnsiToQString(v.Macro));
  // Called directly because setChecked fires toggled only when the state changes.
  EnableMacro();
  LoadPreview();
}

TAnimationValues TDlgAnimation::Values() const {
  TAnimationValues v;
  v.Bitmap = QStringToAnsi(Fichier->currentText().trimmed());
  v.Phases = Phases->value();
  v.Frequency = Frequence->value();
  v.StopAfter = Arret->value();
  // An unchecked box leaves Delay and Macro at their defaults, whatever the fields hold.
  if (AssocierMacro->isChecked()) {
    v.Delay = Delai->value();
    v.Macro = QStringToAnsi(Macro->text());
  }
  return v;
}

void TDlgAnimation::keyPressEvent(QKeyEvent* event) {
  // Enter and Esc act when released, as the form's buttons do.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

void TDlgAnimation::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter goes through Inserer's click, so the same check applies as for the button.
    Inserer->click();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  QDialog::keyReleaseEvent(event);
}

std::string EditAnimationObject(QWidget* owner, const std::string* params) {
  TDlgAnimation form(owner);
  // Null params keep the defaults the constructor loaded.
  if (params != nullptr) form.Load(AnimationValuesFromParams(params));
  // Any result but 1 (Quitter, Esc, closing the window) gives empty code.
  if (form.exec() != 1) return {};
  const TAnimationValues values = form.Values();
  // The bitmap joins the project's pictures before the code is built.
  AddProjectPicture(values.Bitmap);
  return BuildAnimationCode(values);
}
