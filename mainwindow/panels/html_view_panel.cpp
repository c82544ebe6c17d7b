/*
 * Builds and drives the "Html" tab of the topic views: a bar over a tab control whose pages hold
 * the preview browser's host, a read-only QScintilla source pane and Tidy's verdict with its
 * messages. Build must run first, because every other method reaches its widgets through the
 * fields Build sets. Build wires ToggleSource to the "Source" button, while the page list, the
 * source and the verdict are filled by calls from outside, each touching only its own widgets.
 */
#include "mainwindow/panels/html_view_panel.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyle>

#include "mainwindow/panels/panel_builders.h"
#include "platform/scintilla/qscintilla.h"
// The QScintilla lexer header uses the bare words signals and slots, so they are mapped to Qt's
// macros for that include only and removed right after it.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexerhtml.h>
#undef signals
#undef slots
#include "services/files/file_routines.h"
#include "services/text/qtext.h"

using namespace panel_build;

void THtmlViewPanel::Build(QTabWidget* views) {
  QWidget* html = AddPage(views, "html", "Html");
  auto* htmlLayout = Column(html);
  Panel8 = Panel(html, "Panel8");
  auto* panel8Layout = Row(Panel8, 2, 4);
  BackHtmlVue = Button(Panel8, "BackHtmlVue", QString::fromUtf8("\u25C0"), QString::fromUtf8("Précédent"));
  pn_ListUrl = Panel(Panel8, "pn_ListUrl");
  ListUrl = Make<QComboBox>(pn_ListUrl, "ListUrl");
  ListUrl->setEditable(true);
  Row(pn_ListUrl)->addWidget(ListUrl);
  StatusHtml = Make<QLabel>(Panel8, "StatusHtml");
  NextHtmlVue = Button(Panel8, "NextHtmlVue", QString::fromUtf8("\u25B6"), QString::fromUtf8("Suivant"));
  VoirSourceHtml = Button(Panel8, "VoirSourceHtml", QString::fromUtf8("Source"), QString::fromUtf8("Source"));
  VoirSourceHtml->setCheckable(true);
  label_moteur = Make<QLabel>(Panel8, "label_moteur", QString("Affichage"));
  moteur = Make<QComboBox>(Panel8, "moteur");
  moteur->addItems({"IE", "FireFox"});
  panel8Layout->addWidget(BackHtmlVue);
  panel8Layout->addWidget(NextHtmlVue);
  panel8Layout->addWidget(pn_ListUrl, 1);
  panel8Layout->addWidget(VoirSourceHtml);
  panel8Layout->addWidget(StatusHtml);
  panel8Layout->addWidget(label_moteur);
  panel8Layout->addWidget(moteur);
  htmlLayout->addWidget(Panel8);
  QStackedWidget* classHtmlPages = nullptr;
  classHtml = Tabs(html, "classHtml", "classHtmlPages", classHtmlPages);
  // The order of these three AddPage calls fixes the indexes ToggleSource relies on: 0 is the
  // rendered page, 1 the source and 2 Tidy.
  QWidget* htmlView = AddPage(classHtml, "vueHtml", "vue Html");
  pn_WebBrowser = Panel(htmlView, "pn_WebBrowser");
  Column(htmlView)->addWidget(pn_WebBrowser);
  QWidget* htmlSource = AddPage(classHtml, "sourceHtml", "source Html");
  sourcehtml = Make<QsciScintilla>(htmlSource, "sourcehtml");
  sourcehtml->setReadOnly(true);
  Column(htmlSource)->addWidget(sourcehtml);
  QWidget* tidyPage = AddPage(classHtml, "tidy", "Tidy");
  Roundedtidy = Panel(tidyPage, "Roundedtidy");
  tidymemo = Make<QPlainTextEdit>(Roundedtidy, "tidymemo");
  auto* verdict = new QHBoxLayout();
  tidy_img = Make<QLabel>(Roundedtidy, "tidy_img");
  tidy_info = Make<QLabel>(Roundedtidy, "tidy_info");
  verdict->addWidget(tidy_img);
  verdict->addWidget(tidy_info, 1);
  auto* tidyColumn = Column(Roundedtidy);
  tidyColumn->addLayout(verdict);
  tidyColumn->addWidget(tidymemo);
  Column(tidyPage)->addWidget(Roundedtidy);
  htmlLayout->addWidget(classHtml, 1);
  // The button is the connection's context, so the connection ends with the button, but the lambda
  // holds `this`, so the panel must stay where it was built.
  QObject::connect(VoirSourceHtml, &QToolButton::clicked, VoirSourceHtml, [this] { ToggleSource(); });
}

void THtmlViewPanel::ToggleSource() {
  // Any page but the source switches to the source, Tidy's included: from index 2, source is true,
  // so index 1 is shown and the button is checked. From 1 it goes back to 0 and the button is
  // unchecked.
  const bool source = classHtml->currentIndex() != 1;
  classHtml->setCurrentIndex(source ? 1 : 0);
  VoirSourceHtml->setChecked(source);
}

void THtmlViewPanel::StartPageList(const std::string& fileName) {
  // The topic's page starts the list; pages reached from it join it as the
  // browser finishes them.
  const QSignalBlocker quiet(ListUrl);
  // The blocker keeps whatever listens to ListUrl from reacting to the clear and the first item as
  // if a page had been picked.
  ListUrl->clear();
  ListUrl->addItem(AnsiToQString(fileName));
  ListUrl->setCurrentIndex(0);
}

void THtmlViewPanel::ShowSource(const std::string& file) {
  HtmlSourcePath = file;
  // The HTML lexer is made on the first call only, with the editor as its Qt parent, and later
  // calls reuse it.
  if (sourcehtml->lexer() == nullptr) sourcehtml->setLexer(new QsciLexerHTML(sourcehtml));
  sourcehtml->setText(QString::fromUtf8(ReadFileBytes(file)));
  // The caret and the view go back to the first line so that a previous scroll position does not
  // carry over.
  sourcehtml->setCursorPosition(0, 0);
  sourcehtml->ensureLineVisible(0);
}

void THtmlViewPanel::ShowTidyVerdict(bool checked, unsigned errors, unsigned warnings) {
  Roundedtidy->setVisible(checked);
  if (!checked) return;
  // Errors outrank warnings: 1 error and 3 warnings show the critical icon, 0 and 0 the apply
  // icon, and 0 and 2 the warning icon.
  const QStyle::StandardPixmap picture = errors > 0     ? QStyle::SP_MessageBoxCritical
                                         : warnings == 0 ? QStyle::SP_DialogApplyButton
                                                         : QStyle::SP_MessageBoxWarning;
  tidy_img->setPixmap(tidy_img->style()->standardIcon(picture).pixmap(16, 16));
  tidy_img->setToolTip(errors > 0 ? "erreur" : (warnings == 0 ? "ok" : "avertissement"));
  // Below 2 the noun stays singular, so 0 and 1 both read "erreur": errors 1 and warnings 3 give
  // "1 erreur / 3 avertissements".
  tidy_info->setText(QString("%1 %2 / %3 %4")
                         .arg(errors)
                         .arg(errors < 2 ? "erreur" : "erreurs")
                         .arg(warnings)
                         .arg(warnings < 2 ? "avertissement" : "avertissements"));
  // The messages are not cleared here, so the "0" follows whatever lines are already there.
  if (errors == 0 && warnings == 0) AddTidyLine("0");
}

void THtmlViewPanel::AddTidyLine(const std::string& text) { tidymemo->appendPlainText(AnsiToQString(text)); }

void THtmlViewPanel::ClearTidyLines() { tidymemo->clear(); }
