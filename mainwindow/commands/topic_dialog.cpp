#include "mainwindow/commands/topic_dialog.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "services/text/qtext.h"

bool RunBasicTopicDialog(QWidget* owner, const TTopicDialogInput& in, TTopicDialogResult& out) {
  QDialog dialog(owner);
  dialog.setObjectName("TDlgNewPage");
  dialog.setWindowTitle(QString::fromUtf8(in.creation ? "Création des propriétés de la rubrique"
                                                      : "Modification des propriétés de la rubrique"));
  auto* column = new QVBoxLayout(&dialog);
  if (!in.parent.empty()) column->addWidget(new QLabel(QString::fromUtf8("Parent : ") + AnsiToQString(in.parent)));
  column->addWidget(new QLabel(QString::fromUtf8("Titres des rubriques (un par ligne) :")));
  auto* titles = new QPlainTextEdit(&dialog);
  titles->setObjectName("rubriques");
  titles->setPlainText(AnsiToQString(in.creation ? in.title : in.title));
  column->addWidget(titles);
  auto* standard = new QRadioButton(QString::fromUtf8("Standard"), &dialog);
  auto* popup = new QRadioButton(QString::fromUtf8("Popup"), &dialog);
  auto* heading = new QRadioButton(QString::fromUtf8("En-tête"), &dialog);
  standard->setObjectName("rbStandard");
  popup->setObjectName("rbPopup");
  heading->setObjectName("ckEntete");
  (in.kind == 2 ? popup : in.kind == 3 ? heading : standard)->setChecked(true);
  for (QRadioButton* b : {standard, popup, heading}) column->addWidget(b);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  column->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  out = TTopicDialogResult();
  out.accepted = true;
  for (const QString& line : titles->toPlainText().split('\n')) out.titles.push_back(QStringToAnsi(line));
  out.title = out.titles.empty() ? std::string() : out.titles.front();
  out.kind = popup->isChecked() ? 2 : heading->isChecked() ? 3 : 1;
  out.name = in.name;
  out.macros = in.macros;
  out.contents = out.kind != 2 && in.contents;
  out.compile = in.compile;
  return true;
}
