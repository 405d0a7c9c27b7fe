/*
 * Ties a set of Qt widgets (toolbar, units and selection lists, folder tree, view area, status
 * panels) to the logic object core, which keeps its own plain copy of what they show. A user
 * action goes from a Qt signal or the event filter through guarded() into core, and sync() then
 * copies core's state back into the widgets. Calls from the host run the same way inside member(),
 * which throws failures where guarded() reports them as an event. In the other direction core
 * reaches the widgets and the Qt signals through core.hooks, filled in the constructor and emptied
 * in the destructor. Sizes are held in twips in core and layout_, and become pixels only at the
 * widgets.
 */
#include "browser/control/data_browser.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <filesystem>

#include "browser/control/output_page.h"
#include "browser/logic/attach_rules.h"
#include "browser/logic/thermo_view.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/error_info.h"
#include "platform/ui.h"

namespace keld::browser {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Integer division drops the remainder, so a length taken from twips to pixels and back can shrink
// by less than one pixel. Pixels to twips and back is exact.
int pixels(std::int32_t twips) { return twips / kTwipsPerPixel; }
std::int32_t twipsOf(int px) { return px * kTwipsPerPixel; }

QRect pixelRect(const TwipsRect& r) {
  return QRect(pixels(r.left), pixels(r.top), pixels(r.width), pixels(r.height));
}

// The text of the failure a member met.
std::string failureText(const std::exception& e) {
  const std::string text = e.what();
  return text.empty() ? std::string("The data browser met an unknown error.") : text;
}

}  // namespace

// Runs the body of a host call. A BrowserError passes through unchanged, and another standard
// exception leaves as a BrowserError carrying its text, so the host has one error type to handle.
// A throw leaves the lambda at once, so a sync() at its end does not run, whereas guarded() syncs
// on both paths.
template <class F> auto DataBrowser::member(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const BrowserError&) {
    throw;
  } catch (const std::exception& e) {
    throw BrowserError(failureText(e));
  }
}

