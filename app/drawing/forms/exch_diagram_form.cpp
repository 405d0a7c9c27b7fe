/*
 * Shows the exchanger diagram as a window of fixed size, inside the main window's area when a
 * frame is given and on its own otherwise. The logic object supplies positions and caption texts;
 * Form_Load turns them into control positions, renders the SVG schematic into the picture box and
 * registers the window through the host. refreshCaptions then copies the texts again at each
 * paint, copy and print. One QPointer holds the current window and one DiagramHost the frame and
 * the registration callback. Set the host before the window is first shown, because the frame is
 * read when the window is made.
 */
#include "app/drawing/forms/exch_diagram_form.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include "app/controls/print_form.h"
#include "app/controls/printer.h"
#include "app/controls/screen.h"
#include "app/util/services/case_names.h"

namespace keld::app::drawingforms {

namespace {

// The diagram's frame has a fixed single border: neither maximised nor
// minimised, also when the area maximises it with the other children.
class FixedBorder : public QObject {
 public:
  // The object name is a marker: Form_Load looks for it among the child window's direct children,
  // so a second load adds no second filter.
  explicit FixedBorder(QObject* parent) : QObject(parent) { setObjectName(kName); }
  static constexpr const char* kName = "keldFixedBorder";
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::WindowStateChange) {
      auto* sub = static_cast<QMdiSubWindow*>(watched);
      // The restore is queued because the state change is still being handled when this event
      // arrives. The child window is the call's context object, so the call is dropped if that
      // window is deleted first. The showNormal that follows raises another state change, but with
      // neither flag set, so this does not loop.
      if (sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))
        QMetaObject::invokeMethod(sub, [sub] { restoreDrawing(sub); }, Qt::QueuedConnection);
    }
    // False lets the child window handle the event itself as well.
    return false;
  }
  // The child window normal again, at the size of its fixed drawing: a
  // window that was minimised or shaded kept only its title bar's size.
  static void restoreDrawing(QMdiSubWindow* sub) {
    if (sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
      sub->showNormal();
    if (sub->isShaded()) sub->showNormal();
    // Form_Load's setFixedSize also set the minimum size, so minimumSize is the drawing's full
    // size even while the child window is small.
    if (QWidget* drawing = sub->widget()) {
      drawing->show();
      // The fixed drawing with the child window's border and title bar.
      const QSize whole = drawing->minimumSize().grownBy(sub->contentsMargins());
      if (sub->size() != whole) sub->resize(whole);
    }
  }
};

// The QPointer turns null by itself when the window is deleted, so a stale address is not handed
// out.
QPointer<ExchDiagram>& diagramWindow() {
  static QPointer<ExchDiagram> w;
  return w;
}

DiagramHost& host() {
  static DiagramHost h;
  return h;
}

// Cuts the fraction off instead of rounding: 12.9 becomes 12.
int twips(float v) { return static_cast<int>(v); }

void place(controls::Label* label, const drawing::ControlState& s) {
  label->Move(twips(s.left), twips(s.top), twips(s.width), twips(s.height));
}

// The captions' lines end in a carriage return; a label breaks them.
QString shown(const std::string& caption) {
  QString text = QString::fromStdString(caption);
  text.replace('\r', '\n');
  return text;
}

}  // namespace

// Coordinates are those of the view box, 3735 by 2055 with y growing downwards, and the renderer
// scales them to the picture box. The red arrow runs along y 1027 to its tip at x 3655; the blue
// one climbs x 1867 from y 1980 to its tip at y 20.
const char* exchangerSchematicSvg() {
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 3735 2055" width="3735" height="2055">
  <rect x="0" y="0" width="3735" height="2055" fill="#ffffff"/>
  <polygon points="700,420 3035,420 3035,1635 700,1635" fill="#c0c0c0" stroke="#808080" stroke-width="30"/>
  <polygon points="760,520 2975,520 2975,760 760,760" fill="#808080"/>
  <polygon points="760,1295 2975,1295 2975,1535 760,1535" fill="#808080"/>
  <polyline points="760,900 2975,900" fill="none" stroke="#808080" stroke-width="20"/>
  <polyline points="760,1030 2975,1030" fill="none" stroke="#808080" stroke-width="20"/>
  <polyline points="760,1160 2975,1160" fill="none" stroke="#808080" stroke-width="20"/>
  <polyline points="80,1027 3560,1027" fill="none" stroke="#ff0000" stroke-width="70"/>
  <polygon points="3655,1027 3520,937 3520,1117" fill="#ff0000"/>
  <polyline points="1867,1980 1867,110" fill="none" stroke="#0000ff" stroke-width="70"/>
  <polygon points="1867,20 1777,155 1957,155" fill="#0000ff"/>
</svg>
)svg";
}

