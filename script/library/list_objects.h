#pragma once
// The objects behind the list built-ins of scripts, and the tracker that, in
// debug mode, records what a script makes so that what it leaves behind is
// reported at the end of its run.
#include <string>
#include <string_view>
#include <vector>

#include "script/engine/script_value.h"

class TStringList;

// The most items a script's list may be given at once (COUNT, CAPACITY).
inline constexpr int kMaxListItems = 1 << 24;

// The plain list of object references: each item is the script value that
// held the object (a handle, never an address).
struct TScriptRefList {
  std::vector<TVariant> Items;
  int Capacity = 0;
  int Count() const { return static_cast<int>(Items.size()); }
  int IndexOf(const TVariant& v) const {
    for (std::size_t i = 0; i < Items.size(); ++i)
      if (Items[i].Kind() == v.Kind() && Items[i].SameKindEquals(v)) return static_cast<int>(i);
    return -1;
  }
};

// Fills the list with the fields of a separated text (quoted fields may hold
// the separator; doubled quotes stay doubled); the number of lines.
int SplitCsvString(TStringList& list, std::string_view text, char separator);

// ---------------------------------------------------------------- debug tracking
// While debug mode is on, records an object a script made under its class
// name ("TStringList", "Tfont", "TBitmap").
void TrackObject(const TVariant& object, const char* className);
// Removes it (the script freed it).
void ForgetTrackedObject(const TVariant& object);
// Marks the start of a script run; the mark goes to EndScriptObjectTracking.
std::size_t BeginScriptObjectTracking();
// The leaks of the run that ends: "<script> leak memory" then one line
// "<class> free by <script>" per object the run made and did not free; the
// run's records are dropped (the objects themselves die with the run). Empty
// when nothing leaked.
std::vector<std::string> EndScriptObjectTracking(std::size_t mark, const std::string& script);
// Whether tracking records (debug mode of the project or of the run).
bool ObjectTrackingOn();
void SetObjectTrackingForTests(int on);  // -1: follow debug mode
