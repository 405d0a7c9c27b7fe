#pragma once
// The data browser's image lists, drawn by the control itself at 16 x 16
// pixels: the node pictures of the tree and the selection list ("Checked",
// "SomeChecked", "UnChecked", "Nothing", "Error"), the status-bar pictures
// ("Match", "Unmatch", "Results", "NoResults", "InputComplete",
// "InputIncomplete") and the toolbar's ("UpOneLevel", "HideFolderList",
// "GoBack", "GoForward", "PreviousForm", "NextForm", "Next",
// "EnableNumericalConversionOld", "DisableRun", "RunMenu", "EnableRun",
// "EnableNumericalConversion").

#include <QIcon>
#include <map>
#include <string>
#include <vector>

namespace keld::browser {

class ImageList {
 public:
  explicit ImageList(const std::vector<std::string>& keys);
  // The picture of a key; an empty icon for a key the list does not hold.
  QIcon Item(const std::string& key) const;
  bool Has(const std::string& key) const { return icons_.count(key) != 0; }
  const std::vector<std::string>& Keys() const { return keys_; }

 private:
  std::vector<std::string> keys_;
  std::map<std::string, QIcon> icons_;
};

// The keys of each list.
const std::vector<std::string>& nodePictureKeys();
const std::vector<std::string>& statusPictureKeys();
const std::vector<std::string>& toolbarPictureKeys();

}  // namespace keld::browser
