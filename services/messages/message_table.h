#pragma once
// The message table: every text the system builds at run time for people
// (message boxes, captions and hints set at run time, dialog filters, labels of
// generated pages, format strings) comes from one of these routines, never from
// the call site. Each returns its French text passed through TranslateConstant,
// looked up again at every call, so that a language file replaces every
// message. Format strings keep their "%s" and "%d" for the caller to fill.
#include <string>

// Messages made of one French text.
#define VARNEL_MESSAGE(name, text) std::string name();
#include "services/messages/message_texts.inc"
#undef VARNEL_MESSAGE

// Messages joined from several translated texts and fixed pieces (line breaks,
// blanks, punctuation, placeholders) that no language file changes.
std::string MsgNewVersionAvailable();
// The 24 names of the computed fields, each followed by CR LF.
std::string MsgComputedFieldNames();
std::string MsgFileNotFoundFmt();
std::string MsgCellFmt();
std::string MsgNewName();
std::string MsgErrorFormat();
std::string MsgUsesFmt();
std::string MsgFaultyInstruction();
std::string MsgPublishHtml();
std::string MsgPublishHtmlHelp();
std::string MsgPublishRtf();
std::string MsgClickableImage();
std::string MsgOfProject();
std::string MsgProjectProtectedNoDelete();
std::string MsgProjectExistsOpen();
std::string MsgProjectExistsOverwrite();
std::string MsgConfirmProjectWipe();
// A project that cannot be registered: its name (%s) is taken.
std::string MsgCannotRecoverFmt();
// The backup dialog's title, followed by the project's name.
std::string MsgBackupDialogTitle();
std::string MsgConfirmDelete();
std::string MsgCreatingSizeFmt();
std::string MsgDatabaseErrorFmt();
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
std::string MsgInternalNameFmt();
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
std::string MsgDoesNotExistFmt();
std::string MsgNotMenuFile();
std::string MsgDeletePageFmt();
