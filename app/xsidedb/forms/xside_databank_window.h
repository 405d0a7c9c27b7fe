#pragma once
// The X-side user databank window frmXsideDB ("X-side Performance
// Databank"): the entries of XSUSER.DAT in a list, the chosen entry's tube
// and fin geometry and performance data in the case's units, and OK, which
// makes the entry the case's choice for the fin that asked for it. A
// top-level window without owner that does not block the main window; one
// instance, made when shown while none exists and deleted on OK and Cancel.
// The logic is app/xsidedb; this is a thin view over it.

#include <cstdint>
#include <vector>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/xsidedb/xsidedb_logic.h"

namespace keld::app::xsidedb {

class frmXsideDB : public controls::Form {
  Q_OBJECT
 public:
  explicit frmXsideDB(QWidget* parent = nullptr);
  ~frmXsideDB() override;

  controls::Label* Label1 = nullptr;
  controls::Label* Label2 = nullptr;
  controls::ComboBox* Combo1 = nullptr;
  std::vector<controls::Label*> Label3;   // 0 to 19
  std::vector<controls::TextBox*> Text1;  // 0 to 17
  std::vector<controls::Label*> Label4;   // 0 to 10
  controls::CommandButton* Command1 = nullptr;
  controls::CommandButton* Command2 = nullptr;

  // The fin that asked for the databank and the tabbed form it was shown
  // from, recorded each time the window is shown; OK uses these.
  std::int16_t source = 0;
  std::int16_t fromForm = -1;
  int entries = 0;

  void Combo1_Click();
  void Command1_Click();
  void Command2_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void place();
  EntryBlock block_;
};

// The window's one instance, or null.
frmXsideDB* xsideDatabankWindow();
// Shows the window for giXsdbSource and the current tabbed form: made and
// loaded while none exists, else only brought forward with the source and
// form recorded again.
void showXsideDatabankWindow();
// Installs showXsideDatabankWindow() behind showXsideDatabank(), and takes
// it away again.
void installXsideDatabankWindow();
void uninstallXsideDatabankWindow();

}  // namespace keld::app::xsidedb