DataBrowser::DataBrowser(QWidget* parent)
    : QWidget(parent),
      ImageList2([] {
        // Five more keys are joined to the status picture keys, because the list is given its
        // whole set of keys when it is constructed.
        std::vector<std::string> keys = statusPictureKeys();
        for (const char* k : {"GoBack", "GoForward", "PreviousForm", "NextForm", "Next"}) keys.push_back(k);
        return keys;
      }()),
      ImageList1(nodePictureKeys()),
      imgToolbar(toolbarPictureKeys()),
      imgTreeView(nodePictureKeys()) {
  setObjectName("DataBrowser");
  registerOutputPage();

  // The top row: the toolbar, the units list and the selection list.
  Picture1 = new QWidget(this);
  Picture1->setObjectName("Picture1");
  auto* row = new QHBoxLayout(Picture1);
  row->setContentsMargins(2, 2, 2, 2);
  Toolbar1 = new QToolBar(Picture1);
  Toolbar1->setObjectName("Toolbar1");
  Toolbar1->setIconSize(QSize(16, 16));
  Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Buttons are counted from 1 and actions_ from 0, so button i sits at actions_[i - 1].
  // Separators are pushed too. Leaving them out would shift the later entries, and syncToolbar()
  // would then write one button's state onto another's action.
  for (std::int32_t i = 1; i <= core.Toolbar1.Count(); ++i) {
    const ToolbarButton& b = core.Toolbar1.Buttons(i);
    QAction* a = b.separator ? Toolbar1->addSeparator() : Toolbar1->addAction(QString());
    a->setObjectName(b.separator ? QString("Separator%1").arg(i) : qs(b.Key));
    if (!b.separator) {
      // The key is copied into the slot, so a later click does not depend on the reference b.
      const std::string key = b.Key;
      connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    actions_.push_back(a);
  }
  runMenu_ = new QMenu(this);
  runMenu_->setObjectName("mnuEnableRun");
  for (std::size_t m = 0; m < core.Toolbar1.ButtonMenus.size(); ++m) {
    QAction* entry = runMenu_->addAction(qs(core.Toolbar1.ButtonMenus[m].Text));
    entry->setObjectName(qs(core.Toolbar1.ButtonMenus[m].Key));
    // Menu entries are passed on counted from 1: the first entry, m = 0, reports index 1.
    const auto index = static_cast<std::int32_t>(m + 1);
    connect(entry, &QAction::triggered, this, [this, index] { Toolbar1_ButtonMenuClick(index); });
  }
  // Index 16 is the seventeenth button counted from 1, so the toolbar must hold at least that
  // many, separators included. With MenuButtonPopup the arrow opens the run menu, while a click on
  // the button itself still triggers its own action.
  actions_[16]->setMenu(runMenu_);
  if (auto* button = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(actions_[16])))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  row->addWidget(Toolbar1);
  Combo1 = new QComboBox(Picture1);
  Combo1->setObjectName("Combo1");
  Combo1->setMinimumContentsLength(8);
  // activated fires on a choice by the user, not on setCurrentIndex(), so syncLists() can refill
  // both lists without running their click handlers.
  connect(Combo1, &QComboBox::activated, this, [this](int p) { Combo1_Click(p); });
  row->addWidget(Combo1);
  ImageCombo1 = new QComboBox(Picture1);
  ImageCombo1->setObjectName("ImageCombo1");
  ImageCombo1->setMinimumContentsLength(20);
  connect(ImageCombo1, &QComboBox::activated, this, [this](int p) { ImageCombo1_Click(p); });
  row->addWidget(ImageCombo1, 1);

  // The splitter: the tree (folder list) and the view area.
  NORVSplitter1 = new QSplitter(Qt::Horizontal, this);
  NORVSplitter1->setObjectName("NORVSplitter1");
  NORVSplitter1->setHandleWidth(pixels(kSplitterWidth));
  NORVSplitter1->setChildrenCollapsible(true);
  TreeView1 = new QTreeWidget(NORVSplitter1);
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setIconSize(QSize(16, 16));
  // Names are shown whole: the column is as wide as the widest, and the
  // pane scrolls across to what its width does not show.
  TreeView1->header()->setStretchLastSection(false);
  TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  TreeView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  TreeView1->setTextElideMode(Qt::ElideNone);
  // The folder list collapses to the splitter's minimum, no further.
  TreeView1->setMinimumWidth(pixels(kSplitterMinimum));
  TreeView1->installEventFilter(this);
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
    // A click reported while sync() is rewriting the tree is not taken as the user's.
    if (syncing_) return;
    TreeNode* node = nodeOf(item);
    guarded([&] {
      // The logic's selection moves before the handler runs, so that the handler and the sync()
      // after it both start from the clicked node.
      core.TreeView1.SelectedItem = node;
      TreeView1_NodeClick(node);
    });
  });
  OcxContainer = new QWidget(NORVSplitter1);
  OcxContainer->setObjectName("OcxContainer");
  OcxContainer->setMinimumWidth(0);
  // eventFilter() turns this widget's resize events into a layout pass. The splitterMoved
  // connection below does the same for a dragged handle.
  OcxContainer->installEventFilter(this);
  NORVSplitter1->addWidget(TreeView1);
  NORVSplitter1->addWidget(OcxContainer);
  // Index 1 is the container, so extra width goes to the view area and the folder list keeps its
  // own.
  NORVSplitter1->setStretchFactor(1, 1);
  connect(NORVSplitter1, &QSplitter::splitterMoved, this, [this] { OcxContainer_Resize(); });

  UCInput1 = new InputControls(OcxContainer);
  connect(UCInput1, &InputControls::ControlEvent, this,
          [this](int n, const InputEventArgs& a) { onPanelEvent(n, a); });
  NORVThermo1 = new NORVThermo(OcxContainer);
  // The control gets the address of m_UnitSystem, the same object that is passed to the thermo
  // functions below.
  NORVThermo1->UnitSystem(&m_UnitSystem);
  NORVThermo1->hide();
  NORVThermo1->HelpRequest = [this](std::int32_t index) {
    qint32 help = index;
    emit Help(help);
  };
  WebBrowser1 = new QTextBrowser(OcxContainer);
  WebBrowser1->setObjectName("WebBrowser1");
  // The browser does not follow a clicked link by itself, so the page shown changes only through
  // setSource().
  WebBrowser1->setOpenLinks(false);
  WebBrowser1->hide();
  VScroll1 = new QScrollBar(Qt::Vertical, OcxContainer);
  VScroll1->setObjectName("VScroll1");
  HScroll1 = new QScrollBar(Qt::Horizontal, OcxContainer);
  HScroll1->setObjectName("HScroll1");
  Picture2 = new QWidget(OcxContainer);
  Picture2->setObjectName("Picture2");
  Picture2->setAutoFillBackground(true);
  PicPreview = new QWidget(OcxContainer);
  PicPreview->setObjectName("PicPreview");
  PicPreview->hide();
  for (QWidget* w : {static_cast<QWidget*>(VScroll1), static_cast<QWidget*>(HScroll1), Picture2})
    w->hide();
  // The thickness of the bars is set once, from their size hints. The layout works in twips, and
  // applyLayout() also takes the size of the corner piece from these two values.
  layout_.hscroll.rect.height = twipsOf(HScroll1->sizeHint().height());
  layout_.vscroll.rect.width = twipsOf(VScroll1->sizeHint().width());
  connect(HScroll1, &QScrollBar::valueChanged, this, [this] { scrollView(); });
  connect(VScroll1, &QScrollBar::valueChanged, this, [this] { scrollView(); });

  // The status bar: four panels.
  StatusBar1 = new QWidget(this);
  StatusBar1->setObjectName("StatusBar1");
  auto* status = new QHBoxLayout(StatusBar1);
  status->setContentsMargins(2, 1, 2, 1);
  for (std::size_t p = 0; p < panels_.size(); ++p) {
    panels_[p] = new QLabel(StatusBar1);
    panels_[p]->setObjectName(QString("Panel%1").arg(p + 1));
    panels_[p]->setFrameShape(QFrame::StyledPanel);
    panels_[p]->setFrameShadow(QFrame::Sunken);
    // The first panel has no minimum and takes the spare width through its stretch of 1. The
    // others stay at least 24 pixels wide, even without a picture.
    panels_[p]->setMinimumWidth(p == 0 ? 0 : 24);
    status->addWidget(panels_[p], p == 0 ? 1 : 0);
  }

  // The logic's hooks into these widgets.
  core.UCInput1 = UCInput1;
  core.hooks.nodeClick = [this](const std::string& program, const std::string& caption,
                                std::int16_t form, std::int16_t tab) {
    QString p = qs(program), c = qs(caption);
    qint16 f = form, t = tab;
    emit NodeClick(p, c, f, t);
  };
  core.hooks.nodeDeleting = [this](TreeNode& node) { emit TreeviewNodeDeleting(node); };
  core.hooks.dataItemCollectionChanged = [this] {
    // The old collection is let go by this object and the panel before the new one is made, and
    // the signal goes out last, so a listener already finds the new collection in place.
    DataItemCollection(nullptr);
    DataItemCollection(datamodel::colDataItems::create());
    emit DataItemCollectionChanged();
  };
  core.hooks.showInputPanel = [this] { showView(BrowserView::InputPanel); };
  core.hooks.showStreamPage = [this](std::int32_t tab) {
    // The streams are loaded first, because the temperature ranges and pressure levels are then
    // set on them. The view is switched last, so when another view was showing, the stream page
    // appears already filled.
    datamodel::DBDataSet& ds = core.fn_GetDataSet();
    thermo::fn_lLoadPropertiesView(ds, m_UnitSystem, *NORVThermo1, core.m_bPropertiesLoaded);
    thermo::sb_SetStreamTemperatureRanges(ds, m_UnitSystem, NORVThermo1->Streams());
    thermo::sb_SetStreamPressureLevels(ds, m_UnitSystem, NORVThermo1->Streams());
    NORVThermo1->PageFlag(false);
    NORVThermo1->ShowStream(tab);
    showView(BrowserView::Stream);
  };
  core.hooks.redisplayStream = [this](std::int32_t tab) { NORVThermo1->ShowStream(tab); };
  core.hooks.showResultsPage = [this] {
    showView(BrowserView::Results);
    sb_ShowOutputPage();
  };
  core.hooks.layout = [this] { OcxContainer_Resize(); };
  core.hooks.panelSize = [this] {
    // The logic reckons in twips, so the container's pixel size is converted before it is handed
    // over.
    return std::pair<std::int32_t, std::int32_t>{twipsOf(OcxContainer->width()),
                                                 twipsOf(OcxContainer->height())};
  };
  core.hooks.focusTree = [this] { TreeView1->setFocus(); };
  core.hooks.dataChanged = [this](std::int16_t value) {
    qint16 v = value;
    emit DataChanged(v);
  };
  core.hooks.itemSelected = [this](const std::string& reference) {
    QString r = qs(reference);
    emit ItemSelected(r);
  };
  core.hooks.browserMouseUp = [this](std::int16_t button, const std::string& caption,
                                     std::int16_t form, std::int16_t tab) {
    qint16 b = button, f = form, t = tab;
    QString c = qs(caption);
    emit BrowserMouseUp(b, c, f, t);
  };
  core.hooks.help = [this](std::int32_t index) {
    qint32 h = index;
    emit Help(h);
  };
  core.hooks.populateSpecialCombo = [this](std::string& values, std::string& tag) {
    // Both texts go out as locals and are copied back after the emit, so a listener answers by
    // changing them. The answer must be there when emit returns, which a queued connection cannot
    // manage.
    QString v = qs(values), t = qs(tag);
    emit PopulateSpecialCombo(v, t);
    values = v.toStdString(), tag = t.toStdString();
  };
  core.hooks.refreshView = [this] { OcxContainer->update(); };
  core.hooks.dropStreams = [this] { NORVThermo1->DropStreams(); };
  // The stream nodes follow the thermo control's streams (the tree build and
  // Refresh call this too).
  core.hooks.streamsChanged = [this] {
    // No guarded() here: the logic makes this call, so a failure travels back through it to
    // whichever member() or guarded() began the work. The control's own event below has no such
    // caller and needs its own guard.
    thermo::NORVThermo1_StreamsChanged(core, m_UnitSystem, *NORVThermo1);
  };
  NORVThermo1->StreamsChanged = [this] {
    guarded([&] { thermo::NORVThermo1_StreamsChanged(core, m_UnitSystem, *NORVThermo1); });
    sync();
  };
  NORVThermo1->RedrawRequest = [this] { OcxContainer->update(); };
  core.hooks.unitsConversion = [this](std::int16_t& units, bool& done, bool& cancelled) {
    // A listener may change the units, and the changed value is copied back to the logic. The two
    // flags are passed straight through.
    qint16 u = units;
    emit UnitsConversion(u, done, cancelled);
    units = u;
  };

  // Creation: the splitter's position is kept for the folder-list toggle.
  resize(640, 420);
  // The two widths add up to the 640 pixels set just before, so the splitter need not rescale them
  // to fit that width.
  NORVSplitter1->setSizes({pixels(kSplitterLeft), 640 - pixels(kSplitterLeft)});
  core.m_lSplitterPos = static_cast<std::int16_t>(kSplitterLeft);
  // This only chooses which view is visible. Its geometry comes from the layout pass that the
  // container's resize starts.
  showView(BrowserView::InputPanel);
  sync();
}

