#pragma once
// The project object's answers to the image routines of the toolbox: the
// project's folders and linked projects, the shared path cache, the picture
// keywords, variables and texts, and the numbered-bullet style. Without a
// project object each answers as the interface's default; the composition
// root makes and installs one for the run.
#include "services/toolbox/image_routines.h"

class TProjectImageLinks : public TImageRoutinesLinks {
 public:
  std::string ProjectFolder() override;
  std::vector<std::string> LinkedProjectFolders() override;
  TFastStringList* PathCache() override;
  bool KeywordPictures(const std::string& keyword, std::vector<std::string>& pictures) override;
  bool PictureHasKeyword(const std::string& picture, const std::string& keyword) override;
  std::string ProjectVariable(const std::string& name) override;
  std::string SecondLanguageCode() override;
  void CopyPictureTexts(const std::string& from, const std::string& to) override;
  void ApplyBulletStyle(TRoundedPanelLook& look) override;
};