// Makes the controls only; their positions, sizes and texts come in Form_Load. The form is their
// Qt parent and deletes them.
ExchDiagram::ExchDiagram(QWidget* parent) : controls::Form(parent) {
  setObjectName("ExchDiagram");
  Pic_Exchanger = new controls::PictureBox(this);
  Pic_Exchanger->setObjectName("Pic_Exchanger");
  Lab_ExchXOutlet = new controls::Label(this);
  Lab_ExchXOutlet->setObjectName("Lab_ExchXOutlet");
  Lab_ExchXOutlet->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Lab_ExchTubeInlet = new controls::Label(this);
  Lab_ExchTubeInlet->setObjectName("Lab_ExchTubeInlet");
  Lab_ExchTubeInlet->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Lab_ExchTubeOutlet = new controls::Label(this);
  Lab_ExchTubeOutlet->setObjectName("Lab_ExchTubeOutlet");
  Lab_ExchTubeOutlet->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Lab_ExchXInlet = new controls::Label(this);
  Lab_ExchXInlet->setObjectName("Lab_ExchXInlet");
  Lab_ExchXInlet->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Lab_ExchGeneral = new controls::Label(this);
  Lab_ExchGeneral->setObjectName("Lab_ExchGeneral");
  Lab_ExchGeneral->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A line longer than its label goes on below, whole.
  for (controls::Label* l :
       {Lab_ExchXOutlet, Lab_ExchTubeInlet, Lab_ExchTubeOutlet, Lab_ExchXInlet, Lab_ExchGeneral})
    l->setWordWrap(true);
}

// Covers a window deleted without an unload. After Form_Unload the shared pointer no longer names
// this window, so a newer diagram opened before the delayed deletion keeps its registration.
ExchDiagram::~ExchDiagram() {
  if (host().setInputDrawing && diagramWindow().data() == this) host().setInputDrawing(nullptr);
}

void ExchDiagram::Form_Load() {
  // The logic's load comes first: the caption, positions and sizes below are read from it.
  logic_.Form_Load();
  Caption(logic_.caption);
  const drawing::ControlState& p = logic_.Pic_Exchanger;
  Pic_Exchanger->Move(twips(p.left), twips(p.top), twips(p.width), twips(p.height));
  QSvgRenderer renderer{QByteArray(exchangerSchematicSvg())};
  // The pixmap takes the picture box's pixel size, so the box has to be moved to its final size
  // before this.
  QPixmap picture(Pic_Exchanger->size());
  picture.fill(Qt::white);
  {
    // The block ends the painter before the pixmap is handed on.
    QPainter painter(&picture);
    renderer.render(&painter);
  }
  Pic_Exchanger->Picture(picture);
  place(Lab_ExchXOutlet, logic_.Lab_ExchXOutlet);
  place(Lab_ExchTubeInlet, logic_.Lab_ExchTubeInlet);
  place(Lab_ExchTubeOutlet, logic_.Lab_ExchTubeOutlet);
  place(Lab_ExchXInlet, logic_.Lab_ExchXInlet);
  place(Lab_ExchGeneral, logic_.Lab_ExchGeneral);
  // A fixed client area at the frame's upper left corner.
  const QSize client(controls::Screen::toPixelsX(twips(logic_.formWidth)),
                     controls::Screen::toPixelsY(twips(logic_.formHeight)));
  setFixedSize(client);
  if (QMdiSubWindow* sub = subWindow()) {
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                        Qt::MSWindowsFixedSizeDialogHint);
    sub->setOption(QMdiSubWindow::RubberBandResize, false);
    // The filter belongs to the child window and lives as long as it does.
    if (!sub->findChild<QObject*>(FixedBorder::kName, Qt::FindDirectChildrenOnly))
      sub->installEventFilter(new FixedBorder(sub));
    // The filter sees only later changes; a child window that is already maximised or minimised is
    // put right here.
    if (sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) sub->showNormal();
    sub->move(0, 0);
  } else {
    Left(twips(logic_.formLeft));
    Top(twips(logic_.formTop));
  }
  refreshCaptions();
  if (host().setInputDrawing) host().setInputDrawing(this);
}