// Pending edits are written first, while the data set, the panel and the signals can still be
// used; the stream page's come before the open tab's. Each step has its own try block, so a
// failure in the first does not stop the second, and no standard exception from them leaves the
// destructor.
DataBrowser::~DataBrowser() {
  // Step 1 first, before anything is released: the stream page's edits.
  if (core.m_bPropertiesShown) {
    try {
      keepPropertyChanges();
    } catch (const std::exception&) {
      // A control being destroyed reports nothing more.
    }
  }
  core.m_bPropertiesShown = false;
  try {
    // A negative form or tab index means no input tab is open, so there is nothing to write back.
    if (core.m_iFormIndex >= 0 && core.m_iTabIndex >= 0) {
      std::int16_t form = core.m_iFormIndex, tab = core.m_iTabIndex;
      UCInput1->UpdateTab(form, tab);
      qint16 all = -1;
      emit DataChanged(all);
    }
  } catch (const std::exception&) {
    // A control being destroyed reports nothing more.
  }
  // No events are processed here: the control is going.
  core.hooks = {};
  // Members are destroyed after this body, and the child widgets later still, by QWidget's
  // destructor. With the hooks and this pointer cleared, nothing released below can lead the logic
  // back into a control that is half gone.
  core.UCInput1 = nullptr;
  core.m_objSpecialItems.reset();
  core.m_objSpecialDataItems.reset();
  m_colDataItems.reset();
  UCInput1->ItemCollection(nullptr);
  UCInput1->DataSet(nullptr);
  core.m_objEngine.reset();
  m_objHostEngine.reset();
  // The data set is shared and may outlive this control, while its connections hold this pointer,
  // so they have to be cut here.
  disconnectDatabase();
  core.m_objDataSet.reset();
}

