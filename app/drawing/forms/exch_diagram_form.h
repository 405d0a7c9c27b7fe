#pragma once
// The exchanger diagram window ExchDiagram: a thin view of the diagram's
// logic (app/drawing/exch_diagram.h), a child of the main window's area with
// a fixed border. The schematic is a picture of our own (a grey exchanger,
// the tube side's red arrow left to right, the X side's blue arrow bottom to
// top); the five captions are rebuilt from the case just before each paint.
// While loaded it is the main window's input drawing: the Diagram menu sets
// its CurrentMenu and calls its sb_CopyDiagram (the picture with its labels
// as SVG and as an image on the clipboard) and sb_PrintDiagram (the same on
// one page of the program's printer).

#include <QtGlobal>
#include <functional>
#include <memory>

#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/drawing/exch_diagram.h"

namespace keld::app::drawingforms {

// The schematic picture, SVG.
const char* exchangerSchematicSvg();

class ExchDiagram : public controls::Form {
  Q_OBJECT
  Q_PROPERTY(qint16 CurrentMenu READ CurrentMenu WRITE CurrentMenu)
 public:
  explicit ExchDiagram(QWidget* parent = nullptr);
  ~ExchDiagram() override;
  drawing::ExchDiagram& logic() { return logic_; }
  qint16 CurrentMenu() const { return logic_.CurrentMenu; }
  void CurrentMenu(qint16 menu) { logic_.CurrentMenu = menu; }
  // Rebuilds the captions and shows them.
  void refreshCaptions();
  Q_INVOKABLE void sb_CopyDiagram();
  Q_INVOKABLE void sb_PrintDiagram();

  controls::PictureBox* Pic_Exchanger = nullptr;
  controls::Label* Lab_ExchXOutlet = nullptr;
  controls::Label* Lab_ExchTubeInlet = nullptr;
  controls::Label* Lab_ExchTubeOutlet = nullptr;
  controls::Label* Lab_ExchXInlet = nullptr;
  controls::Label* Lab_ExchGeneral = nullptr;

 protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  bool event(QEvent* event) override;

 private:
  drawing::ExchDiagram logic_;
};

// Shows the diagram, making it when it does not exist (the special menus'
// seam); the window goes into the frame's area when one is given.
void showExchDiagram();
ExchDiagram* exchDiagramWindow();
// Where the diagram goes and how it registers as the input drawing.
struct DiagramHost {
  controls::MdiForm* frame = nullptr;
  std::function<void(QObject*)> setInputDrawing;
};
void setDiagramHost(DiagramHost host);

}  // namespace keld::app::drawingforms
