#pragma once
// DataBrowser, the one control of the library NORVDataBrowser: a host
// window places it on itself, hands it a data set (Database) or lets it make
// its own (Attach), names an input file, and from then on the control shows
// that case as a tree of input forms, stream pages and results, the selected
// tab in its input-controls panel, and tells the host what happens through
// its signals.
//
// The control decides nothing itself: its state and every rule live in
// BrowserCore (browser/logic), which this widget shows. Geometry is kept in
// twips, 15 to a pixel.
//
// The public members follow the control's interface in slot order;
// properties are Qt properties, methods slots. Signals are in event-number
// order; arguments the host may change are references, so the host connects
// them directly. A public member that fails throws BrowserError with the
// failing part's text; a handler that Qt started (a click, a key, a data-set
// event) lets no exception out but raises BrowserEvent with "Error" and the
// text.

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "browser/control/input_controls.h"
#include "browser/control/pictures.h"
#include "browser/control/thermo_control.h"
#include "browser/logic/thermo.h"
#include "browser/logic/browser_core.h"
#include "browser/logic/view_layout.h"

class QComboBox;
class QLabel;
class QScrollBar;
class QSplitter;
class QTextBrowser;
class QToolBar;
class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace keld::browser {

inline constexpr std::int32_t kTwipsPerPixel = 15;
// The splitter's settings (twips): the tree's width at creation, the
// minimum and the bar's width.
inline constexpr std::int32_t kSplitterLeft = 2000, kSplitterMinimum = 30, kSplitterWidth = 30;

class DataBrowser : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QObject* ATVBrowser READ ATVBrowser)
  Q_PROPERTY(bool InputControlsVisible READ InputControlsVisible WRITE InputControlsVisible)
  Q_PROPERTY(QObject* Controls READ Controls WRITE Controls)
  Q_PROPERTY(QObject* Container READ Container WRITE Container)
  Q_PROPERTY(QString InputFilename READ InputFilename WRITE InputFilename)
  Q_PROPERTY(qint32 RequiredItemColour READ RequiredItemColour WRITE RequiredItemColour)
  Q_PROPERTY(qint16 SelectedFormIndex READ SelectedFormIndex)
  Q_PROPERTY(qint32 ErrorItemColour READ ErrorItemColour WRITE ErrorItemColour)
  Q_PROPERTY(qint32 WarningItemColour READ WarningItemColour WRITE WarningItemColour)
  Q_PROPERTY(qint32 DefaultTextColour READ DefaultTextColour WRITE DefaultTextColour)
  Q_PROPERTY(qint16 SelectedTabIndex READ SelectedTabIndex)
  Q_PROPERTY(qint32 WindowHandle READ WindowHandle WRITE WindowHandle)
  Q_PROPERTY(QString SaveFilename READ SaveFilename WRITE SaveFilename)

 public:
  explicit DataBrowser(QWidget* parent = nullptr);
  ~DataBrowser() override;

  // ---- the interface, in slot order ----
 public slots:
  qint32 FindInputItem(qint16& RecordNumber, qint16& ItemNumber);             // 0
  QVariant Attach(QObject* objApp = nullptr);                                  // 1
  bool Attach2(QObject* objApp, QObject* container);                           // 2
  void UnloadControl() {}                                                      // 3
 public:
  QObject* ATVBrowser() const { return nullptr; }                              // 4
 public slots:
  qint32 SetupTreeView(qint32& Index);                                         // 5
 public:
  bool InputControlsVisible() const;                                           // 6
  void InputControlsVisible(bool visible);                                     // 7
  void Database(std::shared_ptr<datamodel::DBDataSet> dataSet);                // 8
 public slots:
  void CheckOnForeignDataChanged() {}                                          // 9
 public:
  QObject* Controls() const { return nullptr; }                                // 10
  void Controls(QObject*) {}                                                   // 11
 public slots:
  void ShowWhatsThisHelp(bool) {}                                              // 12
 public:
  QObject* Container() const { return nullptr; }                               // 13
  void Container(QObject*) {}                                                  // 14
  const std::shared_ptr<datamodel::colDataItems>& DataItemCollection() const { return m_colDataItems; }  // 15
  void DataItemCollection(std::shared_ptr<datamodel::colDataItems> items);     // 16
 public slots:
  qint32 Refresh();                                                            // 17
 public:
  QString InputFilename() const;                                               // 18
  void InputFilename(const QString& path);                                     // 19
 public slots:
  qint32 SetupTreeViewSpecial(qint32& Index);                                  // 20
 public:
  qint32 RequiredItemColour() const { return UCInput1->RequiredColour; }       // 21
  void RequiredItemColour(qint32 c) { UCInput1->RequiredColour = c; }          // 22
  qint16 SelectedFormIndex();                                                  // 23
 public slots:
  qint32 SelectNode(QString& NodeString, QString& ParentString);               // 24
  qint32 SetTabFocus();                                                        // 25
 public:
  qint32 ErrorItemColour() const { return UCInput1->ErrorColour; }             // 26
  void ErrorItemColour(qint32 c) { UCInput1->ErrorColour = c; }                // 27
 public slots:
  qint32 Paint();                                                              // 28
 public:
  qint32 WarningItemColour() const { return UCInput1->WarningColour; }         // 29
  void WarningItemColour(qint32 c) { UCInput1->WarningColour = c; }            // 30
  qint32 DefaultTextColour() const { return UCInput1->TextColour; }            // 31
  void DefaultTextColour(qint32 c) { UCInput1->TextColour = c; }               // 32
 public slots:
  qint32 ValidateControls();                                                   // 33
 public:
  qint16 SelectedTabIndex();                                                   // 34
  platform::Ref<engine::server::IEngineRun> Engine() const { return m_objHostEngine; }  // 35
  void Engine(platform::Ref<engine::server::IEngineRun> engine) { m_objHostEngine = std::move(engine); }  // 36
  qint32 WindowHandle() const { return UCInput1->HostWindowHandle; }           // 37
  void WindowHandle(qint32 h) { UCInput1->HostWindowHandle = h; }              // 38
 public slots:
  QVariant Activate();                                                         // 39
  qint32 RefreshAfterRun();                                                    // 40
 public:
  QString SaveFilename() const;                                                // 41
  void SaveFilename(const QString& path);                                      // 42
 public slots:
  QVariant ResizeBrowser();                                                    // 43

 public:
  // The unit set of a units-list position: 0 to 3 give 1 to 4, 5 gives 6,
  // any other 0.
  static std::int16_t unitSetOfPosition(std::int32_t position);

 signals:
  void BrowserEvent(QString& EventName, QString& Params);                                 // 1
  void DataChanged(qint16& iItemIndex);                                                   // 2
  void DataItemCollectionChanged();                                                       // 3
  void BrowserMouseUp(qint16& Button, QString& TabCaption, qint16& FormIndex, qint16& TabIndex);  // 4
  void TreeviewNodeDeleting(keld::browser::TreeNode& Node);                               // 5
  void Help(qint32& iHelpIndex);                                                          // 6
  void NodeClick(QString& ProgramName, QString& TabCaption, qint16& FormIndex, qint16& TabIndex);  // 7
  void UnitsConversion(qint16& iUnits, bool& Done, bool& Cancelled);                      // 8
  void ItemSelected(QString& Item);                                                       // 9
  void PopulateSpecialCombo(QString& strValues, QString& EnumerationTag);                 // 12

 public:
  // ---- the children, under their names ----
  // (Null until the constructor makes them: the tree's events reach the
  // event filter, which compares with the container, before the container
  // is made.)
  QWidget* OcxContainer = nullptr;
  QWidget* Picture2 = nullptr;
  QScrollBar* VScroll1 = nullptr;
  QScrollBar* HScroll1 = nullptr;
  QWidget* PicPreview = nullptr;
  QWidget* Picture1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QSplitter* NORVSplitter1 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QTextBrowser* WebBrowser1 = nullptr;
  InputControls* UCInput1 = nullptr;
  NORVThermo* NORVThermo1 = nullptr;
  // The thermo control's unit system.
  thermo::ThermoUnitSystem m_UnitSystem;
  ImageList ImageList2;
  QToolBar* Toolbar1 = nullptr;
  QComboBox* ImageCombo1 = nullptr;
  QWidget* StatusBar1 = nullptr;
  ImageList ImageList1;
  ImageList imgToolbar;
  ImageList imgTreeView;

  // The logic the widgets show.
  BrowserCore core;

  // ---- what the widgets show, for the host and the tests ----
  // The tree item of a node and the node of an item.
  QTreeWidgetItem* itemOf(const TreeNode* node) const;
  TreeNode* nodeOf(const QTreeWidgetItem* item) const;
  // The toolbar's action of a 1-based button index.
  QAction* toolbarAction(std::int32_t index) const;
  QMenu* runMenu() const { return runMenu_; }
  // The picture key and tool tip a status panel (1 to 4) shows.
  QLabel* statusPanel(std::int32_t index) const;
  // The splitter's position and minimum, in twips.
  std::int32_t splitterPosition() const;
  void splitterPosition(std::int32_t twips);
  std::int32_t splitterMinimum() const { return kSplitterMinimum; }
  // The view-area layout last applied.
  const ViewLayout& viewLayout() const { return layout_; }

  // ---- the handlers the widgets start (public so tests drive them) ----
  void TreeView1_NodeClick(TreeNode* node);
  void TreeView1_KeyDown(std::int16_t keyCode);
  void Toolbar1_ButtonClick(const std::string& key);
  void Toolbar1_ButtonMenuClick(std::int32_t index);
  void ImageCombo1_Click(std::int32_t position);
  void Combo1_Click(std::int32_t position);
  void OcxContainer_Resize();
  void sb_ShowOutputPage();
  // Shows what BrowserCore holds: tree, lists, toolbar, status panels.
  void sync();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs a handler that Qt started: an exception becomes BrowserEvent
  // ("Error", text).
  void guarded(const std::function<void()>& handler);
  // The stream page's keep-changes step over the thermo control.
  void keepPropertyChanges();
  // Runs a public member: an exception becomes BrowserError.
  template <class F> auto member(F&& f) -> decltype(f());
  void raiseError(const std::string& text);
  void connectDatabase(const std::shared_ptr<datamodel::DBDataSet>& ds);
  void disconnectDatabase();
  void onPanelEvent(int number, const InputEventArgs& args);
  void syncTree();
  void syncLists();
  void syncToolbar();
  void syncStatus();
  void showView(BrowserView view);
  void followKeyboardSelection();
  QWidget* shownView() const;
  void applyLayout();
  void scrollView();

  std::shared_ptr<datamodel::colDataItems> m_colDataItems;
  std::shared_ptr<datamodel::DBDataSet> m_objDatabase;
  std::uint64_t errorConnection_ = 0, requiredConnection_ = 0, streamsConnection_ = 0;
  platform::Ref<engine::server::IEngineRun> m_objHostEngine;
  platform::Ref<platform::Unknown> m_objOutputPage;
  std::map<const TreeNode*, QTreeWidgetItem*> items_;
  std::map<const QTreeWidgetItem*, TreeNode*> nodes_;
  std::vector<TreeNode*> shownNodes_;
  std::vector<QAction*> actions_;
  QMenu* runMenu_ = nullptr;
  std::array<QLabel*, 4> panels_{};
  ViewLayout layout_;
  bool syncing_ = false;
};

}  // namespace keld::browser