// ------------------------------------------------------------ error paths

void DataBrowser::raiseError(const std::string& text) {
  QString name = "Error", params = qs(text);
  emit BrowserEvent(name, params);
}

// Wraps work started by a Qt or data set event, which has no caller to catch an exception. A
// standard exception ends here and reaches the host as BrowserEvent with the name "Error" and the
// message as its parameters. The widgets are synced before that event, so a listener sees them
// already matching whatever the logic managed to change.
void DataBrowser::guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    sync();
    raiseError(failureText(e));
    return;
  }
  sync();
}

// ------------------------------------------------------------- the members

qint32 DataBrowser::FindInputItem(qint16& RecordNumber, qint16& ItemNumber) {
  return member([&] {
    // The result is held in r, so that the widgets are brought up to date before the host gets its
    // answer.
    const std::int32_t r = core.FindInputItem(RecordNumber, ItemNumber);
    sync();
    return r;
  });
}

QVariant DataBrowser::Attach(QObject*) {
  return member([&] {
    core.Attach();
    sync();
    return QVariant();
  });
}

bool DataBrowser::Attach2(QObject*, QObject*) { return false; }

qint32 DataBrowser::SetupTreeView(qint32& Index) {
  return member([&] {
    const std::int32_t r = core.SetupTreeView(Index);
    sync();
    return r;
  });
}

// isVisibleTo() asks whether the panel would show if the container did, so the answer stays true
// while the whole window is hidden. isVisible() would then say false.
bool DataBrowser::InputControlsVisible() const { return UCInput1->isVisibleTo(OcxContainer); }

void DataBrowser::InputControlsVisible(bool visible) {
  // Only the panel's own visibility and size change. layout_.view stays as showView() set it, and
  // the next layout pass goes by that.
  UCInput1->setVisible(visible);
  UCInput1->resize(OcxContainer->size());
}

// The logic, the panel and the signal connections each take the new data set, and all three must
// change together. Null is accepted: the old connections are cut and no new ones are made.
void DataBrowser::Database(std::shared_ptr<datamodel::DBDataSet> dataSet) {
  core.m_objDataSet = dataSet;
  UCInput1->DataSet(dataSet);
  connectDatabase(dataSet);
}

void DataBrowser::connectDatabase(const std::shared_ptr<datamodel::DBDataSet>& ds) {
  // The old connections go first. Otherwise a second call would overwrite their handles and leave
  // the former data set still calling in.
  disconnectDatabase();
  m_objDatabase = ds;
  if (!ds) return;
  errorConnection_ = ds->ErrorStatusChanged.connect(
      [this](std::int16_t& record, std::int16_t& item, std::int16_t&, std::int16_t&, std::int16_t&,
             bool& error) { guarded([&] { core.sb_OnErrorStatusChanged(record, item, error); }); });
  requiredConnection_ = ds->RequiredStatusChanged.connect(
      [this](std::int16_t& record, std::int16_t& item, std::int16_t&, std::int16_t&, std::int16_t&,
             std::int16_t& status) {
        guarded([&] { core.sb_OnRequiredStatusChanged(record, item, status); });
      });
  streamsConnection_ = ds->NumberOfStreamsChanged.connect([this](std::int16_t& count) {
    // The thermo control's streams follow the count; the tree is rebuilt.
    guarded([&] {
      // The thermo control's streams are adjusted only once the properties have been loaded;
      // before that only the tree is rebuilt. They come before the tree, because its stream nodes
      // follow them.
      if (core.m_bPropertiesLoaded) {
        std::int16_t n = count;
        thermo::sb_SyncThermoStreamCount(core.fn_GetDataSet(), m_UnitSystem, NORVThermo1->Streams(), n);
        NORVThermo1->Redisplay();
      }
      core.sb_BuildTree(-1, false);
    });
  });
}

void DataBrowser::disconnectDatabase() {
  // m_objDatabase is kept apart from core.m_objDataSet because Database() has already replaced the
  // latter when this runs. The handles must be given back to the object that issued them. With
  // none held, this does nothing.
  if (m_objDatabase) {
    m_objDatabase->ErrorStatusChanged.disconnect(errorConnection_);
    m_objDatabase->RequiredStatusChanged.disconnect(requiredConnection_);
    m_objDatabase->NumberOfStreamsChanged.disconnect(streamsConnection_);
  }
  m_objDatabase.reset();
}

void DataBrowser::DataItemCollection(std::shared_ptr<datamodel::colDataItems> items) {
  m_colDataItems = items;
  UCInput1->ItemCollection(std::move(items));
}

qint32 DataBrowser::Refresh() {
  return member([&] {
    // The logic is told which of the two pages is up, since it cannot see the widgets.
    core.Refresh(UCInput1->isVisibleTo(OcxContainer), NORVThermo1->isVisibleTo(OcxContainer));
    sync();
    return 0;
  });
}

QString DataBrowser::InputFilename() const { return qs(core.m_sInputFilename); }

