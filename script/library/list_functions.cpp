// The list classes as scripts use them: the plain list of object references
// ("TList"), any string list ("TStrings") and the string list scripts make
// ("TStringList", a TFastStringList searched without regard to case), and
// the CSV splitter that fills a string list.
//
// Objects of string lists are plain integers: ADDOBJECT stores the number,
// Objects reads it back; no address ever reaches a script. Streams cannot be
// made by scripts, so every stream argument is an invalid object.
#include <algorithm>
#include <memory>

#include "publish/engine/publication_root.h"
#include "script/engine/script_objects.h"
#include "script/library/graphics_objects.h"
#include "script/library/library_functions.h"
#include "script/library/list_objects.h"
#include "script/library/native_helpers.h"
#include "script/library/script_files.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/text/encoding.h"

using namespace scriptlib;

namespace {

// ---------------------------------------------------------------- receivers
TFastStringList& Strings(TNativeCall& c) { return *ValueToObject<TFastStringList>(c.Self); }
TScriptRefList& Refs(TNativeCall& c) { return *ValueToObject<TScriptRefList>(c.Self); }

// Ends the script through Fail and puts the bad index in the message, e.g. index 5 on a 3-item
// list gives "(5)".
[[noreturn]] void IndexError(TNativeCall& c, int index) {
  Fail(c, "indice de liste hors limites (" + IntToStr(index) + ")");
}
// Accepts 0 .. count-1. On an empty list every index fails, so FIRST and LAST fail there instead
// of reading an empty vector.
void CheckIndex(TNativeCall& c, int index, int count) {
  if (index < 0 || index >= count) IndexError(c, index);
}
// An insert place: 0 .. count.
void CheckPlace(TNativeCall& c, int index, int count) {
  if (index < 0 || index > count) IndexError(c, index);
}

// The string list of an argument; the invalid-object error for anything else.
TFastStringList& ListArgument(TNativeCall& c, int i) { return *ValueToObject<TFastStringList>(c.Arg(i)); }

[[noreturn]] void StreamArgument(TNativeCall& c) { Fail(c, "objet invalide : flux"); }

TVariant Int(int v) { return TVariant::Int(v); }

// ---------------------------------------------------------------- TList
TVariant ListFree(TNativeCall& c) {
  // Only frees through the script object registry. Unlike StringsFree, it does not call
  // ForgetTrackedObject.
  TScriptObjects::Instance().Free(c.Self);
  return Nothing();
}

// Capacity is bookkeeping only: ADD, INSERT and COUNT_SET raise it to at least Count, CLEAR sets
// it to 0, and DELETE, REMOVE and PACK leave it as it was. The item vector grows on its own.
void RegisterRefList() {
  RebindNative("TLIST.DESTROY", ListFree);
  RebindNative("TLIST.FREE", ListFree);
  RebindNative("TLIST.ADD", [](TNativeCall& c) {
    TScriptRefList& l = Refs(c);
    l.Items.push_back(c.Arg(0));
    l.Capacity = std::max(l.Capacity, static_cast<int>(l.Items.size()));
    // The new item's index, e.g. 2 when the list held two items before the call.
    return Int(static_cast<int>(l.Items.size()) - 1);
  });
  RebindNative("TLIST.CLEAR", [](TNativeCall& c) {
    Refs(c).Items.clear();
    Refs(c).Capacity = 0;
    return Nothing();
  });
  RebindNative("TLIST.DELETE", [](TNativeCall& c) {
    TScriptRefList& l = Refs(c);
    const int i = c.Arg(0).ToInt();
    CheckIndex(c, i, l.Count());
    l.Items.erase(l.Items.begin() + i);
    return Nothing();
  });
  // Only the first "%d" is replaced, e.g. "bad %d" with 7 gives "bad 7". The built-in never
  // returns because Fail ends the script.
  RebindNative("TLIST.ERROR", [](TNativeCall& c) -> TVariant {
    // The message's "%d" receives the number.
    std::string message = Text(c, 0);
    const std::size_t at = message.find("%d");
    if (at != std::string::npos) message.replace(at, 2, IntToStr(c.Arg(1).ToInt()));
    Fail(c, message);
  });
  RebindNative("TLIST.EXCHANGE", [](TNativeCall& c) {
    TScriptRefList& l = Refs(c);
    const int a = c.Arg(0).ToInt(), b = c.Arg(1).ToInt();
    CheckIndex(c, a, l.Count());
    CheckIndex(c, b, l.Count());
    std::swap(l.Items[static_cast<std::size_t>(a)], l.Items[static_cast<std::size_t>(b)]);
    return Nothing();
  });
  RebindNative("TLIST.EXPAND", [](TNativeCall& c) {
    TScriptRefList& l = Refs(c);
    // Grows Capacity only when the list is full: by a quarter above 64, by 16 above 8, otherwise
    // by 4. For example 100 becomes 125, 10 becomes 26, 8 becomes 12 and 0 becomes 4. The list
    // itself is returned.
    if (l.Count() >= l.Capacity) l.Capacity = l.Capacity > 64 ? l.Capacity + l.Capacity / 4 : l.Capacity > 8 ? l.Capacity + 16 : l.Capacity + 4;
    return c.Self;
  });
  RebindNative("TLIST.FIRST", [](TNativeCall& c) {
    TScriptRefList& l = Refs(c);
    CheckIndex(c, 0, l.Count());
    return l.Items.front();
  });
  RebindNative("TLIST.LAST", [](TNativeCall& c) {
    TScriptRefList& l = Refs(c);
    // On an empty list the checked index is -1, so the call fails before back() is reached.
    CheckIndex(c, l.Count() - 1, l.Count());
    return l.Items.back();
  });
  // Matches the first item of the same kind with an equal value; -1 when none matches.
  RebindNative("TLIST.INDEXOF", [](TNativeCall& c) { return Int(Refs(c).IndexOf(c.Arg(0))); });
  RebindNative("TLIST.INSERT", [](TNativeCall& c) {
    TScriptRefList& l = Refs(c);
    const int i = c.Arg(0).ToInt();
    // Place Count is allowed, so inserting there appends.
    CheckPlace(c, i, l.Count());
    l.Items.insert(l.Items.begin() + i, c.Arg(1));
    l.Capacity = std::max(l.Capacity, l.Count());
    return Nothing();
  });
  // Both indexes must name existing items. The item is copied before erase, and "to" counts in the
  // shortened list: moving 0 to 2 in [a,b,c] gives [b,c,a].
  RebindNative("TLIST.MOVE", [](TNativeCall& c) {
    TScriptRefList& l = Refs(c);
    const int from = c.Arg(0).ToInt(), to = c.Arg(1).ToInt();
    CheckIndex(c, from, l.Count());
    CheckIndex(c, to, l.Count());
    TVariant item = l.Items[static_cast<std::size_t>(from)];
    l.Items.erase(l.Items.begin() + from);
    l.Items.insert(l.Items.begin() + to, item);
    return Nothing();
  });
  // Only the first match is removed, and its former index is returned; -1 leaves the list
  // unchanged.
  RebindNative("TLIST.REMOVE", [](TNativeCall& c) {
    TScriptRefList& l = Refs(c);
    const int i = l.IndexOf(c.Arg(0));
    if (i >= 0) l.Items.erase(l.Items.begin() + i);
    return Int(i);
  });
  // Unassigned, null and false items are dropped, the others keep their order, and Capacity is not
  // lowered.
  RebindNative("TLIST.PACK", [](TNativeCall& c) {
    auto& items = Refs(c).Items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const TVariant& v) { return v.IsUnassigned() || v.IsNull() || v.IsFalse(); }),
                items.end());
    return Nothing();
  });
  // A script cannot hand over a comparison routine: sorting does nothing.
  RebindNative("TLIST.SORT", [](TNativeCall& c) {
    // The receiver is still looked up, as in every other member, before the call does nothing.
    Refs(c);
    return Nothing();
  });
  RebindNative("TLIST.CAPACITY", [](TNativeCall& c) { return Int(Refs(c).Capacity); });
  RebindNative("TLIST.CAPACITY_SET", [](TNativeCall& c) {
    TScriptRefList& l = Refs(c);
    const int capacity = c.Arg(0).ToInt();
    // Capacity may not go below Count nor above kMaxListItems (1 << 24).
    if (capacity < l.Count() || capacity > kMaxListItems) Fail(c, "capacité de liste hors limites (" + IntToStr(capacity) + ")");
    l.Capacity = capacity;
    return Nothing();
  });
  RebindNative("TLIST.COUNT", [](TNativeCall& c) { return Int(Refs(c).Count()); });
  RebindNative("TLIST.COUNT_SET", [](TNativeCall& c) {
    TScriptRefList& l = Refs(c);
    const int count = c.Arg(0).ToInt();
    if (count < 0 || count > kMaxListItems) Fail(c, "nombre d'éléments hors limites (" + IntToStr(count) + ")");
    // Growing pads the list with default-constructed values and shrinking drops the tail. Capacity
    // only ever rises here.
    l.Items.resize(static_cast<std::size_t>(count));
    l.Capacity = std::max(l.Capacity, count);
    return Nothing();
  });
  // The item array would be an address: scripts get nothing.
  RebindNative("TLIST.LIST", [](TNativeCall& c) {
    Refs(c);
    return Nothing();
  });
  // The argument is ignored.
  RebindNative("TLIST.LIST_SET", [](TNativeCall&) { return Nothing(); });
}

