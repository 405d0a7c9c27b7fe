/*
 * Looks up an input item by its line number and takes the user to the place where it is entered.
 * Loading the dialog builds a directory of record numbers from the data tables; each change of the
 * typed text searches it and fills the item list. Selecting a row shows the item's form and tab or
 * the modes it is available in, and decides whether the Go To button is enabled. Com_GoTo_Click
 * then opens the form and works out which control belongs to the item by counting the items before
 * it on the tab. The directory must be built before the first search, and it relies on each
 * record's items lying next to each other in their table.
 */
#include "app/util/forms/find_item.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPointer>
#include <QTabWidget>
#include <cmath>
#include <cstdlib>

#include "app/controls/form.h"
#include "app/controls/screen.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/inputmgr.h"
#include "app/util/forms/child_windows.h"
#include "app/util/forms/help.h"
#include "app/util/main_window_services.h"
#include "app/util/program_state.h"
#include "platform/ui.h"

namespace keld::app::forms {

FindItem* gfrmFindItem = nullptr;

namespace {

std::function<void()>& componentWindow() {
  static std::function<void()> open;
  return open;
}

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The number at the start of the text (blanks skipped), as a whole number;
// nothing readable gives 0.
double leadingNumber(const std::string& s) {
  const char* p = s.c_str();
  char* end = nullptr;
  // Reading stops at the first character that does not fit, so "12 - Flow" gives 12. A fraction or
  // an exponent is read too: "1e3" gives 1000.
  const double v = std::strtod(p, &end);
  return end == p ? 0.0 : v;
}

// In the default rounding mode nearbyint takes halves to the even neighbour, so 2.5 gives 2 and
// 3.5 gives 4; lround alone would give 3 for 2.5. After it, lround only converts the type.
long wholeNumber(double v) { return std::lround(std::nearbyint(v)); }

std::int16_t modeMask() { return currentModeMask(); }

// Basic mode is tested first and rules out an item whatever its calculation modes are. An
// iCalculationMode of 0 means no restriction; otherwise one bit shared with the current mask is
// enough.
bool availableInMode(const datamodel::NewItemType& d) {
  if (giBasicMode == 1 && d.iBasicMode != 1) return false;
  return d.iCalculationMode == 0 || (d.iCalculationMode & modeMask()) != 0;
}

bool available(const datamodel::NewItemType& d, long record) {
  return availableInMode(d) && !(!gbFinBlocks && record >= 701 && record <= 799);
}

std::shared_ptr<datamodel::NewItemType> definition(long index) {
  // Callers pass indexes straight from table rows and list data, so an index out of range comes
  // back as null and they must test for it.
  if (index < 0 || index > fn_iItemsMax()) return nullptr;
  return fn_objItems()->Item(static_cast<std::int16_t>(index));
}

std::string modeName() {
  // Modes count from 1 and the names from 0; a mode outside 1 to 8 gives an empty name instead of
  // reading past the array.
  return giCalcMode >= 1 && giCalcMode <= 8 ? gsCalcModeNames[giCalcMode - 1] : std::string();
}

void loadTabForm(std::int16_t n) {
  giCurrentTabForm = n;
  std::string caption;
  if (auto infos = fn_objTabInfo(); infos && n >= 0 && n < infos->Count())
    caption = infos->Item(datamodel::IndexKey(static_cast<long>(n)))->sTabFormCaption;
  MainForm().StatusCaption("Loading " + caption);
  controls::Screen::MousePointer(controls::vbHourglass);
  if (controls::Form* f = gfrmTabs(n)) f->Show();
  controls::Screen::MousePointer(controls::vbDefault);
}

}  // namespace

std::function<void()> setComponentWindow(std::function<void()> open) {
  return std::exchange(componentWindow(), std::move(open));
}

FindItem::FindItem(QWidget* parent) : Form(parent) {
  setObjectName("FindItem");
  setWindowFlag(Qt::Dialog, true);
  Caption("Find Item");
  setProperty(controls::kHelpContextProperty, kHelpFindItem);
  Label2 = new controls::Label("Line", this);
  Label2->setObjectName("Label2");
  Txt_Record = new controls::TextBox(this);
  Txt_Record->setObjectName("Txt_Record");
  Label2->setBuddy(Txt_Record);
  Label1 = new controls::Label("Item", this);
  Label1->setObjectName("Label1");
  txt_ItemLabel = new controls::ListBox(this);
  txt_ItemLabel->setObjectName("txt_ItemLabel");
  Label1->setBuddy(txt_ItemLabel);
  Frame1 = new controls::Frame("Item Location:", this);
  Frame1->setObjectName("Frame1");
  Lab_NotUsed = new controls::Label(Frame1);
  Lab_NotUsed->setObjectName("Lab_NotUsed");
  Lab_NotUsed->setWordWrap(true);
  Lab_NotUsed->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Com_GoTo = new controls::CommandButton("&Go To Item", this);
  Com_GoTo->setObjectName("Com_GoTo");
  Com_GoTo->Default(true);
  Com_Help = new controls::CommandButton("&Help", this);
  Com_Help->setObjectName("Com_Help");
  Com_Help->HelpContextID(kHelpFindItem);
  Com_Cancel = new controls::CommandButton("&Cancel", this);
  Com_Cancel->setObjectName("Com_Cancel");
  Com_Cancel->Cancel(true);

  // The line above its box, the items above their list; below, the
  // location beside the buttons. Every size follows the font, so a larger
  // font cuts no caption.
  auto* location = new QVBoxLayout(Frame1);
  location->addWidget(Lab_NotUsed);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(Com_GoTo);
  buttons->addWidget(Com_Help);
  buttons->addWidget(Com_Cancel);
  buttons->addStretch(1);
  auto* layout = new QGridLayout(this);
  layout->addWidget(Label2, 0, 0);
  layout->addWidget(Txt_Record, 1, 0, Qt::AlignTop);
  layout->addWidget(Label1, 0, 1, 1, 2);
  layout->addWidget(txt_ItemLabel, 1, 1, 1, 2);
  layout->addWidget(Frame1, 2, 0, 1, 2);
  layout->addLayout(buttons, 2, 2);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(1, 1);
  fitToFont();
  // The handlers are connected last, when every control they touch exists, so nothing done while
  // building the dialog runs them.
  connect(Txt_Record, &QLineEdit::textChanged, this, [this] { Txt_Record_Change(); });
  connect(txt_ItemLabel, &controls::ListBox::Click, this, [this] { txt_ItemLabel_Click(); });
  connect(txt_ItemLabel, &controls::ListBox::DblClick, this, [this] { txt_ItemLabel_DblClick(); });
  connect(Com_GoTo, &QPushButton::clicked, this, [this] { Com_GoTo_Click(); });
  connect(Com_Help, &QPushButton::clicked, this, [this] { Com_Help_Click(); });
  connect(Com_Cancel, &QPushButton::clicked, this, [this] { Com_Cancel_Click(); });
}

// The sizes that follow the font: the line box takes a line and item
// number, the list about 45 characters by 8 entries, and the location three
// lines of text.
void FindItem::fitToFont() {
  const QFontMetrics metrics(font());
  const int character = metrics.averageCharWidth();
  Txt_Record->setFixedWidth(character * 10);
  txt_ItemLabel->setMinimumSize(character * 45, metrics.lineSpacing() * 8);
  Lab_NotUsed->setMinimumHeight(metrics.lineSpacing() * 3);
}

void FindItem::changeEvent(QEvent* event) {
  Form::changeEvent(event);
  if (event->type() == QEvent::FontChange) fitToFont();
}

FindItem::~FindItem() {
  // The test keeps the end of an older dialog from clearing the pointer to a newer one.
  if (gfrmFindItem == this) gfrmFindItem = nullptr;
}

void FindItem::Form_Load() {
  gfrmFindItem = this;
  directory_ = {};
  // sb_AddTableRecords compares the first item with this entry while the directory is empty; "-99"
  // keeps that item from being taken for a repeat.
  directory_[0].record = "-99";
  directoryCount_ = 0;
  sb_AddTableRecords(*fn_objOptionData(), fn_iOptionDataMax());
  sb_AddTableRecords(*fn_objGeomData(), fn_iGeomDataMax());
  sb_AddTableRecords(*fn_objProcessData(), fn_iProcessDataMax());
  if (fn_i500DataMax() > 0) sb_AddTableRecords(*fn_obj500Data(), fn_i500DataMax());
  if (fn_i600DataMax() > 0) sb_AddTableRecords(*fn_obj600Data(), fn_i600DataMax());
  if (fn_i700DataMax() > 0) sb_AddTableRecords(*fn_obj700Data(), fn_i700DataMax());
  if (fn_i800DataMax() > 0) sb_AddTableRecords(*fn_obj800Data(), fn_i800DataMax());
  // The box may already hold text, so the list is filled for it now that the directory is ready.
  Txt_Record_Change();
}

void FindItem::Form_Unload(int& Cancel) {
  (void)Cancel;
  gfrmFindItem = nullptr;
}

// Adds one entry per record, holding the position of its first usable item. Only the last entry is
// compared, so a record's items must be adjacent: records 12, 12, 15 at positions 0 to 2 give 12
// at 0 and 15 at 2. Items without a definition or with iMode 0 are passed over, so a record made
// only of those is not listed.
void FindItem::sb_AddTableRecords(datamodel::ItemDataTypes& block, std::int16_t highest) {
  for (std::int16_t i = 0; i <= highest; ++i) {
    auto v = block.Item(0, i);
    auto d = definition(v->iItemIndex());
    if (!d || d->iMode == 0) continue;
    const std::string last =
        directoryCount_ == 0 ? directory_[0].record : directory_[directoryCount_ - 1].record;
    const std::string record = std::to_string(v->iInpRecNum());
    if (record == last) continue;
    // A full directory ends the scan; the records after that are not found by the search.
    if (directoryCount_ >= kDirectorySize) return;
    directory_[directoryCount_] = {record, i};
    ++directoryCount_;
  }
}

// Lists the items of one directory entry, which must be a valid index. The scan starts at the
// stored position and stops at the first item of another record. Go To stays disabled until
// txt_ItemLabel_Click finds the selected item available.
void FindItem::sb_ListRecordItems(std::int16_t entry, datamodel::ItemDataTypes& block,
                                  std::int16_t highest) {
  txt_ItemLabel->Clear();
  Com_GoTo->setEnabled(false);
  std::array<bool, 26> valid{}, invalid{};
  const long record = std::atol(directory_[entry].record.c_str());
  for (std::int16_t i = directory_[entry].position; i <= highest; ++i) {
    auto v = block.Item(0, i);
    if (v->iInpRecNum() != record) break;
    auto d = definition(v->iItemIndex());
    if (!d || d->iMode == 0) continue;
    std::string text = trim(std::to_string(v->iItemNumber())) + " - " + trim(d->sLabel);
    if (giBasicMode == 1 && d->iBasicMode != 1) text += " [unavailable in basic mode]";
    const int number = v->iItemNumber();
    if (d->iCalculationMode != 0 && (d->iCalculationMode & modeMask()) == 0) {
      text += " [unavailable in " + modeName() + " mode]";
      if (number >= 1 && number <= 25) invalid[number] = true;
    }
    if (!gbFinBlocks && record >= 701 && record <= 799) text += " [unavailable with no fin blocks]";
    txt_ItemLabel->AddItem(text);
    // The definition index travels with the row, so the click handlers need not parse the text to
    // find the item.
    txt_ItemLabel->ItemData(txt_ItemLabel->ListCount() - 1, v->iItemIndex());
    if ((d->iCalculationMode & modeMask()) != 0 && number >= 1 && number <= 25) valid[number] = true;
  }
  // One item number can stand for different items in different modes. If number 7 has a row for
  // the current mode and another tagged as unavailable in it, the tagged row is removed; if it has
  // only the tagged row, that row stays to explain itself. Rows ending in the basic mode tag are
  // kept.
  for (int n = 1; n <= 25; ++n) {
    if (!valid[n] || !invalid[n]) continue;
    // Removing from the end keeps the indexes of the rows still to be checked.
    for (int k = txt_ItemLabel->ListCount() - 1; k >= 0; --k) {
      const std::string t = txt_ItemLabel->List(k);
      // Two characters are enough for the numbers up to 25, and for a single digit the second is
      // the blank before the dash.
      if (wholeNumber(leadingNumber(t.substr(0, 2))) != n || t.empty() || t.back() != ']') continue;
      if (t.size() >= 11 && t.substr(t.size() - 11) == "basic mode]") continue;
      txt_ItemLabel->RemoveItem(k);
    }
  }
  if (txt_ItemLabel->ListCount() > 0) txt_ItemLabel->ListIndex(0);
}

std::int16_t FindItem::recordNumber() const {
  // The clamp keeps the cast from wrapping: "1e9" is short enough to be typed and gives 32767.
  return static_cast<std::int16_t>(
      std::clamp<long>(wholeNumber(leadingNumber(Txt_Record->Text())), -32768, 32767));
}

void FindItem::Txt_Record_Change() {
  const std::string t = Txt_Record->Text();
  const auto p = t.find('.');
  long R = 0, N = 0;
  if (p == std::string::npos) {
    if (t.size() >= 4) {
      // Setting the text fires textChanged, so this handler runs again with "123" for a typed
      // "1234" and does the search there; this outer call has nothing left to do.
      Txt_Record->Text(t.substr(0, 3));
      Txt_Record->setCursorPosition(3);
      return;
    }
    R = wholeNumber(leadingNumber(t));
  } else {
    if (p > 3) {
      // Only the part before the point is cut: "1234.5" becomes "123.5", with the cursor at 3,
      // just before the point.
      Txt_Record->Text(t.substr(0, 3) + t.substr(p));
      Txt_Record->setCursorPosition(static_cast<int>(p) - 2 + 1);
      return;
    }
    R = wholeNumber(leadingNumber(t.substr(0, p + 1)));
    // The digits after the point are a number of their own, not a fraction: "12.10" means item 10
    // and "12.05" means item 5.
    const double n = leadingNumber(t.substr(p + 1));
    // An item number beyond 16 bits finds nothing.
    N = std::fabs(n) > 32767 ? 0 : wholeNumber(n);
  }
  int entry = -1;
  // Comparing the number written out again, not the typed text, lets "012" find record 12.
  const std::string rText = std::to_string(R);
  for (int i = 0; i < directoryCount_; ++i)
    if (directory_[i].record == rText) {
      entry = i;
      break;
    }
  // These numbers show a fixed row instead of table items, so they pass without a directory entry.
  const bool noEntryNeeded = (R >= 301 && R <= 499) || R == 203;
  if (entry < 0 && !noEntryNeeded) {
    txt_ItemLabel->Clear();
    txt_ItemLabel->AddItem("Not Found");
    Com_GoTo->setEnabled(false);
  } else {
    // This is -1 for a number that passed without an entry; the branches for 203 and 301 to 499 do
    // not use it. That is why 203 is kept out of the process branch.
    const auto e = static_cast<std::int16_t>(entry);
    if (R < 100) {
      sb_ListRecordItems(e, *fn_objOptionData(), fn_iOptionDataMax());
    } else if (R < 200) {
      sb_ListRecordItems(e, *fn_objGeomData(), fn_iGeomDataMax());
    } else if (R < 300 && R != 203) {
      sb_ListRecordItems(e, *fn_objProcessData(), fn_iProcessDataMax());
    } else if (R == 203 || R < 400) {
      txt_ItemLabel->Clear();
      txt_ItemLabel->AddItem("Stream data");
      txt_ItemLabel->ListIndex(0);
    } else if (R < 500) {
      txt_ItemLabel->Clear();
      txt_ItemLabel->AddItem("Component data");
      txt_ItemLabel->ListIndex(0);
    } else if (R < 600 && fn_i500DataMax() > 0) {
      sb_ListRecordItems(e, *fn_obj500Data(), fn_i500DataMax());
    } else if (R < 700 && fn_i600DataMax() > 0) {
      sb_ListRecordItems(e, *fn_obj600Data(), fn_i600DataMax());
    } else if (R < 800 && fn_i700DataMax() > 0) {
      sb_ListRecordItems(e, *fn_obj700Data(), fn_i700DataMax());
    } else if (R < 900 && fn_i800DataMax() > 0) {
      sb_ListRecordItems(e, *fn_obj800Data(), fn_i800DataMax());
    }
  }
  // N is 0 when no item was typed. For "12.5" the row whose number before the dash is 5 is
  // selected; rows without a dash, such as "Stream data", are skipped.
  if (N >= 1) {
    for (int k = 0; k < txt_ItemLabel->ListCount(); ++k) {
      const std::string text = txt_ItemLabel->List(k);
      const auto dash = text.find('-');
      if (dash != std::string::npos && wholeNumber(leadingNumber(text.substr(0, dash))) == N) {
        txt_ItemLabel->ListIndex(k);
        break;
      }
    }
  }
}

void FindItem::txt_ItemLabel_Click() {
  const int k = txt_ItemLabel->ListIndex();
  if (k < 0) return;
  const long R = recordNumber();
  const bool streams = (R > 300 && R < 400) || R == 203;
  const bool components = R > 400 && R < 500;
  // Stream and component rows have no item definition behind them, so their row data is not looked
  // up.
  auto d = streams || components ? nullptr : definition(txt_ItemLabel->ItemData(k));
  if (streams || components || (d && available(*d, R))) {
    Com_GoTo->setVisible(true);
    Com_GoTo->setEnabled(true);
    Frame1->Caption("Item Location:");
    if (streams) {
      Lab_NotUsed->Caption(std::string("Form: Physical Property Data - Streams") +
                           (R == 203 ? "\nClick Compositions button" : ""));
    } else if (components) {
      Lab_NotUsed->Caption("Form: Physical Property Data\nClick Define Components button");
    } else {
      const std::int16_t g = fn_objRecords()->Item(d->iRecordIndex)->iGroupNumber;
      if (g < 0 || g >= fn_objTabInfo()->Count()) return;
      const auto info = fn_objTabInfo()->Item(datamodel::IndexKey(static_cast<long>(g)));
      // The location is written only once a tab of the group is found whose item range holds the
      // same label; blanks around the labels do not count.
      for (std::int16_t t = 0; t < info->iNumTabs; ++t) {
        const auto tab = fn_objEachTabInfo()->Item(g, t);
        for (std::int16_t j = tab->iStartItem; j <= tab->iEndItem; ++j) {
          auto dj = definition(j);
          if (dj && trim(dj->sLabel) == trim(d->sLabel)) {
            Lab_NotUsed->Caption("Form: " + fn_objForms()->Item(g)->sGroupName + "\nTab: " +
                                 trim(fn_objRecords()->Item(d->iRecordIndex)->sLabel));
            return;
          }
        }
      }
    }
    return;
  }
  // From here on the item exists but cannot be reached in the present settings, so the frame tells
  // where it can be used instead.
  if (!d) return;
  Com_GoTo->setEnabled(false);
  Frame1->Caption("Item available in following modes:");
  if (giBasicMode == 1) {
    Lab_NotUsed->Caption("Not Used in Basic Mode");
  } else {
    std::string modes;
    for (int m = 1; m <= 4; ++m)
      if ((giCalcModeMasks[m - 1] & d->iCalculationMode) != 0) modes += gsCalcModeNames[m - 1] + " ";
    Lab_NotUsed->Caption(modes);
  }
}

void FindItem::txt_ItemLabel_DblClick() { Com_GoTo_Click(); }

void FindItem::Com_GoTo_Click() {
  const long R = recordNumber();
  // With no streams yet, form 0 opens first, whatever line was typed.
  if (giStreamCount == 0) {
    loadTabForm(0);
    return;
  }
  if ((R > 300 && R < 400) || R == 203) {
    MainForm().InputProperty_Click();
    return;
  }
  if (R > 400 && R < 500) {
    if (componentWindow())
      componentWindow()();
    else
      platform::messageBox("The component window is not in this build.", gsProgramName,
                           platform::kMbOk | platform::kMbIconInformation);
    return;
  }
  const int k = txt_ItemLabel->ListIndex();
  auto d = k < 0 ? nullptr : definition(txt_ItemLabel->ItemData(k));
  if (!d) return;
  const auto recordDef = fn_objRecords()->Item(d->iRecordIndex);
  const std::int16_t g = recordDef->iGroupNumber;
  gbManagingForms = false;
  giCurrentTabForm = g;
  controls::Screen::MousePointer(controls::vbHourglass);
  controls::Form* form = gfrmTabs(g);
  if (form) form->Show();
  // Lets queued events of the newly shown form run before its tabs and controls are searched.
  controls::DoEvents();
  controls::Screen::MousePointer(controls::vbDefault);
  if (!form || g < 0 || g >= fn_objTabInfo()->Count()) return;
  auto* tabs = form->findChild<QTabWidget*>("SSTab1");
  if (!tabs) return;
  const auto info = fn_objTabInfo()->Item(datamodel::IndexKey(static_cast<long>(g)));
  for (std::int16_t t = 0; t < info->iNumTabs && t < tabs->count(); ++t) {
    std::string caption = tabs->tabText(t).toStdString();
    // A caption may start with a mark of two characters: "* Geometry" is compared as "Geometry".
    // The minimum keeps substr in range for a lone "*".
    if (!caption.empty() && caption[0] == '*') caption = caption.substr(std::min<std::size_t>(2, caption.size()));
    if (caption != trim(recordDef->sLabel)) continue;
    const auto tab = fn_objEachTabInfo()->Item(g, t);
    // The tab's record, by its index in the record definitions.
    const std::int16_t tabType = tab->iRecordNumber >= 0 && tab->iRecordNumber <= fn_iRecordsMax()
                                     ? fn_objRecords()->Item(tab->iRecordNumber)->iTabType
                                     : std::int16_t{0};
    // One running index per kind of control, starting at -1 so that the first one of its kind gets
    // 0.
    int checks = -1, texts = -1, combos = -1;
    // Every usable item is counted before its label is compared, because the items ahead of the
    // target decide its control's index. For a check item and then two text items, the second text
    // item is Txt_Edit(1). Items that are unavailable or have iMode 0 do not count, so this test
    // must agree with the one that lays out the form's controls.
    for (std::int16_t j = tab->iStartItem; j <= tab->iEndItem; ++j) {
      auto dj = definition(j);
      if (!dj || dj->iMode == 0 || !availableInMode(*dj)) continue;
      std::string kind;
      int index = 0;
      if (tabType < 2) {
        datamodel::ItemDataType v;
        std::int16_t type = -1;
        // Only the type is used here, to tell which kind of control holds the item; with any other
        // type, kind stays empty and no control gets the focus.
        sb_getInputValue(dj->iInpRecNum, dj->iItemNumber, 0, 0, v, type);
        if (type == 0) kind = "Cbx_Check", index = ++checks;
        else if (type == 1 || type == 2 || type == 4) kind = "Txt_Edit", index = ++texts;
        else if (type == 3) kind = "Cmb_Enum", index = ++combos;
      }
      if (trim(dj->sLabel) != trim(d->sLabel)) continue;
      // The tab is switched first, so the user lands on the right page even when the control is
      // missing or disabled.
      tabs->setCurrentIndex(t);
      // Each tab's container holds its own elements, element 0 under the
      // array's name and element i as "name(i)".
      auto* container = form->findChild<QWidget*>(QStringLiteral("UCInput1(%1)").arg(t));
      if (tabType < 2 && !kind.empty() && container) {
        const QString name = index == 0 ? QString::fromStdString(kind)
                                        : QStringLiteral("%1(%2)")
                                              .arg(QString::fromStdString(kind))
                                              .arg(index);
        auto* target = container->findChild<QWidget*>(name);
        if (target && target->isEnabled()) target->setFocus();
      }
      return;
    }
  }
}

FindItem& showFindItem(QWidget* owner) {
  // The guarded pointer turns null if the dialog is deleted, for example together with its owner,
  // and a new one is then made. While a dialog exists, the owner passed in has no effect.
  static QPointer<FindItem> dialog;
  if (!dialog) dialog = new FindItem(owner);
  dialog->Show();
  dialog->raise();
  dialog->activateWindow();
  return *dialog;
}

void FindItem::Com_Help_Click() { sb_ShowHelp(kHelpFindItem); }

void FindItem::Com_Cancel_Click() { Unload(); }

}  // namespace keld::app::forms