void DataBrowser::InputFilename(const QString& path) {
  member([&] {
    core.InputFilename(path.toStdString());
    sync();
    return 0;
  });
}

qint32 DataBrowser::SetupTreeViewSpecial(qint32& Index) {
  return member([&] {
    const std::int32_t r = core.SetupTreeViewSpecial(Index);
    sync();
    return r;
  });
}

qint16 DataBrowser::SelectedFormIndex() {
  // A failure is answered with -1 instead of an exception, unlike most members here.
  // SelectedTabIndex() does the same.
  try {
    return core.SelectedFormIndex();
  } catch (const std::exception&) {
    return -1;
  }
}

qint32 DataBrowser::SelectNode(QString& NodeString, QString& ParentString) {
  return member([&] {
    const std::int32_t r = core.SelectNode(NodeString.toStdString(), ParentString.toStdString());
    sync();
    return r;
  });
}

qint32 DataBrowser::SetTabFocus() {
  return member([&] {
    // While the stream page is shown there is no input tab to focus, and the call still returns 0.
    if (!core.m_bPropertiesShown) UCInput1->FocusTab(core.m_iFormIndex, core.m_iTabIndex);
    return 0;
  });
}

// Takes the edits on the stream page into the data set. DataChanged(-1) goes out only if
// sb_KeepPropertyChanges() calls the function it is given. The data set is passed as a plain
// pointer, null when none is set.
void DataBrowser::keepPropertyChanges() {
  thermo::sb_KeepPropertyChanges(core.m_objDataSet.get(), m_UnitSystem, *NORVThermo1,
                                 core.m_bPropertiesLoaded, [this] {
                                   qint16 all = -1;
                                   emit DataChanged(all);
                                 });
  // Levels without a pressure may have gone, and the points of the streams
  // not entered here: the page shows the streams as they were kept.
  NORVThermo1->Redisplay();
}

qint32 DataBrowser::Paint() {
  // update() only asks for a repaint and returns at once; the drawing happens later in the event
  // loop.
  OcxContainer->update();
  return 0;
}

qint32 DataBrowser::ValidateControls() {
  return member([&] {
    // Stream edits are kept before the panel's entries are checked, and a failure here means the
    // entries are not checked in this call.
    keepPropertyChanges();
    UCInput1->ValidateEntries();
    return 0;
  });
}

qint16 DataBrowser::SelectedTabIndex() {
  try {
    return core.SelectedTabIndex();
  } catch (const std::exception&) {
    return -1;
  }
}

QVariant DataBrowser::Activate() {
  OcxContainer->update();
  return QVariant();
}

qint32 DataBrowser::RefreshAfterRun() {
  return member([&] {
    core.RefreshAfterRun();
    sync();
    return 0;
  });
}

// This is the same field that InputFilename() returns, so the two getters agree.
QString DataBrowser::SaveFilename() const { return qs(core.m_sInputFilename); }

void DataBrowser::SaveFilename(const QString& path) {
  member([&] {
    core.SaveFilename(path.toStdString());
    return 0;
  });
}

QVariant DataBrowser::ResizeBrowser() {
  OcxContainer_Resize();
  return QVariant();
}

std::int16_t DataBrowser::unitSetOfPosition(std::int32_t position) {
  // The range test comes before the cast to 16 bits. Without it, position 40000 would turn into
  // -25536; here it gives 0, as a negative position does.
  if (position < 0 || position > 32767) return 0;
  return static_cast<std::int16_t>(datamodel::fn_iUnitsSetCode(static_cast<std::int16_t>(position)));
}

// ------------------------------------------------------------ the handlers

void DataBrowser::TreeView1_NodeClick(TreeNode* node) { core.TreeView1_NodeClick(node); }

void DataBrowser::TreeView1_KeyDown(std::int16_t keyCode) {
  guarded([&] {
    core.TreeView1_KeyDown(keyCode, [this](std::int32_t index) {
      qint32 help = index;
      emit Help(help);
    });
  });
}

void DataBrowser::Toolbar1_ButtonClick(const std::string& key) {
  guarded([&] {
    // The logic may change position, which it gets in twips. Only the folder-list button has the
    // result written back to the splitter; for other keys it is dropped.
    std::int32_t position = splitterPosition();
    core.Toolbar1_ButtonClick(key, position, splitterMinimum());
    if (key == "HideFolderList") splitterPosition(position);
  });
}

void DataBrowser::Toolbar1_ButtonMenuClick(std::int32_t index) {
  guarded([&] {
    core.Toolbar1_ButtonMenuClick(index);
    // A run command can change what there is to show, so the refresh follows within the same
    // guard. If the command throws, the refresh is skipped and the error is reported.
    core.RefreshAfterRun();
  });
}

void DataBrowser::ImageCombo1_Click(std::int32_t position) {
  guarded([&] { core.ImageCombo1_Click(position); });
}

void DataBrowser::Combo1_Click(std::int32_t position) {
  // While the logic marks the list as busy, a choice is ignored.
  if (core.m_bComboBusy) return;
  // The logic's index has to follow the widget. syncLists() sets the widget from it, so without
  // this line the list would jump back to the old entry unless the handler set the index itself.
  core.Combo1.ListIndex = position;
  {
    // The wait cursor while the case converts, restored on every way out.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
      ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    guarded([&] { core.Combo1_Click(position); });
  }
  sync();
}

