#pragma once
// The page set-up dialog of the printed drawings: the four page margins
// (top, bottom, left, right), typed in centimetres or inches or set with
// each row's scroll bar in millimetres, held in points.

#include <array>
#include <vector>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/scroll_bar.h"

namespace keld::app::textoutput {

class PageSetup final : public controls::Form {
  Q_OBJECT
 public:
  // The margins the dialog works on, points: top, bottom, left, right.
  explicit PageSetup(std::array<float, 4>& margins, QWidget* parent = nullptr);

  controls::Label* Label2;
  controls::Label* Label3;
  controls::Label* Label4;
  controls::Label* Label5;
  std::vector<controls::TextBox*> tbMargin;
  std::vector<controls::VScrollBar*> vsMargin;
  controls::CommandButton* cbOK;
  controls::CommandButton* cbCancel;

  void tbMargin_GotFocus(int Index);
  // keyAscii 0 after the call: the key was dropped.
  void tbMargin_KeyPress(int Index, int& KeyAscii);
  void vsMargin_Change(int Index);
  void cbOK_Click();
  void cbCancel_Click();
  float fn_fMarginFromText(int Index) const;
  void sb_ShowMargin(int Index, float margin);

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<float, 4>& margins_;
  // The texts as the form wrote them: a row the user did not change keeps
  // its margin exactly.
  std::array<std::string, 4> shown_;
};

// Shows the dialog modally on the four margins (top, bottom, left, right)
// and leaves in them what it stored: NORVDraw.PrinterMargins's dialog.
void showPageSetup(std::array<float, 4>& margins, QWidget* owner = nullptr);
// The printer page's height and width in points (the PDF page without a
// system printer).
std::array<double, 2> printerPagePoints();

}  // namespace keld::app::textoutput