// ---------------------------------------------------------------- TStrings
TVariant StringsFree(TNativeCall& c) {
  // The debug-tracking record is dropped before the free, so a list the script freed is not
  // reported as a leak when its run ends.
  ForgetTrackedObject(c.Self);
  TScriptObjects::Instance().Free(c.Self);
  return Nothing();
}

// A file name of the file members: a bare name under the publication root,
// any other through the file gate.
std::string ListFilePath(TNativeCall& c, const std::string& name) { return ScriptFilePath(c, name); }

// An exception from loading becomes a script error that names the built-in instead of leaving the
// native call.
void LoadLines(TNativeCall& c, TFastStringList& list, const std::string& path) {
  try {
    list.LoadFromFile(path);
  } catch (const Exception& e) {
    Fail(c, e.what());
  }
}

void SaveLines(TNativeCall& c, const TFastStringList& list, const std::string& path) {
  try {
    // The target folder is made first so that saving into a folder that does not exist yet still
    // works.
    ForceFolder(ExtractFilePath(path));
    list.SaveToFile(path);
  } catch (const Exception& e) {
    Fail(c, e.what());
  }
}

TVariant StringsLoadFromFile(TNativeCall& c) {
  TFastStringList& list = Strings(c);
  const std::string path = ListFilePath(c, Text(c, 0));
  // An empty path or a missing file is skipped silently: no error is raised and the list is not
  // touched.
  if (!path.empty() && FileExists(path)) LoadLines(c, list, path);
  return Nothing();
}