void DataBrowser::sb_ShowOutputPage() {
  // The page object is a member, so it outlives this call and stays until the next listing is
  // shown or the control goes. The old one is dropped even when there turns out to be no listing.
  m_objOutputPage.reset();
  const std::string listing = listingPathOf(core.m_sInputFilename);
  if (listing.empty()) return;
  const platform::HResult created =
      platform::createInstance<platform::Unknown>(kOutputPageClsid, m_objOutputPage);
  if (platform::failed(created) || !m_objOutputPage) {
    platform::messageBox("Failed to show full results", "", platform::kMbOk);
    return;
  }
  bool shown = false;
  {
    // The work folder is set before Convert is called on the object.
    platform::putProperty(m_objOutputPage.get(), "WorkFolder", platform::Variant(core.WorkFolder()));
    platform::Variant args[] = {platform::Variant(listing)};
    platform::Variant page;
    // Three outcomes: a path to a regular file is loaded into the browser; an empty path ends the
    // call without a message; a failed call or a path that names no such file falls through to the
    // object's own Show below.
    const platform::HResult hr = platform::callMethod(m_objOutputPage.get(), "Convert", args, &page);
    if (platform::succeeded(hr)) {
      const std::string path = page.toString().value_or("");
      if (path.empty()) return;  // no page: the view keeps what it showed
      std::error_code ec;
      // A page must be a readable file: a folder or a text that names none
      // is a failed navigation.
      if (path.size() < 4096 && std::filesystem::is_regular_file(path, ec)) {
        // The size limit and the error_code overload let an odd result simply count as "no file",
        // without an exception from the file check.
        WebBrowser1->setSource(QUrl::fromLocalFile(qs(path)));
        shown = true;
      }
    }
  }
  if (shown) return;
  platform::Variant again[] = {platform::Variant(listing)};
  if (platform::failed(platform::callMethod(m_objOutputPage.get(), "Show", again)))
    platform::messageBox("Failed to show full results", "", platform::kMbOk);
}

void DataBrowser::onPanelEvent(int number, const InputEventArgs& args) {
  guarded([&] {
    // Some handlers take the item as text and others as a number. With args.item = 5, event 2
    // calls UCInput1_ItemEntered2("5"), while event 20 passes the number 5.
    const std::string item = std::to_string(args.item);
    std::int16_t control = args.control, index = args.item;
    std::int32_t sub = args.a;
    std::int16_t button = static_cast<std::int16_t>(args.flag);
    std::int32_t help = args.helpIndex;
    switch (number) {
      case 2: core.UCInput1_ItemEntered2(item); break;
      case 6: core.UCInput1_ItemEdited6(item); break;
      case 8: core.UCInput1_ItemEdited8(item); break;
      case 9: core.UCInput1_ItemEntered9(item); break;
      case 11: core.UCInput1_ChoiceEdited11(control, item); break;
      case 12: core.UCInput1_ItemEntered12(item); break;
      case 15: core.UCInput1_EntryEdited15(args.a, args.b, index); break;
      case 20: core.UCInput1_ItemEntered20(index); break;
      case 21: core.UCInput1_ItemEntered21(item, sub); break;
      case 24: core.UCInput1_PanelMouseUp(button); break;
      case 25: core.UCInput1_PanelHelp(help); break;
      default: break;  // the panel raises no other event
    }
  });
  syncStatus();
}

// ---------------------------------------------------------------- layout

void DataBrowser::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width();
  const int top = Picture1->sizeHint().height();
  const int statusHeight = StatusBar1->sizeHint().height();
  Picture1->setGeometry(0, 0, w, top);
  StatusBar1->setGeometry(0, height() - statusHeight, w, statusHeight);
  // The children are placed by hand: the top row and status bar take their hinted heights and the
  // splitter gets the rest. With a height of 420, a top row of 30 and a status bar of 20, it gets
  // 370. At a height of 40 the sum is -10, which max() turns into 0.
  NORVSplitter1->setGeometry(0, top, std::max(0, w - pixels(30)),
                             std::max(0, height() - statusHeight - top));
}

// Returning true keeps a key from the tree, and falling through lets the tree handle it as usual.
// F1 is kept back, and so is Down on the last node; Up is told to the logic and still reaches the
// tree.
bool DataBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == OcxContainer && event->type() == QEvent::Resize) {
    OcxContainer_Resize();
  } else if (watched == TreeView1) {
    if (event->type() == QEvent::FocusIn) core.m_bTreeHasFocus = true;
    if (event->type() == QEvent::FocusOut) core.m_bTreeHasFocus = false;
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_F1) {
        // The logic takes plain key numbers, not Qt's: 112 for F1, 38 for Up and 40 for Down.
        TreeView1_KeyDown(112);
        return true;
      }
      if (key == Qt::Key_Up) TreeView1_KeyDown(38);
      // Index() equal to Count() marks the last node. With 12 nodes, Down goes to the logic only
      // from node 12; from the others it just moves the tree's selection.
      if (key == Qt::Key_Down && core.TreeView1.SelectedItem &&
          core.TreeView1.SelectedItem->Index() == core.TreeView1.Count()) {
        TreeView1_KeyDown(40);
        return true;
      }
      // A key that moves the tree's selection clicks the node it lands on,
      // once the tree has moved.
      if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_End ||
          key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        QTimer::singleShot(0, this, [this] { followKeyboardSelection(); });
    }
  }
  return QWidget::eventFilter(watched, event);
}

void DataBrowser::followKeyboardSelection() {
  TreeNode* node = nodeOf(TreeView1->currentItem());
  // No current item gives a null node. A key that did not move the selection, such as Home on the
  // first node, gives the node already selected. Neither counts as a click.
  if (!node || node == core.TreeView1.SelectedItem) return;
  guarded([&] {
    core.TreeView1.SelectedItem = node;
    TreeView1_NodeClick(node);
  });
}

