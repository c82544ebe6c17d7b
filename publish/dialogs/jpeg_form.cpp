/*
 * Builds the JPEG compression settings dialog and moves its seven values between the controls and
 * the "JPEG" section of the application INI. The constructor lays out a threshold field and two
 * identical parameter groups made by ParameterGroup, then calls LoadSettings so the controls open
 * on the stored values. EditJpegSettings runs the form modally and calls StoreSettings only after
 * acceptance. Loading and storing both return silently when no application INI is available, which
 * leaves the controls at their widget defaults or the file untouched.
 */
#include "publish/dialogs/jpeg_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/string_routines.h"

namespace {

// Creates one parameter group and hands its three controls back through the reference arguments,
// so the caller's fields point at them. The suffix keeps the object names of the two groups apart,
// e.g. "seRate1" and "seRate2". The form layout reparents every control to the group.
QGroupBox* ParameterGroup(const QString& title, const char* suffix, QSpinBox*& rate, QComboBox*& colours,
                          QCheckBox*& progressive) {
  auto* group = new QGroupBox(title);
  auto* form = new QFormLayout(group);
  rate = new QSpinBox;
  rate->setObjectName(QStringLiteral("seRate") + suffix);
  // Rates run from 1 to 90. A stored value outside that range is clamped by QSpinBox::setValue, so
  // 95 shows as 90.
  rate->setRange(1, 90);
  rate->setSingleStep(10);
  form->addRow(QStringLiteral("Taux de compression :  "), rate);
  colours = new QComboBox;
  colours->setObjectName(QStringLiteral("cbColours") + suffix);
  colours->addItems({QStringLiteral("Millions ( 24 bits )"), QStringLiteral("256 couleurs ( 8 bits )"),
                     QStringLiteral("Niveaux de gris ( 8 bits )")});
  form->addRow(QStringLiteral("Couleurs"), colours);
  progressive = new QCheckBox(QStringLiteral("Affichage progressif"));
  progressive->setObjectName(QStringLiteral("cbProgressive") + suffix);
  form->addRow(progressive);
  return group;
}

// A stored rate or threshold that is not a whole number shows as the default.
int Number(TIniFile32& ini, const char* key, const char* def) {
  bool ok = false;
  // The stored string is trimmed first, so " 40 " still reads as 40. Anything toInt rejects, such
  // as "40%" or an empty value, falls back to the default string, parsed the same way.
  const int value = QString::fromStdString(Trim(ini.ReadString("JPEG", key, def))).toInt(&ok);
  return ok ? value : QString::fromLatin1(def).toInt();
}

}  // namespace

TJPEGForm::TJPEGForm(QWidget* parent) : QDialog(parent) {
  setObjectName("JPEGForm");
  setWindowTitle(QStringLiteral("Compression JPEG "));
  auto* main = new QVBoxLayout(this);
  auto* threshold = new QHBoxLayout;
  threshold->addWidget(new QLabel(QStringLiteral("Appliquer les paramètres 1 pour les fichiers > à ")));
  seThreshold = new QSpinBox;
  seThreshold->setObjectName("seThreshold");
  // The threshold is in kilobytes, from 0 to 9999 in steps of 100.
  seThreshold->setRange(0, 9999);
  seThreshold->setSingleStep(100);
  threshold->addWidget(seThreshold);
  threshold->addWidget(new QLabel(QStringLiteral("Ko.")));
  main->addLayout(threshold);
  auto* groups = new QHBoxLayout;
  groups->addWidget(ParameterGroup(QStringLiteral("Paramètres 1"), "1", seRate1, cbColours1, cbProgressive1));
  groups->addWidget(ParameterGroup(QStringLiteral("Paramètres 2"), "2", seRate2, cbColours2, cbProgressive2));
  main->addLayout(groups);
  main->addWidget(new QLabel(QStringLiteral("Compression JPEG basée sur les travaux du Independent JPEG Group'.")));
  auto* buttons = new QHBoxLayout;
  btOk = new QPushButton(QStringLiteral("OK"));
  btOk->setObjectName("btOk");
  btCancel = new QPushButton(QStringLiteral("Annuler"));
  btCancel->setObjectName("btCancel");
  buttons->addStretch();
  buttons->addWidget(btOk);
  buttons->addWidget(btCancel);
  main->addLayout(buttons);
  connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Loading comes last, once every control exists, because LoadSettings writes into all of them.
  LoadSettings();
}

void TJPEGForm::LoadSettings() {
  TIniFile32* ini = GetAppIni();
  if (ini == nullptr) return;
  seThreshold->setValue(Number(*ini, "Si superieur", "50"));
  seRate1->setValue(Number(*ini, "Taux 1", "40"));
  seRate2->setValue(Number(*ini, "Taux 2", "10"));
  // Colour indexes 0 and 1 are shown as stored. Any other number, for example 5 or -1, selects the
  // third entry, grey levels.
  const int c1 = ini->ReadInteger("JPEG", "Couleurs 1", 1), c2 = ini->ReadInteger("JPEG", "Couleurs 2", 1);
  cbColours1->setCurrentIndex(c1 == 0 || c1 == 1 ? c1 : 2);
  cbColours2->setCurrentIndex(c2 == 0 || c2 == 1 ? c2 : 2);
  // Progressive display defaults to on for the first parameter set and to off for the second.
  cbProgressive1->setChecked(ini->ReadBool("JPEG", "Progessif 1", true));
  cbProgressive2->setChecked(ini->ReadBool("JPEG", "Progessif 2", false));
}

void TJPEGForm::StoreSettings() const {
  TIniFile32* ini = GetAppIni();
  if (ini == nullptr) return;
  // Threshold and rates are written as strings, which Number reads back and trims. Colours and the
  // progressive flags go through the integer and boolean writers that LoadSettings reads with.
  ini->WriteString("JPEG", "Si superieur", std::to_string(seThreshold->value()));
  ini->WriteString("JPEG", "Taux 1", std::to_string(seRate1->value()));
  ini->WriteInteger("JPEG", "Couleurs 1", cbColours1->currentIndex());
  ini->WriteBool("JPEG", "Progessif 1", cbProgressive1->isChecked());
  ini->WriteString("JPEG", "Taux 2", std::to_string(seRate2->value()));
  ini->WriteInteger("JPEG", "Couleurs 2", cbColours2->currentIndex());
  ini->WriteBool("JPEG", "Progessif 2", cbProgressive2->isChecked());
}

bool EditJpegSettings(QWidget* owner) {
  TJPEGForm form(owner);
  // Closing the window also counts as a rejection, so it stores nothing either.
  if (form.exec() != QDialog::Accepted) return false;
  form.StoreSettings();
  return true;
}