TVariant StringsSaveToFile(TNativeCall& c) {
  TFastStringList& list = Strings(c);
  const std::string path = ListFilePath(c, Text(c, 0));
  if (!path.empty()) SaveLines(c, list, path);
  return Nothing();
}

// The script string list's file members: a bare name not found under the
// publication root is looked for in the work folder's "SYSTEM.VRN/script"
// folder, then in "SYSTEM.VRN".
TVariant StringListLoadFromFile(TNativeCall& c) {
  TFastStringList& list = Strings(c);
  const std::string name = Text(c, 0);
  std::string path = ListFilePath(c, name);
  // A name with a folder part is never redirected. If neither fallback exists, nothing is loaded
  // and no error is raised.
  if (!path.empty() && !FileExists(path) && !HasFolderPart(name)) {
    const std::string system = IncludeTrailingPathDelimiter(WorkFolder()) + "SYSTEM.VRN/";
    path = system + "script/" + name;
    if (!FileExists(path)) path = system + name;
  }
  if (!path.empty() && FileExists(path)) LoadLines(c, list, path);
  return Nothing();
}

TVariant StringsIndexed(TNativeCall& c) {
  TFastStringList& l = Strings(c);
  const int i = c.Arg(0).ToInt();
  // The line at Count reads empty, as it always has; beyond it is an error.
  if (i == l.Count()) return TVariant::Str("");
  CheckIndex(c, i, l.Count());
  return TVariant::Str(l[i]);
}

TVariant StringsIndexedSet(TNativeCall& c) {
  TFastStringList& l = Strings(c);
  const int i = c.Arg(0).ToInt();
  // Writing at Count appends, which matches the empty read at Count. Any index beyond Count fails.
  if (i == l.Count()) {
    l.Add(Text(c, 1));
    return Nothing();
  }
  CheckIndex(c, i, l.Count());
  l.Put(i, Text(c, 1));
  return Nothing();
}

