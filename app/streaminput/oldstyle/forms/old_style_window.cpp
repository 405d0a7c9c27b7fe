/*
 * Shows the old-style stream properties in a window that leaves the data to its form object: a
 * user action goes to that object, which changes its fields, and showFields() copies the fields
 * back into the controls. A weak pointer names the one window the Input command has loaded, and
 * the deck code reaches it through OldStyleReference. The command records that pointer only if the
 * load was accepted. Closing withdraws the panel services and clears the pointer before the window
 * is deleted.
 */
#include "app/streaminput/oldstyle/forms/old_style_window.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>

#include "app/compinput/forms/form_helpers.h"
#include "app/controls/screen.h"
#include "app/inputfile/program_tables.h"
#include "app/shell/tabbed_forms.h"
#include "app/streaminput/forms/output_codes_dialog.h"
#include "app/streaminput/forms/stream_property_table.h"
#include "app/streaminput/oldstyle/forms/advanced_window.h"
#include "app/streaminput/stream_data_window.h"
#include "app/streaminput/stream_property_services.h"
#include "app/streaminput/typed_number.h"
#include "app/util/forms/child_windows.h"
#include "app/util/forms/help.h"
#include "app/util/forms/placement.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app::oldstyleforms {

using compforms::button;
using compforms::fill;
using compforms::label;
using compforms::make;

namespace {

constexpr int kF1 = 112;
constexpr int kButtonHeight = 375;

QPointer<controls::MdiForm>& frame() {
  static QPointer<controls::MdiForm> f;
  return f;
}

// Null until a load has been accepted, and null again as soon as the window is being taken away,
// so a non-null value means a window that can be used.
QPointer<fPPP>& instance() {
  static QPointer<fPPP> w;
  return w;
}

// The stream property windows read the loaded form's panel through their
// services while it is loaded.
void offerPanel(fPPP* w) {
  StreamPropertyWindowServices& s = streamPropertyWindowServices();
  if (!w) {
    s.unitsPosition = nullptr;
    s.phasePosition = nullptr;
    s.streamName = nullptr;
    s.tabNumber = nullptr;
    return;
  }
  // The functions keep a weak pointer by value, so one that is called after the window has gone
  // answers 0, 0, an empty name and tab 1 instead of reaching a deleted window.
  QPointer<fPPP> held(w);
  s.unitsPosition = [held] {
    return static_cast<std::int16_t>(held ? held->form.fields.ddlUnits.listIndex : 0);
  };
  s.phasePosition = [held] {
    return static_cast<std::int16_t>(held ? held->form.fields.ddlPhase.listIndex : 0);
  };
  s.streamName = [held] { return held ? held->form.fields.tbName : std::string(); };
  s.tabNumber = [held] {
    // The fields count tabs from 0 and the service from 1: selectedTab 2 is reported as 3.
    return static_cast<std::int16_t>(held ? held->form.fields.selectedTab + 1 : 1);
  };
}

// The program's reference to the window: what the deck writer, the reader
// and File New ask of it.
class OldStyleReference final : public StreamDataInputWindow {
 public:
  bool Initialized() const override { return instance() && instance()->form.loaded; }
  bool DataStored() const override { return !instance() || !gbPropertyDataChanged; }
  bool StoreData() override {
    fPPP* w = instance();
    if (!w) return true;
    w->form.bApply_Click();
    w->showFields();
    return true;
  }
  // A new case or the reading of a case: the window goes as cancelled,
  // without its component check, and stores nothing into the new case.
  void Unload() override {
    fPPP* w = instance();
    if (!w) return;
    w->form.discard();
    w->refused = true;
    // This reference object is not released here, since it is the one running. With the pointer
    // empty it answers not initialized, data stored and not visible.
    instance().clear();
    offerPanel(nullptr);
    // The MDI subwindow owns the form placed in it, so deleting the subwindow deletes both; the
    // form is deleted directly only when it has none.
    if (QMdiSubWindow* sub = w->subWindow()) {
      sub->hide();
      delete sub;
    } else {
      delete w;
    }
  }
  bool Visible() const override { return instance() && instance()->Visible(); }
  void Activate() override {
    if (inputWindowServices().showOldStyleProperties)
      inputWindowServices().showOldStyleProperties();
  }
};

}  // namespace

