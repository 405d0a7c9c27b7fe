#pragma once
// The toolbar and its image list as the program's main window uses them.
// Buttons are addressed by a string key or by their 1-based position; a push
// button shows a picture of the image list (1-based), has a tool tip and a
// description, and is enabled or not; a separator has neither picture nor
// click. A button is inserted at a 1-based position (0: at the end).

#include <QPixmap>
#include <QToolBar>
#include <memory>
#include <string>
#include <vector>

class QAction;

namespace keld::app::controls {

class ImageList {
 public:
  // Appends a picture; returns its 1-based position.
  int Add(const QPixmap& picture);
  int Count() const { return static_cast<int>(images_.size()); }
  // The picture at a 1-based position; throws out_of_range outside the list.
  const QPixmap& Picture(int index) const;
  void Clear() { images_.clear(); }

 private:
  std::vector<QPixmap> images_;
};

// The button code of a mouse event: 1 left, 2 right, 4 middle, 0 any other.
int vbMouseButton(Qt::MouseButton button);

inline constexpr int tbrDefault = 0;
inline constexpr int tbrSeparator = 3;

class ToolButton {
 public:
  ToolButton(std::string key, int style, int image, QAction* action)
      : key_(std::move(key)), style_(style), image_(image), action_(action) {}
  const std::string& Key() const { return key_; }
  int Style() const { return style_; }
  int Image() const { return image_; }
  std::string ToolTipText() const;
  void ToolTipText(const std::string& text);
  const std::string& Description() const { return description_; }
  void Description(const std::string& text) { description_ = text; }
  bool Enabled() const;
  void Enabled(bool value);
  QAction* action() const { return action_; }

 private:
  std::string key_;
  int style_;
  int image_;
  std::string description_;
  QAction* action_;
};

class Toolbar : public QToolBar {
  Q_OBJECT
 public:
  explicit Toolbar(QWidget* parent = nullptr);
  ~Toolbar() override;

  void ImageList(const controls::ImageList* list) { images_ = list; }
  const controls::ImageList* ImageList() const { return images_; }
  // Inserts a button at the 1-based position (0: at the end); image 0 means
  // none. Throws invalid_argument for a key already on the bar and
  // out_of_range for a position beyond the end or a picture not in the list.
  ToolButton& Add(int index, const std::string& key, const std::string& caption, int style,
                  int image = 0);
  // The button of that key, or null.
  ToolButton* Button(const std::string& key) const;
  // The button at the 1-based position; throws out_of_range outside the bar.
  ToolButton& Button(int index) const;
  // Removes the button of that key; throws out_of_range when it is not there.
  void Remove(const std::string& key);
  int Count() const { return static_cast<int>(buttons_.size()); }
  // The 1-based position of a key, 0 when not on the bar.
  int Position(const std::string& key) const;
  std::vector<std::string> Keys() const;

  std::string HelpFile;
  std::int32_t HelpContextID = 0;

 signals:
  void ButtonClick(const std::string& key);
  // A mouse button released over the bar itself (not over a button): its
  // code (vbMouseButton), the shift state (vbShiftState), the position in
  // twips.
  void MouseUp(int button, int shift, int x, int y);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const controls::ImageList* images_ = nullptr;
  std::vector<std::unique_ptr<ToolButton>> buttons_;
};

}  // namespace keld::app::controls