TVariant StringsText(TNativeCall& c) { return TVariant::Str(Strings(c).Text()); }
TVariant StringsSetText(TNativeCall& c) {
  Strings(c).SetText(Text(c, 0));
  return Nothing();
}
TVariant StringsValues(TNativeCall& c) { return TVariant::Str(Strings(c).Values(Text(c, 0))); }
TVariant StringsSetValues(TNativeCall& c) {
  Strings(c).SetValues(Text(c, 0), Text(c, 1));
  return Nothing();
}
TVariant StringsNames(TNativeCall& c) {
  TFastStringList& l = Strings(c);
  const int i = c.Arg(0).ToInt();
  CheckIndex(c, i, l.Count());
  return TVariant::Str(l.Names(i));
}
// Any exception from Add becomes a script error that names the built-in.
TVariant StringsAdd(TNativeCall& c) {
  TFastStringList& l = Strings(c);
  try {
    return Int(l.Add(Text(c, 0)));
  } catch (const Exception& e) {
    Fail(c, e.what());
  }
}
TVariant StringsClear(TNativeCall& c) {
  Strings(c).Clear();
  return Nothing();
}
TVariant StringsExchange(TNativeCall& c) {
  TFastStringList& l = Strings(c);
  const int a = c.Arg(0).ToInt(), b = c.Arg(1).ToInt();
  CheckIndex(c, a, l.Count());
  CheckIndex(c, b, l.Count());
  l.Exchange(a, b);
  return Nothing();
}
TVariant StringsIndexOf(TNativeCall& c) { return Int(Strings(c).IndexOf(Text(c, 0))); }
TVariant StringsInsert(TNativeCall& c) {
  TFastStringList& l = Strings(c);
  const int i = c.Arg(0).ToInt();
  CheckPlace(c, i, l.Count());
  // The place is checked first. A sorted list then refuses any insert at a chosen place.
  if (l.Sorted()) Fail(c, "opération non autorisée sur une liste triée");
  l.Insert(i, Text(c, 1));
  return Nothing();
}