// Creates the controls and connects their signals. The entry fields are children of SSPanel1, so
// their coordinates are relative to the panel and they move with it when arrange() places it.
fPPP::fPPP(QWidget* parent) : Form(parent), form(programPropertyLineTables) {
  setObjectName("fPPP");
  Caption(kOldStylePropertiesCaption);
  setProperty(controls::kHelpContextProperty, kOldStyleFormHelp);
  ssTab_Streams = make<controls::TabStrip>(this, "ssTab_Streams");
  ssTab_Streams->TabsPerRow(5);
  ssTab_Streams->Tabs(20);
  ssTab_Streams->TabHeight(360);
  SSPanel1 = make<controls::PanelFrame>(this, "SSPanel1");
  Label1 = label(SSPanel1, "Label1", "Name");
  tbName = make<controls::TextBox>(SSPanel1, "tbName");
  Label2 = label(SSPanel1, "Label2", "Phase");
  ddlPhase = make<controls::ComboBox>(SSPanel1, "ddlPhase");
  Label3 = label(SSPanel1, "Label3", "Data Source");
  ddlDataSource = make<controls::ComboBox>(SSPanel1, "ddlDataSource");
  lCode = label(SSPanel1, "lCode", "Stream Type");
  ddlCode = make<controls::ComboBox>(SSPanel1, "ddlCode");
  Label4 = label(SSPanel1, "Label4", "Reference Pressure");
  tbRefPress = make<controls::TextBox>(SSPanel1, "tbRefPress");
  lRefPressUnits = label(SSPanel1, "lRefPressUnits", "bars");
  cbPressDep = make<controls::CheckBox>(SSPanel1, "cbPressDep", QString("Pressure Dependence"));
  Label6 = label(SSPanel1, "Label6", "Units:");
  ddlUnits = make<controls::ComboBox>(SSPanel1, "ddlUnits");
  bOk = button(this, "bOk", "&OK");
  bApply = button(this, "bApply", "&Apply");
  bCancel = button(this, "bCancel", "&Cancel");
  Com_Help = button(this, "Com_Help", "&Help");
  Com_AddStream = button(this, "Com_AddStream", "Add St&ream");
  Com_DeleteStream = button(this, "Com_DeleteStream", "&Delete Stream");
  Com_AddPressure = button(this, "Com_AddPressure", "Add &Pressure");
  Com_DelPressure = button(this, "Com_DelPressure", "D&elete Pressure");
  Com_PropertyTable = button(this, "Com_PropertyTable", "&Property Table...");
  Com_Advanced = button(this, "Com_Advanced", "Ad&vanced...");
  Com_OutputCode = button(this, "Com_OutputCode", "O&utput Options...");
  Com_AddStream->Visible(false);
  Com_DeleteStream->Visible(false);
  tbName->MaxLength(static_cast<int>(kStreamNameLimit));
  Label1->Move(120, 165, 1800, 255);
  tbName->Move(1980, 120, 3600, 315);
  Label2->Move(120, 585, 1800, 255);
  ddlPhase->Move(1980, 540, 3600, 315);
  Label3->Move(120, 1005, 1800, 255);
  ddlDataSource->Move(1980, 960, 3600, 315);
  lCode->Move(120, 1425, 1800, 255);
  ddlCode->Move(1980, 1380, 3600, 315);
  Label4->Move(120, 1845, 1800, 255);
  tbRefPress->Move(1980, 1800, 1200, 315);
  lRefPressUnits->Move(3300, 1845, 1200, 255);
  cbPressDep->Move(1980, 2220, 2700, 315);
  Label6->Move(120, 2685, 1800, 255);
  ddlUnits->Move(1980, 2640, 1800, 315);
  SSPanel1->Move(0, 0, 5880, 3180);

  // showFields() writes to the controls, and those writes can raise the same signals as the user
  // does. syncing_ is true meanwhile, so the handlers ignore them; without the test a redraw could
  // feed its own values back as edits.
  auto edited = [this](auto apply) {
    if (syncing_) return;
    apply();
    showFields();
  };
  connect(tbName, &controls::TextBox::Change, this,
          [this, edited] { edited([this] { form.tbName_Change(tbName->Text()); }); });
  connect(tbRefPress, &controls::TextBox::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii == 0) return;
    const std::string c =
        KeyAscii == 8 ? std::string(1, '\b') : QString(QChar(KeyAscii)).toStdString();
    if (!form.tbRefPress_KeyPress(c)) {
      QApplication::beep();
      KeyAscii = 0;
    }
  });
  connect(tbRefPress, &controls::TextBox::Change, this,
          [this, edited] { edited([this] { form.tbRefPress_Change(tbRefPress->Text()); }); });
  connect(cbPressDep, &controls::CheckBox::Click, this, [this, edited] {
    edited([this] { form.cbPressDep_Click(static_cast<std::int16_t>(cbPressDep->Value())); });
  });
  connect(ddlPhase, &controls::ComboBox::Click, this,
          [this, edited] { edited([this] { form.ddlPhase_Click(ddlPhase->ListIndex()); }); });
  connect(ddlCode, &controls::ComboBox::Click, this,
          [this, edited] { edited([this] { form.ddlCode_Click(ddlCode->ListIndex()); }); });
  connect(ddlDataSource, &controls::ComboBox::Click, this, [this, edited] {
    edited([this] { form.ddlDataSource_Click(ddlDataSource->ListIndex()); });
  });
  connect(ddlUnits, &controls::ComboBox::Click, this,
          [this, edited] { edited([this] { form.ddlUnits_Click(ddlUnits->ListIndex()); }); });
  connect(ssTab_Streams, &controls::TabStrip::Click, this, [this](int) {
    if (syncing_) return;
    form.tabClick(ssTab_Streams->Tab());
    showFields();
    tbName->setFocus();
  });
  connect(ssTab_Streams, &controls::TabStrip::KeyDown, this, [](int& KeyCode, int&) {
    if (KeyCode == kF1) forms::sb_ShowHelp(kOldStyleTabHelp);
  });
  // A generic lambda, because each control class has its own KeyDown. The tag is read when F1 is
  // pressed and not when the signal is connected: Form_Load() sets the tags later, and
  // showFields() can change the one of ddlCode.
  auto f1 = [this](auto* control) {
    connect(control, &std::remove_pointer_t<decltype(control)>::KeyDown, this,
            [control](int& KeyCode, int&) {
              if (KeyCode == kF1) forms::sb_ShowHelp(compforms::helpOfTag(control->Tag));
            });
  };
  f1(tbName);
  f1(ddlPhase);
  f1(ddlDataSource);
  f1(ddlCode);
  f1(tbRefPress);
  f1(cbPressDep);
  f1(ddlUnits);
  connect(Com_Help, &controls::CommandButton::Click, this,
          [] { forms::sb_ShowHelp(kOldStyleHelp); });
  connect(bApply, &controls::CommandButton::Click, this, [this] {
    form.bApply_Click();
    showFields();
  });
  connect(bOk, &controls::CommandButton::Click, this, [this] {
    form.bApply_Click();
    // The mark has to be set before Unload(), since the form's unload check runs inside that call.
    // The check can still refuse, and then the window stays open with the edits already applied.
    form.m_bCancelled = false;
    Unload();
  });
  connect(bCancel, &controls::CommandButton::Click, this, [this] {
    form.m_bCancelled = true;
    Unload();
  });
  connect(Com_AddPressure, &controls::CommandButton::Click, this, [this] {
    form.Com_AddPressure_Click();
    showFields();
    tbName->setFocus();
  });
  connect(Com_DelPressure, &controls::CommandButton::Click, this, [this] {
    form.Com_DelPressure_Click();
    showFields();
  });
  connect(Com_Advanced, &controls::CommandButton::Click, this, [this] {
    form.Com_Advanced_Click();
    StreamPropertyWindowServices& s = streamPropertyWindowServices();
    // The mode must reach the service before the window is shown, because the window opens in the
    // mode held there. The showing is modal, so the redraw after it picks up what the user left
    // behind.
    if (s.advanceType) s.advanceType(form.AdvanceType);
    if (s.showAdvanced) {
      s.showAdvanced();
      showFields();
    } else
      platform::messageBox("The advanced options window is not in this build.", gsProgramName,
                           platform::kMbOk | platform::kMbIconInformation);
  });
  // The sub-forms work on the data set's stream and level, which the
  // commands make current.
  connect(Com_OutputCode, &controls::CommandButton::Click, this, [this] {
    form.Com_OutputCode_Click();
    streamforms::showPropertyOutputCodes(this);
  });
  connect(Com_PropertyTable, &controls::CommandButton::Click, this, [this] {
    SubFormTarget target;
    const std::string caption = form.Com_PropertyTable_Click(target);
    form.m_bLoading = true;
    streamforms::showStreamPropertyTable(caption, this);
    form.m_bLoading = false;
  });
}

