#pragma once
// The object-editing dispatcher and the builders of the objects' markup: an
// object code's kind and text in, the new markup out ('' when nothing is to
// change). The dialogs are reached through ObjectDialogs() and
// EditingDialogs(); the builders fill their fields from the old arguments and
// write the markup from what the author confirmed.
#include <string>

#include "platform/vcl/classes.h"

// The one entry for any embedded object. `code` is the code's text (for a
// new object, a text without the kind's name, or a starting tag). A failure
// inside a builder shows "Instruction fautive" with the code; the link-drawing
// mode is left in every case.
std::string EditObjectTag(int kind, const std::string& code);

// Builders, each on the old arguments ('' for a new object).
std::string EditPictureObject(const std::string& arguments, int kind);
std::string EditFigureObject(const std::string& arguments);
std::string EditWingdingsObject(const std::string& arguments);
std::string EditButtonObject(const std::string& arguments, int kind);
std::string EditDllObject(const std::string& arguments);
std::string EditInputFieldObject(const std::string& arguments);
std::string EditTabSetObject(const std::string& arguments);
std::string EditAliasObject(const std::string& name);
std::string NewTableObject();
std::string ChooseObjectTemplate();
// The object text chosen in the library's new-object dialog; '' when cancelled.
std::string ChooseObjectMarkup();

// The DLL list file of the DLL dialog: the work folder's file named after the
// program with ".idl", in lower case.
std::string DllListFile();
// The extension DLLs the objects name, each once.
// Stand-in: kept for the run only; the project file does not store the list yet.
TStringList& ExtensionDlls();

class TObjectTagEditor;
// The object library's editor of object tags, through EditObjectTag.
TObjectTagEditor& DispatcherTagEditor();