void DataBrowser::showView(BrowserView view) {
  // At most one of the three views is visible, and None hides them all. layout_.view is what
  // shownView() and the layout go by, so views should be switched through here.
  layout_.view = view;
  UCInput1->setVisible(view == BrowserView::InputPanel);
  NORVThermo1->setVisible(view == BrowserView::Stream);
  WebBrowser1->setVisible(view == BrowserView::Results);
}

QWidget* DataBrowser::shownView() const {
  switch (layout_.view) {
    case BrowserView::InputPanel: return UCInput1;
    case BrowserView::Stream: return NORVThermo1;
    case BrowserView::Results: return WebBrowser1;
    case BrowserView::None: break;
  }
  return nullptr;
}

// One layout pass: the widgets' sizes are read into layout_ in twips, the layout rules work on
// that record, and applyLayout() writes the result back in pixels. With no view shown, viewRect
// keeps its earlier value.
void DataBrowser::OcxContainer_Resize() {
  layout_.areaWidth = twipsOf(OcxContainer->width());
  layout_.areaHeight = twipsOf(OcxContainer->height());
  QWidget* shown = shownView();
  if (shown) {
    layout_.viewRect = {twipsOf(shown->x()), twipsOf(shown->y()), twipsOf(shown->width()),
                        twipsOf(shown->height())};
  }
  // Painting is held back until everything is in place, so the steps in between are not drawn.
  OcxContainer->setUpdatesEnabled(false);
  core.Toolbar1.Button("HideFolderList")->ToolTipText =
      folderListTip(splitterPosition(), splitterMinimum());
  // The full name is needed: inside the class the bare name finds this member, which takes no
  // argument, and hides the free function.
  keld::browser::OcxContainer_Resize(layout_);
  // The panel arranges its own contents, so it is given the new size before applyLayout() places
  // it.
  if (layout_.sizeInputs) {
    UCInput1->LayoutHeight = layout_.viewRect.height;
    UCInput1->LayoutWidth = layout_.viewRect.width;
    UCInput1->LayoutValueA = UCInput1->LayoutValueB = 0;
    std::int32_t w = layout_.inputsWidth, h = layout_.inputsHeight;
    UCInput1->ResizeArea(0, w, h);
  }
  applyLayout();
  OcxContainer->setUpdatesEnabled(true);
  // The tip set above lives only in the logic's button until this copies it to the action.
  syncToolbar();
}

void DataBrowser::applyLayout() {
  QWidget* shown = shownView();
  if (!shown) return;
  shown->setGeometry(pixelRect(layout_.viewRect));
  HScroll1->setVisible(layout_.hscroll.visible);
  VScroll1->setVisible(layout_.vscroll.visible);
  Picture2->setVisible(layout_.cornerVisible);
  if (layout_.hscroll.visible) {
    HScroll1->setGeometry(pixelRect(layout_.hscroll.rect));
    // If the new range ends below the current value, Qt lowers the value and emits valueChanged,
    // which runs scrollView(). A value of 200 under a new maximum of 120 becomes 120 and moves the
    // view to x = -120.
    HScroll1->setRange(0, pixels(layout_.hscroll.Max));
    // A step of less than one pixel would be cut to 0 and the arrows would do nothing, so steps
    // are at least 1.
    HScroll1->setSingleStep(std::max(1, pixels(layout_.hscroll.SmallChange)));
    HScroll1->setPageStep(std::max(1, pixels(layout_.hscroll.LargeChange)));
    // The bar shares its parent with the views and has to lie on top of them to be seen and
    // clicked.
    HScroll1->raise();
  }
  if (layout_.vscroll.visible) {
    VScroll1->setGeometry(pixelRect(layout_.vscroll.rect));
    VScroll1->setRange(0, pixels(layout_.vscroll.Max));
    VScroll1->setSingleStep(std::max(1, pixels(layout_.vscroll.SmallChange)));
    VScroll1->setPageStep(std::max(1, pixels(layout_.vscroll.LargeChange)));
    VScroll1->raise();
  }
  if (layout_.cornerVisible) {
    Picture2->setGeometry(pixels(layout_.corner.left), pixels(layout_.corner.top),
                          pixels(layout_.vscroll.rect.width), pixels(layout_.hscroll.rect.height));
    Picture2->raise();
  }
}

void DataBrowser::scrollView() {
  QWidget* shown = shownView();
  if (!shown) return;
  const int left = layout_.view == BrowserView::InputPanel ? pixels(kPanelLeft) : 0;
  // Scrolling moves the whole view the opposite way: a value of 50 puts its left edge at -50.
  // Without a horizontal bar the input panel returns to its own left margin and the other views to
  // 0.
  shown->move(HScroll1->isVisible() ? -HScroll1->value() : left,
              VScroll1->isVisible() ? -VScroll1->value() : 0);
}

std::int32_t DataBrowser::splitterPosition() const {
  const QList<int> sizes = NORVSplitter1->sizes();
  return sizes.isEmpty() ? 0 : twipsOf(sizes.front());
}

void DataBrowser::splitterPosition(std::int32_t twips) {
  const QList<int> sizes = NORVSplitter1->sizes();
  const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : NORVSplitter1->width();
  // The total width is kept and the left share clamped to it: asking for 700 of 600 pixels gives
  // 600 and 0. The splitter may still adjust this to the children's minimum widths.
  const int left = std::clamp(pixels(twips), 0, std::max(0, total));
  NORVSplitter1->setSizes({left, std::max(0, total - left)});
  // setSizes() does not emit splitterMoved, so the layout pass is started here.
  OcxContainer_Resize();
}

