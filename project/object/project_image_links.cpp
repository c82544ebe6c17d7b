/*
 * Answers the toolbox's image-routine queries from the project object that VrProject() returns,
 * looking it up again on every call so that nothing is held between calls. When there is no
 * project object, ProjectFolder and ApplyBulletStyle defer to the TImageRoutinesLinks default. The
 * other methods return an empty value, false or nullptr, or do nothing.
 */
#include "project/object/project_image_links.h"

#include "project/containers/keyword_store.h"
#include "project/object/vr_project.h"
#include "services/ini/string_lists.h"

std::string TProjectImageLinks::ProjectFolder() {
  const TkaskVrProject* p = VrProject();
  return p != nullptr ? p->ProjectFolder : TImageRoutinesLinks::ProjectFolder();
}

std::vector<std::string> TProjectImageLinks::LinkedProjectFolders() {
  TkaskVrProject* p = VrProject();
  std::vector<std::string> folders;
  // No project object, or a project whose LinkedProjectFolders flag is off, yields an empty list.
  // The folders are copied as stored, with no trailing delimiter added.
  if (p == nullptr || !p->LinkedProjectFolders) return folders;
  const TFastStringList& linked = p->LinkedFolders();
  for (int i = 0; i < linked.Count(); ++i) folders.push_back(linked[i]);
  return folders;
}

TFastStringList* TProjectImageLinks::PathCache() {
  TkaskVrProject* p = VrProject();
  // This is the project's own cache, not a copy, and the caller does not own it. Without a project
  // object the answer is nullptr rather than the base default.
  return p != nullptr ? p->PathCache.get() : nullptr;
}

bool TProjectImageLinks::KeywordPictures(const std::string& keyword, std::vector<std::string>& pictures) {
  TkaskVrProject* p = VrProject();
  if (p == nullptr || !p->ImageKeywords) return false;
  const TStringList* list = p->ImageKeywords->GetKeyWordTopics(keyword);
  if (list == nullptr) return false;
  // The topics are appended to whatever the caller's vector already holds. True means the keyword
  // exists in the store, even if its list is empty.
  for (int i = 0; i < list->Count(); ++i) pictures.push_back((*list)[i]);
  return true;
}

bool TProjectImageLinks::PictureHasKeyword(const std::string& picture, const std::string& keyword) {
  TkaskVrProject* p = VrProject();
  if (p == nullptr || !p->ImageKeywords) return false;
  const TkaskTopicKeyWord* entry = p->ImageKeywords->FindTopic(picture);
  // IndexOfKeyWord gives a negative index when the picture's entry lacks the keyword.
  return entry != nullptr && entry->IndexOfKeyWord(keyword) >= 0;
}

std::string TProjectImageLinks::ProjectVariable(const std::string& name) {
  TkaskVrProject* p = VrProject();
  return p != nullptr ? p->GetProjectVariable(name) : std::string();
}

std::string TProjectImageLinks::SecondLanguageCode() {
  TkaskVrProject* p = VrProject();
  return p != nullptr ? p->GetLanguageCode() : std::string();
}

void TProjectImageLinks::CopyPictureTexts(const std::string& from, const std::string& to) {
  TkaskVrProject* p = VrProject();
  if (p == nullptr) return;
  // The target's alt text and long description are overwritten with the source's, including when
  // the source's are empty.
  p->SetImageAlt(to, p->GetImageAlt(from));
  p->SetImageLongDesc(to, p->GetImageLongDesc(from));
}

void TProjectImageLinks::ApplyBulletStyle(TRoundedPanelLook& look) {
  if (TkaskVrProject* p = VrProject()) p->ApplyBulletStyle(look);
  else TImageRoutinesLinks::ApplyBulletStyle(look);
}