// Loads the form object first and fills the controls only if it accepts. On a refusal the panel is
// not offered either; the caller must look at refused after Load() and delete the window.
void fPPP::Form_Load() {
  refused = !form.Form_Load();
  if (refused) return;
  // The tags name the help topics that F1 opens. The tag of ddlCode is not set here because it
  // comes with the fields at each showFields().
  tbName->Tag = std::to_string(form.fields.tbNameTag);
  ddlPhase->Tag = std::to_string(form.fields.ddlPhaseTag);
  ddlDataSource->Tag = std::to_string(form.fields.ddlDataSourceTag);
  tbRefPress->Tag = std::to_string(form.fields.tbRefPressTag);
  cbPressDep->Tag = std::to_string(form.fields.cbPressDepTag);
  ddlUnits->Tag = std::to_string(form.fields.ddlUnitsTag);
  showFields();
  offerPanel(this);
}

void fPPP::Form_Unload(int& Cancel) {
  if (refused) return;
  if (!form.Form_Unload()) {
    // A nonzero Cancel keeps the window open, so the services, the pointer and the reference stay
    // as they were.
    Cancel = 1;
    return;
  }
  offerPanel(nullptr);
  // Only the window made by the Input command deletes itself. One created elsewhere, for example
  // as a local variable, is not instance() and remains its creator's to destroy.
  if (instance() == this) {
    // The next command makes the window anew from the input.
    instance().clear();
    frmOldStyleProperties().reset();
    // The deletion is left to the event loop because this call can come from a handler of the
    // window's own buttons, which still has to return through the window.
    if (QMdiSubWindow* sub = subWindow())
      sub->deleteLater();
    else
      deleteLater();
  }
}

