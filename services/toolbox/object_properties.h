#pragma once
// Object properties: named texts attached to one topic ("_TITLE_",
// "_NOCOMP_", "#mainbody-background-color", any name a script chooses) or to
// the project as a whole (the defaults), kept in the project's per-topic
// properties file (".BRO"):
//
//   [objets.<record number>]   the properties of one topic
//   [objets.]                  the project-wide defaults
//
// A value is stored on one line: each line break as "%13%10", then "=" as
// "%$%"; an empty value is never stored (writing it deletes the key).
//
// A topic's property reads, in order: its own non-empty value, the project
// default of that name, the compile-time variable of that name. Every answer,
// a miss included ("_NIL_"), is kept in the project object's property cache
// under title + "." + name, so that the reads of a publication cost one look-up
// after the first; the project object empties the cache with its other caches.
//
// A title that the topic store does not hold has no section: its reads give
// the defaults and its writes are refused, so that no shared section collects
// the properties of unknown titles.
#include <string>

#include "platform/vcl/classes.h"

class TIniFile32;
class TValueCache;

// How the store reaches the project object and the topic store. The project
// level implements it; until one is installed (SetObjectPropertyLinks) there
// is no properties file, no topic is known and nothing is cached.
class TObjectPropertyLinks {
 public:
  virtual ~TObjectPropertyLinks() = default;
  // The project's properties file (the object that GetTopicPropertiesIni
  // returns); nullptr without a project object.
  virtual TIniFile32* PropertiesFile() { return nullptr; }
  // The record number of a topic title; -1 when the store does not hold it.
  virtual int TopicRecord(const std::string& title) { return -1; }
  // The project object's property cache; nullptr: nothing is cached.
  virtual TValueCache* Cache() { return nullptr; }
};
// The installed links, else those of no project object.
TObjectPropertyLinks& ObjectPropertyLinks();
// Installs the links (nullptr puts the default back); not owned.
void SetObjectPropertyLinks(TObjectPropertyLinks* links);

// The property's value by the look-up above; empty when it has none. An empty
// title reads the project default.
std::string ReadObjectProperty(const std::string& title, const std::string& name);
// Stores (or, for an empty value, deletes) one property and caches the value
// as given; an empty title writes the project default. Nothing for an empty
// name or a title the store does not hold.
void WriteObjectProperty(const std::string& title, const std::string& name, const std::string& value);
// The same for every title of the list, the file written once at the end.
// Nothing for a missing list or an empty name.
void WriteObjectPropertyForTopics(const TStringList* titles, const std::string& name, const std::string& value);
// Appends every property of the topic's section to the list as name=value
// lines, values as stored (escaped); the number appended. 0 and nothing
// appended for a missing list or a title the store does not hold.
int ReadObjectProperties(const std::string& title, TStringList* list);
// Makes the project object give its current properties file now (it opens
// the file when it holds none); called when a publication run begins.
void RefreshObjectPropertyFile();

// The escape of the properties file: CR LF -> "%13%10" (a lone CR or LF is
// a line break too, stored as CR LF), then "=" -> "%$%"; and back: "%$%" ->
// "=", then "%13%10" -> CR LF. Commas stay as they are.
std::string EncodePropertyValue(const std::string& text);
std::string DecodePropertyValue(const std::string& text);

// The marker cached for a property found nowhere.
inline constexpr const char* kNilProperty = "_NIL_";
