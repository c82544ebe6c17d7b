// Importing a file into the topic on show: a text file as it is, a
// word-processor document through LibreOffice, and a text too large for one
// topic as object parts referenced from the topic.
#include <QApplication>
#include <QFileDialog>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_form.h"
#include "mainwindow/message_box_form.h"
#include "platform/scintilla/qscintilla.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/toolbox/text_import.h"

namespace {
// The hourglass for the length of the command, also when it fails.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// A text file's bytes as topic text. Files written here are mostly UTF-8: a
// file that reads as UTF-8 and holds more than ASCII is converted (characters
// outside the code page as their markup codes); any other file is taken as
// Windows-1252 bytes.
std::string ImportedFileText(const std::string& bytes) {
  std::string_view view(bytes);
  const bool bom = view.substr(0, 3) == "\xEF\xBB\xBF";
  if (bom) view.remove_prefix(3);
  bool ascii = true;
  for (const char c : view) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(view);
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString wide = decoder.decode(QByteArrayView(view.data(), static_cast<qsizetype>(view.size())));
  if (decoder.hasError()) return bytes;
  return WideToMarkupEntities(wide.toStdU16String());
}
}  // namespace

void TVrn_Macro::ImportTextFile() {
  TWaitCursor wait;
  std::string file = form_->ChooseOpenFile
                         ? form_->ChooseOpenFile(MsgImportFileTitle(), MsgImportFileFilter())
                         : QStringToAnsi(QFileDialog::getOpenFileName(form_, AnsiToQString(MsgImportFileTitle()),
                                                                      QString(), AnsiToQString(MsgImportFileFilter())));
  if (file.empty()) return;
  const std::string shownName = ExtractFileName(file);
  // A word-processor document is converted in a folder of its own, never
  // beside the document; the folder goes with everything in it.
  QTemporaryDir conversion;
  if (IsWordDocument(file) && conversion.isValid()) {
    const std::string copy = QStringToAnsi(conversion.path()) + "/" + shownName;
    try {
      if (CopyFileForced(file, copy) && ConvertToRtfWithWord(copy)) file = ChangeFileExt(copy, ".rtf");
    } catch (const std::exception&) {
      // Without a conversion the document is read as text.
    }
  }
  std::string text;
  if (AnsiUpperCase(file).find(".RTF") == std::string::npos) {
    text = ImportedFileText(ReadFileBytes(file));
  } else {
    // Stand-in: RTF is not turned into markup yet; the author is told.
    AskAuthor(MsgRtfImportUnavailable(), mtInformation, mbOK);
    return;
  }
  InsertImportedText(text, shownName, form_->EditorViews().Page);
}

void TVrn_Macro::InsertImportedText(const std::string& text, const std::string& fileName, QsciScintilla* editor) {
  if (editor == nullptr) return;
  // The text goes into the editor directly: the clipboard is the author's
  // and is never used to carry it.
  const std::size_t editorLength = QStringToAnsi(editor->text()).size();
  if (ImportFitsInTopic(editorLength, text.size())) {
    editor->replaceSelectedText(AnsiToQString(text));
    return;
  }
  editor->replaceSelectedText(AnsiToQString(WriteImportedTextParts(text, fileName)));
}