void fPPP::Form_Activate() { form.activate(); }

void fPPP::Form_Deactivate() { form.deactivate(); }

void fPPP::arrange() {
  const int tabHeight = ssTab_Streams->TabHeight();
  const TabLayout l = form.layout(tabHeight, ssTab_Streams->TabsPerRow(), SSPanel1->Width(),
                                  SSPanel1->Height(), 120);
  ssTab_Streams->Move(120, 120, l.stripWidth, l.stripHeight);
  // Half of the spare width goes to the left: a strip 9000 wide and the panel of 5880 give 120 +
  // 3120 / 2 = 1680.
  SSPanel1->Move(120 + (l.stripWidth - SSPanel1->Width()) / 2, l.panelTop, SSPanel1->Width(),
                 SSPanel1->Height());
  SSPanel1->ZOrder(0);
  const int w = 1800, gap = 120;
  const int right = 120 + l.stripWidth + 240;
  int y = 120;
  // Each button takes 375 + 120 = 495, so the first group stands at 120, 615, 1110 and 1605. The
  // extra gap puts the second group at 2220, and y ends at 4695.
  for (controls::CommandButton* b : {bOk, bApply, bCancel, Com_Help}) {
    b->Move(right, y, w, kButtonHeight);
    y += kButtonHeight + gap;
  }
  y += gap;
  for (controls::CommandButton* b :
       {Com_AddPressure, Com_DelPressure, Com_PropertyTable, Com_Advanced, Com_OutputCode}) {
    b->Move(right, y, w, kButtonHeight);
    y += kButtonHeight + gap;
  }
  Width(right + w + 240);
  // The taller of the strip and the button column decides, so the height set here is at least 4695
  // + 480 = 5175.
  Height(std::max(120 + l.stripHeight, y) + 480);
}

