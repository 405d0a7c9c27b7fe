/*
 * Offers the five output files of the current case as check boxes and prints the ticked ones. One
 * order ties the steps together: brief output, line printer, 80 column, physical property, error
 * log. Index i means the same file in the enabled flags, the box arrays, the ticks and the
 * extensions, so a change of order must be made in all of them. Form_Load sets the boxes from the
 * files found, and OK passes the ticks to printOutputFiles and closes.
 */
#include "app/files/forms/prfiles.h"

#include <QPointer>
#include <algorithm>

#include "app/controls/printer.h"
#include "app/files/print_files.h"
#include "app/util/main_window_services.h"
#include "app/util/services/case_names.h"

namespace keld::app::textoutput {

PRFILES::PRFILES(QWidget* parent) : Form(parent) {
  setObjectName("PRFILES");
  setWindowFlag(Qt::Dialog, true);
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
  Caption("Printer Output Files");
  cmd_OK = new controls::CommandButton("&OK", this);
  cmd_OK->setObjectName("cmd_OK");
  cmd_OK->Default(true);
  cmd_OK->Move(3240, 240, 975, 375);
  cmd_Cancel = new controls::CommandButton("Cancel", this);
  cmd_Cancel->setObjectName("cmd_Cancel");
  cmd_Cancel->Cancel(true);
  cmd_Cancel->Move(3240, 720, 975, 375);
  Frame1 = new controls::Frame("Print Selection", this);
  Frame1->setObjectName("Frame1");
  Frame1->Move(120, 120, 3015, 2295);
  const auto box = [this](const char* name, const char* caption, int top, int width) {
    auto* b = new controls::CheckBox(caption, Frame1);
    b->setObjectName(name);
    // The design's width, or what the caption needs in the font in use,
    // within the frame.
    const int needed = controls::Screen::toTwipsX(b->sizeHint().width());
    // The upper limit is 3015 - 240 - 60 = 2715 twips, which leaves 60 free at the frame's right
    // edge. A caption needing 2600 in a box designed 2295 wide gets 2600; one needing 3000 gets
    // 2715.
    b->Move(240, top, std::min(std::max(width, needed), 3015 - 240 - 60), 255);
    return b;
  };
  ckb_vdu = box("ckb_vdu", "&Brief Output", 360, 1935);
  ckb_lp = box("ckb_lp", "&Line Printer ", 720, 1935);
  ckb_tt = box("ckb_tt", "80 &Column ", 1080, 2055);
  ckb_pp = box("ckb_pp", "&Physical Property", 1440, 2295);
  ckb_ew = box("ckb_ew", "&Error / Message Log", 1800, 1935);
  // The tab order: OK, Cancel, the frame, then Line Printer, 80 Column,
  // Physical Property, Brief Output, Error / Message Log.
  int tab = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{cmd_OK, cmd_Cancel, Frame1, ckb_lp, ckb_tt,
                                                    ckb_pp, ckb_vdu, ckb_ew})
    controls::placeInTabOrder(w, tab++);
  setFixedSize(controls::Screen::toPixelsX(4365), controls::Screen::toPixelsY(2520));
  connect(cmd_OK, &QPushButton::clicked, this, [this] { cmd_OK_Click(); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { cmd_Cancel_Click(); });
}

void PRFILES::Form_Load() {
  // Asked at each load, so the boxes follow the files as they are then, and ticks from an earlier
  // showing are cleared.
  const std::array<bool, 5> on = printableFiles(gsCaseStem);
  const std::array<controls::CheckBox*, 5> boxes = {ckb_vdu, ckb_lp, ckb_tt, ckb_pp, ckb_ew};
  for (int i = 0; i < 5; ++i) {
    boxes[i]->setEnabled(on[i]);
    boxes[i]->Value(0);
  }
}

void PRFILES::cmd_OK_Click() {
  const std::array<controls::CheckBox*, 5> boxes = {ckb_vdu, ckb_lp, ckb_tt, ckb_pp, ckb_ew};
  std::array<bool, 5> ticked{};
  for (int i = 0; i < 5; ++i)
    ticked[i] = boxes[i]->isEnabled() && boxes[i]->Value() == 1;
  controls::Printer& printer = controls::Printer::current();
  const auto extensions = printFileExtensions();
  // Takes the part after the last slash: "/cases/other" gives "other". Without a slash, rfind
  // returns npos, and adding 1 wraps it to 0, so the whole stem is used.
  const std::string name = gsCaseStem.substr(gsCaseStem.rfind('/') + 1);
  printOutputFiles(printer, gsCaseStem, ticked, [&](int file) {
    // Names the document after its file, for example "other.KDL", so that the ticked files do not
    // share one target.
    printer.documentTarget(name + extensions[static_cast<std::size_t>(file)], gsCaseFolder);
  });
  Unload(controls::vbFormCode);
}

void PRFILES::cmd_Cancel_Click() { Unload(controls::vbFormCode); }

bool PRFILES::fn_ReadAndPrintFile(std::string_view text) {
  return app::fn_ReadAndPrintFile(controls::Printer::current(), text);
}

void showPrintFiles(QWidget* owner) {
  // The QPointer becomes null if the dialog is destroyed during the modal showing, so it is not
  // deleted twice.
  QPointer<PRFILES> dialog = new PRFILES(owner);
  dialog->setWindowFlag(Qt::Window, true);
  dialog->setWindowFlag(Qt::Dialog, true);
  dialog->Show(controls::vbModal);
  if (dialog) {
    if (dialog->Loaded()) dialog->Unload(controls::vbFormCode);
    delete dialog;
  }
}

}  // namespace keld::app::textoutput
