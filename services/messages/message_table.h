#pragma once
// The message table: every text the system builds at run time for people
// (message boxes, captions and hints set at run time, dialog filters, labels of
// generated pages, format strings) comes from one of these routines, never from
// the call site. Each returns its French text passed through TranslateConstant,
// looked up again at every call, so that a language file replaces every
// message. Messages that are format patterns ("%s", "%d") are typed
// (message_format.h): the caller fills them through Format with arguments of
// the kinds the type names, and no other.
#include <string>

#include "services/messages/message_format.h"

// Messages made of one French text.
#define VARNEL_MESSAGE(name, text) std::string name();
#include "services/messages/message_texts.inc"
#undef VARNEL_MESSAGE

// Messages joined from several translated texts and fixed pieces (line breaks,
// blanks, punctuation, placeholders) that no language file changes.
std::string MsgNewVersionAvailable();
// The 24 names of the computed fields, each followed by CR LF.
std::string MsgComputedFieldNames();
TMessageFormat<TFormatText> MsgFileNotFoundFmt();
TMessageFormat<TFormatNumber, TFormatNumber> MsgCellFmt();
std::string MsgNewName();
TMessageFormat<TFormatText> MsgErrorFormat();
TMessageFormat<TFormatText> MsgUsesFmt();
std::string MsgFaultyInstruction();
std::string MsgPublishHtml();
std::string MsgPublishHtmlHelp();
std::string MsgPublishRtf();
std::string MsgClickableImage();
std::string MsgOfProject();
std::string MsgProjectProtectedNoDelete();
std::string MsgProjectExistsOpen();
std::string MsgProjectExistsOverwrite();
TMessageFormat<TFormatText> MsgConfirmProjectWipe();
// A project that cannot be registered: its name (%s) is taken.
TMessageFormat<TFormatText> MsgCannotRecoverFmt();
// The backup dialog's title, followed by the project's name.
std::string MsgBackupDialogTitle();
std::string MsgConfirmDelete();
TMessageFormat<TFormatText, TFormatText> MsgCreatingSizeFmt();
TMessageFormat<TFormatText> MsgDatabaseErrorFmt();
std::string MsgBrowserNotFound();
std::string MsgDeleteItemHint();
std::string MsgRenameItemHint();
std::string MsgTopicIndexCorrupt();
std::string MsgDeleteQueryPrefix();
std::string MsgTopicNameExists();
std::string MsgTopicTitleExists();
std::string MsgBookmarkNameExists();
std::string MsgPreviousTopic();
std::string MsgExistsOverwrite();
std::string MsgNameExistsInProject();
std::string MsgCannotReadFile();
TMessageFormat<TFormatText> MsgInternalNameFmt();
std::string MsgLoadingOf();
std::string MsgProjectLabel();
std::string MsgDatedOn();
std::string MsgObjectLabel();
std::string MsgOfTopics();
std::string MsgPrint();
std::string MsgKeywordsOf();
std::string MsgSearchSubject();
std::string MsgReplaceOccurrence();
std::string MsgContentOf();
std::string MsgUpdateOf();
std::string MsgRestoreBackupWarning();
TMessageFormat<TFormatText> MsgDoesNotExistFmt();
TMessageFormat<TFormatText> MsgNotMenuFile();
TMessageFormat<TFormatText> MsgDeletePageFmt();
// A message of one French text that is a format pattern.
TMessageFormat<TFormatText> MsgApplyStyle();
// The HTML Help compiler is missing: which Debian package brings it.
std::string MsgNoChmCompiler();
// No WinHelp compiler ran: the sources are written, no ".hlp" was made.
std::string MsgNoWinHelpCompiler();