void RegisterStrings() {
  // Every destroy and free name goes through StringsFree, so the tracking record is dropped
  // whichever name the script uses.
  for (const char* name : {"TSTRINGS.DESTROY", "TSTRINGS.FREE", "TSTRINGLIST.DESTROY", "TSTRINGLIST.Free"})
    RebindNative(name, StringsFree);
  RebindNative("TSTRINGS.ADD", StringsAdd);
  // Add's index is returned as it is. The number is stored as the object only when that index is 0
  // or more.
  RebindNative("TSTRINGS.ADDOBJECT", [](TNativeCall& c) {
    TFastStringList& l = Strings(c);
    const int i = l.Add(Text(c, 0));
    if (i >= 0) l.PutObject(i, c.Arg(1).ToInt());
    return Int(i);
  });
  RebindNative("TSTRINGS.APPEND", [](TNativeCall& c) {
    Strings(c).Add(Text(c, 0));
    return Nothing();
  });
  RebindNative("TSTRINGS.ADDSTRINGS", [](TNativeCall& c) {
    TFastStringList& l = Strings(c);
    const TFastStringList other = ListArgument(c, 0);  // a copy: the list may be its own argument
    l.AddStrings(other);
    return Nothing();
  });
  RebindNative("TSTRINGS.ASSIGN", [](TNativeCall& c) {
    TFastStringList& l = Strings(c);
    // The argument is copied before Clear, so assigning a list to itself does not read a list that
    // was just emptied.
    const TFastStringList other = ListArgument(c, 0);
    l.Clear();
    l.AddStrings(other);
    return Nothing();
  });
  RebindNative("TSTRINGS.BEGINUPDATE", [](TNativeCall& c) {
    Strings(c).BeginUpdate();
    return Nothing();
  });
  RebindNative("TSTRINGS.ENDUPDATE", [](TNativeCall& c) {
    Strings(c).EndUpdate();
    return Nothing();
  });
  RebindNative("TSTRINGS.CLEAR", StringsClear);
  RebindNative("TSTRINGS.DELETE", [](TNativeCall& c) {
    TFastStringList& l = Strings(c);
    const int i = c.Arg(0).ToInt();
    CheckIndex(c, i, l.Count());
    l.Delete(i);
    return Nothing();
  });
  // Lines are compared case-sensitively and in order. Objects are not compared.
  RebindNative("TSTRINGS.EQUALS", [](TNativeCall& c) {
    const TFastStringList& a = Strings(c);
    const TFastStringList& b = ListArgument(c, 0);
    bool same = a.Count() == b.Count();
    for (int i = 0; same && i < a.Count(); ++i) same = a[i] == b[i];
    return TVariant::Bool(same);
  });
  RebindNative("TSTRINGS.EXCHANGE", StringsExchange);
  RebindNative("TSTRINGS.GETTEXT", StringsText);
  RebindNative("TSTRINGS.INDEXOF", StringsIndexOf);
  RebindNative("TSTRINGS.INDEXOFNAME", [](TNativeCall& c) { return Int(Strings(c).IndexOfName(Text(c, 0))); });
  RebindNative("TSTRINGS.INDEXOFOBJECT", [](TNativeCall& c) { return Int(Strings(c).IndexOfObject(c.Arg(0).ToInt())); });
  RebindNative("TSTRINGS.INSERT", StringsInsert);
  RebindNative("TSTRINGS.INSERTOBJECT", [](TNativeCall& c) {
    TFastStringList& l = Strings(c);
    const int i = c.Arg(0).ToInt();
    CheckPlace(c, i, l.Count());
    if (l.Sorted()) Fail(c, "opération non autorisée sur une liste triée");
    l.InsertObject(i, Text(c, 1), c.Arg(2).ToInt());
    return Nothing();
  });
  RebindNative("TSTRINGS.LOADFROMFILE", StringsLoadFromFile);
  RebindNative("TSTRINGS.SAVETOFILE", StringsSaveToFile);
  for (const char* name : {"TSTRINGS.LOADFROMSTREAM", "TSTRINGS.SAVETOSTREAM"})
    RebindNative(name, [](TNativeCall& c) -> TVariant {
      Strings(c);
      StreamArgument(c);
    });
  RebindNative("TSTRINGS.MOVE", [](TNativeCall& c) {
    TFastStringList& l = Strings(c);
    const int from = c.Arg(0).ToInt(), to = c.Arg(1).ToInt();
    CheckIndex(c, from, l.Count());
    CheckIndex(c, to, l.Count());
    l.Move(from, to);
    return Nothing();
  });
  RebindNative("TSTRINGS.SETTEXT", StringsSetText);
  RebindNative("TSTRINGS.STRINGS", StringsIndexed);
  RebindNative("TSTRINGS.STRINGS_VET", StringsIndexedSet);
  RebindNative("TSTRINGS.Names", StringsNames);
  RebindNative("TSTRINGS.Objects", [](TNativeCall& c) {
    TFastStringList& l = Strings(c);
    const int i = c.Arg(0).ToInt();
    CheckIndex(c, i, l.Count());
    // The integer stored by ADDOBJECT, INSERTOBJECT or Objects_VET is read back.
    return Int(static_cast<int>(l.Objects(i)));
  });
  RebindNative("TSTRINGS.Objects_VET", [](TNativeCall& c) {
    TFastStringList& l = Strings(c);
    const int i = c.Arg(0).ToInt();
    CheckIndex(c, i, l.Count());
    l.PutObject(i, c.Arg(1).ToInt());
    return Nothing();
  });
  RebindNative("TSTRINGS.Values", StringsValues);
  RebindNative("TSTRINGS.Values_VET", StringsSetValues);
  // Capacity is reported as Count. Setting it, like setting COUNT, is accepted and ignored.
  RebindNative("TSTRINGS.CAPACITY", [](TNativeCall& c) { return Int(Strings(c).Count()); });
  RebindNative("TSTRINGS.CAPACITY_SET", [](TNativeCall& c) {
    Strings(c);
    return Nothing();
  });
  RebindNative("TSTRINGS.COMMATEXT", [](TNativeCall& c) { return TVariant::Str(Strings(c).CommaText()); });
  RebindNative("TSTRINGS.COMMATEXT_SET", [](TNativeCall& c) {
    Strings(c).SetCommaText(Text(c, 0));
    return Nothing();
  });
  RebindNative("TSTRINGS.COUNT", [](TNativeCall& c) { return Int(Strings(c).Count()); });
  RebindNative("TSTRINGS.COUNT_SET", [](TNativeCall& c) {
    Strings(c);
    return Nothing();
  });
  RebindNative("TSTRINGS.TEXT", StringsText);
  RebindNative("TSTRINGS.TEXT_SET", StringsSetText);
  RebindNative("TSTRINGS.STRINGSADAPTER", [](TNativeCall& c) {
    Strings(c);
    return Nothing();
  });
  RebindNative("TSTRINGS.STRINGSADAPTER_SET", [](TNativeCall&) { return Nothing(); });

  // ---- TStringList
  RebindNative("TSTRINGLIST.Create", [](TNativeCall&) {
    // The new list is wrapped as a script value and recorded under "TStringList", so that in debug
    // mode it is reported if the run never frees it.
    TVariant list = ObjectToValue(std::make_unique<TFastStringList>());
    TrackObject(list, "TStringList");
    return list;
  });
  RebindNative("TSTRINGLIST.ADD", StringsAdd);
  RebindNative("TSTRINGLIST.GetValues", StringsValues);
  RebindNative("TSTRINGLIST.SetValues", [](TNativeCall& c) {
    StringsSetValues(c);
    return Nothing();
  });
  RebindNative("TSTRINGLIST.CLEAR", StringsClear);
  // Unlike TSTRINGS.DELETE, an index out of range is ignored instead of failing.
  RebindNative("TSTRINGLIST.DELETE", [](TNativeCall& c) {
    TFastStringList& l = Strings(c);
    const int i = c.Arg(0).ToInt();
    if (i >= 0 && i < l.Count()) l.Delete(i);
    return Nothing();
  });
  RebindNative("TSTRINGLIST.EXCHANGE", StringsExchange);
  // Whatever index Find sets goes back through the by-reference second argument, even when the
  // text was not found.
  RebindNative("TSTRINGLIST.FIND", [](TNativeCall& c) {
    TFastStringList& l = Strings(c);
    int index = 0;
    const bool found = l.Find(Text(c, 0), index);
    c.Arg(1) = Int(index);
    return TVariant::Bool(found);
  });
  RebindNative("TSTRINGLIST.INDEXOF", StringsIndexOf);
  RebindNative("TSTRINGLIST.INSERT", StringsInsert);
  RebindNative("TSTRINGLIST.SORT", [](TNativeCall& c) {
    Strings(c).Sort();
    return Nothing();
  });
  RebindNative("TSTRINGLIST.LOADFROMFILE", StringListLoadFromFile);
  RebindNative("TSTRINGLIST.SAVETOFILE", StringsSaveToFile);
  RebindNative("TSTRINGLIST.TEXT", StringsText);
  RebindNative("TSTRINGLIST.TEXT_SET", StringsSetText);
  RebindNative("TSTRINGLIST.Names", StringsNames);
  RebindNative("TSTRINGLIST.Values", StringsValues);
  RebindNative("TSTRINGLIST.Values_VET", StringsSetValues);
  RebindNative("TSTRINGLIST.DUPLICATES", [](TNativeCall& c) { return Int(static_cast<int>(Strings(c).Duplicates)); });
  // Only 0, 1 and 2 are taken. Any other number leaves the rule unchanged.
  RebindNative("TSTRINGLIST.DUPLICATES_SET", [](TNativeCall& c) {
    const int rule = c.Arg(0).ToInt();
    if (rule >= 0 && rule <= 2) Strings(c).Duplicates = static_cast<TDuplicates>(rule);
    return Nothing();
  });
  RebindNative("TSTRINGLIST.SORTED", [](TNativeCall& c) { return TVariant::Bool(Strings(c).Sorted()); });
  RebindNative("TSTRINGLIST.SORTED_SET", [](TNativeCall& c) {
    Strings(c).SetSorted(c.Arg(0).ToBool());
    return Nothing();
  });
}

}  // namespace