void fPPP::showFields() {
  // Set before the first write and cleared after arrange(), so no signal raised in between counts
  // as an edit. An early return in between would leave the window ignoring the user's edits.
  syncing_ = true;
  const StreamFields& f = form.fields;
  compforms::showTabs(*ssTab_Streams, f.tabs, f.selectedTab);
  // The text is written only when it differs: after a keystroke the field can already hold what
  // was typed, and rewriting it could move the caret.
  if (tbName->Text() != f.tbName) tbName->Text(f.tbName);
  fill(*ddlPhase, f.ddlPhase);
  fill(*ddlDataSource, f.ddlDataSource);
  fill(*ddlCode, f.ddlCode);
  fill(*ddlUnits, f.ddlUnits);
  ddlCode->Tag = std::to_string(f.ddlCodeTag);
  lCode->Caption(f.lCode);
  if (tbRefPress->Text() != f.tbRefPress) tbRefPress->Text(f.tbRefPress);
  lRefPressUnits->Caption(f.lRefPressUnits);
  cbPressDep->Value(f.cbPressDep);
  for (QWidget* w :
       std::initializer_list<QWidget*>{Label2, lCode, Label4, lRefPressUnits, Label6, ddlPhase,
                                       ddlCode, ddlUnits, tbRefPress, cbPressDep, Com_OutputCode})
    w->setEnabled(f.headerEnabled);
  Com_PropertyTable->Enabled(f.Com_PropertyTable);
  Com_PropertyTable->Caption(f.Com_PropertyTableCaption);
  Com_Advanced->Enabled(f.Com_Advanced);
  Com_Advanced->Caption(f.Com_AdvancedCaption);
  Com_AddPressure->Enabled(f.Com_AddPressure);
  Com_DelPressure->Enabled(f.Com_DelPressure);
  arrange();
  syncing_ = false;
}

fPPP* oldStylePropertiesWindow() { return instance().data(); }

void installOldStyleProperties(controls::MdiForm* f) {
  frame() = f;
  installAdvancedOptions();
  inputWindowServices().showOldStyleProperties = [] {
    if (!instance()) {
      auto* w = new fPPP();
      if (frame()) frame()->addChild(w);
      // Load() runs while instance() is still null, so a refused window leaves no pointer or
      // reference behind and the next command starts afresh.
      w->Load();
      if (w->refused) {
        if (QMdiSubWindow* sub = w->subWindow()) {
          sub->hide();
          delete sub;
        } else {
          delete w;
        }
        return;
      }
      instance() = w;
      frmOldStyleProperties() = std::make_unique<OldStyleReference>();
      // Done only for a new window; one that is already open keeps the place the user gave it.
      forms::sb_PlaceChildForm(*w);
    }
    fPPP& w = *instance();
    w.Show(controls::vbModeless);
    if (QMdiSubWindow* sub = w.subWindow()) {
      sub->raise();
      if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    }
    w.WindowState(controls::vbNormal);
    w.tbName->setFocus();
  };
}

}  // namespace keld::app::oldstyleforms