// ------------------------------------------------------------------ sync

QTreeWidgetItem* DataBrowser::itemOf(const TreeNode* node) const {
  // Null and unknown nodes give nullptr, so callers can pass the selected node without a check.
  // This map and nodes_ are filled together in syncTree() and must stay mirror images.
  const auto at = items_.find(node);
  return at == items_.end() ? nullptr : at->second;
}

TreeNode* DataBrowser::nodeOf(const QTreeWidgetItem* item) const {
  const auto at = nodes_.find(item);
  return at == nodes_.end() ? nullptr : at->second;
}

QAction* DataBrowser::toolbarAction(std::int32_t index) const {
  // Positions count from 1 as in the logic, and one out of range gives nullptr.
  if (index < 1 || index > static_cast<std::int32_t>(actions_.size())) return nullptr;
  return actions_[static_cast<std::size_t>(index - 1)];
}

QLabel* DataBrowser::statusPanel(std::int32_t index) const {
  if (index < 1 || index > 4) return nullptr;
  return panels_[static_cast<std::size_t>(index - 1)];
}

void DataBrowser::sync() {
  // Copying goes one way, from the logic to the widgets. The flag tells the tree's click slot to
  // ignore signals meanwhile.
  syncing_ = true;
  syncTree();
  syncLists();
  syncToolbar();
  syncStatus();
  syncing_ = false;
}

void DataBrowser::syncTree() {
  const std::vector<TreeNode*> nodes = core.TreeView1.Nodes();
  // Items are rebuilt only when the list of nodes differs, since clearing the tree loses what the
  // user opened and where it was scrolled. Texts and icons are refreshed each time.
  if (nodes != shownNodes_) {
    // The tree's nodes changed: the view is built again.
    TreeView1->clear();
    items_.clear();
    nodes_.clear();
    for (TreeNode* node : nodes) {
      // The parent's item is looked up in the map while it is being filled, so Nodes() must list a
      // parent before its children. A child met earlier would become a top-level item.
      QTreeWidgetItem* parent = node->Parent() ? itemOf(node->Parent()) : nullptr;
      auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
      items_[node] = item;
      nodes_[item] = node;
    }
    shownNodes_ = nodes;
  }
  for (TreeNode* node : nodes) {
    QTreeWidgetItem* item = itemOf(node);
    item->setText(0, qs(node->Text));
    item->setIcon(0, imgTreeView.Item(node->Image));
    // What the user opened stays open.
    if (node->Expanded || node->Parent() == nullptr) item->setExpanded(true);
  }
  QTreeWidgetItem* selected = itemOf(core.TreeView1.SelectedItem);
  // The selected node is shown: the nodes above it open.
  for (QTreeWidgetItem* up = selected ? selected->parent() : nullptr; up; up = up->parent())
    up->setExpanded(true);
  // With no selected node, selected is null and the current item is cleared.
  if (TreeView1->currentItem() != selected) TreeView1->setCurrentItem(selected);
}

void DataBrowser::syncLists() {
  ImageCombo1->clear();
  // If no entry is marked Selected, -1 leaves the list showing none; if several are, the last one
  // counts.
  int current = -1;
  for (std::size_t i = 0; i < core.ImageCombo1.size(); ++i) {
    const ComboItem& c = core.ImageCombo1[i];
    ImageCombo1->addItem(ImageList1.Item(c.Image.empty() ? kNothing : c.Image),
                         QString(c.Indentation * 2, ' ') + qs(c.Text));
    if (c.Selected) current = static_cast<int>(i);
  }
  ImageCombo1->setCurrentIndex(current);
  Combo1->clear();
  for (const std::string& s : core.Combo1.Items) Combo1->addItem(qs(s));
  Combo1->setCurrentIndex(core.Combo1.ListIndex);
}

void DataBrowser::syncToolbar() {
  // The logic works out its button states first; the loop then copies them. The other way round,
  // the actions would show the previous states.
  core.syncToolbar();
  for (std::int32_t i = 1; i <= core.Toolbar1.Count(); ++i) {
    const ToolbarButton& b = core.Toolbar1.Buttons(i);
    QAction* a = actions_[static_cast<std::size_t>(i - 1)];
    a->setVisible(b.Visible);
    // A separator has only its visibility to set.
    if (b.separator) continue;
    a->setEnabled(b.Enabled);
    a->setToolTip(qs(b.ToolTipText));
    a->setIcon(imgToolbar.Item(b.Image));
  }
  const QList<QAction*> entries = runMenu_->actions();
  // The entries stand in the order in which the constructor added them, so entry m belongs to
  // ButtonMenus[m]. The list must not change in length or order after that.
  for (std::size_t m = 0; m < core.Toolbar1.ButtonMenus.size(); ++m)
    entries[static_cast<int>(m)]->setEnabled(core.Toolbar1.ButtonMenus[m].Enabled);
}

void DataBrowser::syncStatus() {
  for (std::size_t p = 0; p < panels_.size(); ++p) {
    // The logic counts its panels from 1, the array from 0.
    const StatusPanel& s = core.StatusBar1[p + 1];
    const QIcon icon = ImageList2.Item(s.Picture);
    // A key that yields no icon clears the picture, so an old one does not linger.
    panels_[p]->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(16, 16));
    panels_[p]->setToolTip(qs(s.ToolTipText));
    // A pixmap does not tell which picture it came from; this property keeps the key readable on
    // the label.
    panels_[p]->setProperty("picture", qs(s.Picture));
  }
}

}  // namespace keld::browser