// Walks the text one field at a time, and empty text gives 0 lines. With ',' the text a,"b,c",d
// gives a | b,c | d. A trailing separator adds no empty field: "a," gives one line.
int SplitCsvString(TStringList& list, std::string_view text, char separator) {
  list.Clear();
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (text[i] == '"') {
      // Ends before the next quote followed by the separator or by the end.
      std::size_t j = i + 1;
      while (j < n && !(text[j] == '"' && (j + 1 == n || text[j + 1] == separator))) ++j;
      list.Add(std::string(text.substr(i + 1, j - i - 1)));
      i = j + 2;  // the quote and the separator
    } else {
      std::size_t j = text.find(separator, i);
      if (j == std::string_view::npos) j = n;
      list.Add(std::string(text.substr(i, j - i)));
      i = j + 1;
    }
  }
  return list.Count();
}

void RegisterListFunctions() {
  RegisterRefList();
  RegisterStrings();
  // A first argument that is not a script-made string list gives 0 and nothing is touched.
  RebindNative("SPLITCSVSTRING", [](TNativeCall& c) {
    TStringList* list = ScriptStringList(c.Arg(0));
    if (list == nullptr) return Int(0);
    const std::string separator = Text(c, 2);
    // An empty separator argument becomes '\0', so an unquoted text without that byte stays a
    // single field.
    return Int(SplitCsvString(*list, Text(c, 1), separator.empty() ? '\0' : separator[0]));
  });
}