void ExchDiagram::Form_Unload(int&) {
  if (host().setInputDrawing) host().setInputDrawing(nullptr);
  // Forgetting the window now makes the next showExchDiagram build a new one, even before this one
  // is deleted.
  if (diagramWindow().data() == this) diagramWindow() = nullptr;
  // Deletion waits for the event loop, since the window's own code is still running.
  deleteLater();
}

// Sets a label's text only when it differs. Setting it can ask for a repaint, and event() calls
// this at each paint, so setting it unconditionally could keep the window painting.
void ExchDiagram::refreshCaptions() {
  logic_.captions();
  const auto set = [](controls::Label* l, const std::string& caption) {
    const QString text = shown(caption);
    if (l->text() != text) l->setText(text);
  };
  set(Lab_ExchXOutlet, logic_.Lab_ExchXOutlet.caption);
  set(Lab_ExchTubeInlet, logic_.Lab_ExchTubeInlet.caption);
  set(Lab_ExchTubeOutlet, logic_.Lab_ExchTubeOutlet.caption);
  set(Lab_ExchXInlet, logic_.Lab_ExchXInlet.caption);
  set(Lab_ExchGeneral, logic_.Lab_ExchGeneral.caption);
}

bool ExchDiagram::event(QEvent* e) {
  // Every repaint shows the input of that moment: the captions are rebuilt
  // just before the window paints.
  if (e->type() == QEvent::Paint) refreshCaptions();
  return controls::Form::event(e);
}

void ExchDiagram::sb_CopyDiagram() {
  // The input may have changed since the last paint, so the captions are rebuilt before anything
  // is rendered.
  refreshCaptions();
  QByteArray svg;
  {
    // The painter, the generator and the buffer are destroyed in that order at the end of the
    // block; only then is the SVG text complete and ready for the clipboard.
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // Size and view box are equal, so one SVG unit is one window pixel.
    generator.setSize(size());
    generator.setViewBox(rect());
    generator.setTitle("Process Diagram");
    QPainter painter(&generator);
    render(&painter);
  }
  auto* data = new QMimeData;
  data->setData("image/svg+xml", svg);
  data->setImageData(grab().toImage());
  // The clipboard takes ownership of the data object.
  QApplication::clipboard()->setMimeData(data);
}

void ExchDiagram::sb_PrintDiagram() {
  refreshCaptions();
  controls::PrintForm(*this, controls::Printer::current(), caseDocumentName("diagram"),
                     gsCaseFolder);
}

// Null when no diagram has been opened or the last one was unloaded.
ExchDiagram* exchDiagramWindow() { return diagramWindow().data(); }

void setDiagramHost(DiagramHost h) { host() = std::move(h); }

void showExchDiagram() {
  ExchDiagram* w = diagramWindow().data();
  if (!w) {
    w = new ExchDiagram;
    diagramWindow() = w;
    // Form_Load chooses its placement by whether a child window surrounds the form, so the form
    // joins the area before Show.
    if (host().frame) host().frame->addChild(w);
  }
  w->Show(controls::vbModeless);
  // Brought back whatever became of it: minimised, shaded or arranged.
  if (QMdiSubWindow* sub = w->subWindow()) FixedBorder::restoreDrawing(sub);
  w->SetFocus();
  w->refreshCaptions();
}

}  // namespace keld::app::drawingforms
