#include "app/streaminput/forms/phase_components_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "app/compinput/forms/form_helpers.h"
#include "app/controls/screen.h"
#include "app/shell/databanks.h"
#include "app/util/forms/help.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"
#include "platform/ui.h"

namespace keld::app::streamforms {

using controls::Screen;

namespace {

constexpr int kButtonHeight = 375, kButtonWidth = 1215;
constexpr int kRows = 2 + 2 * kMaxPhaseComponents;

PropertyLineFamily familyOf(SpreadsheetGroup& group) {
  try {
    return lineFamily(*group.records, *group.items, *group.data);
  } catch (const datamodel::DatabaseError&) {
    return {};
  }
}

}  // namespace

fPPPphaseComponents::fPPPphaseComponents(const controls::Spreadsheet& propertyGrid,
                                         QWidget* parent)
    : QDialog(parent), propertyGrid_(propertyGrid) {
  setObjectName("fPPPphaseComponents");
  setWindowTitle("Phase Components");
  tables_.phaseComponent = familyOf(gxtPhaseComponent);
  tables_.phaseComposition = familyOf(gxtPhaseComposition);

  lblNumPhaseComponents =
      compforms::make<controls::Label>(this, "lblNumPhaseComponents", QString("&Number of Phase Components"));
  txtNumPhaseComponents = compforms::make<controls::TextBox>(this, "txtNumPhaseComponents");
  lblNumPhaseComponents->setBuddy(txtNumPhaseComponents);
  fraComposition =
      compforms::make<controls::Frame>(this, "fraComposition", QString("&Composition Defined by:"));
  optComposition[0] = compforms::make<controls::OptionButton>(fraComposition, "optComposition0", QString("Mass"));
  optComposition[1] = compforms::make<controls::OptionButton>(fraComposition, "optComposition1", QString("Mole"));
  ssPhaseComponents = compforms::make<controls::Spreadsheet>(this, "ssPhaseComponents");
  ssPhaseCompositions = compforms::make<controls::Spreadsheet>(this, "ssPhaseCompositions");
  bOK = compforms::make<controls::CommandButton>(this, "bOK", QString("OK"));
  bCancel = compforms::make<controls::CommandButton>(this, "bCancel", QString("Cancel"));
  Com_Help = compforms::make<controls::CommandButton>(this, "Com_Help", QString("&Help"));
  bOK->Default(true);
  bCancel->Cancel(true);

  lblNumPhaseComponents->Move(120, 195, 2880, 255);
  txtNumPhaseComponents->Move(3060, 150, 735, 345);
  fraComposition->Move(4080, 0, 3135, 675);
  optComposition[0]->Move(120, 270, 1200, 300);
  optComposition[1]->Move(1440, 270, 1200, 300);

  connect(txtNumPhaseComponents, &controls::TextBox::Change, this, [this] { countChanged(); });
  connect(txtNumPhaseComponents, &controls::TextBox::GotFocus, this,
          [this] { txtNumPhaseComponents->selectAll(); });
  for (controls::OptionButton* o : optComposition)
    connect(o, &controls::OptionButton::Click, this, [] { gbPropertyDataChanged = true; });
  connect(ssPhaseComponents, &controls::Spreadsheet::Change, this, [this](int col, int row) {
    if (loading_) return;
    gbPropertyDataChanged = true;
    if (col != 1) return;
    ssPhaseComponents->Col = 1, ssPhaseComponents->Row = row;
    sb_SetCellsEditable(fn_bPhaseComponentOwnData(ssPhaseComponents->TypeComboBoxCurSel()),
                        *ssPhaseComponents, row, 2, 3);
  });
  connect(ssPhaseCompositions, &controls::Spreadsheet::Change, this, [this](int, int) {
    if (!loading_) gbPropertyDataChanged = true;
  });
  for (controls::Spreadsheet* grid : {ssPhaseComponents, ssPhaseCompositions})
    connect(grid, &controls::Spreadsheet::KeyPress, this, [](int& a) { compforms::filterNumberKey(a); });
  connect(bOK, &controls::CommandButton::Click, this, [this] { storeAndClose(); });
  connect(bCancel, &controls::CommandButton::Click, this, [this] { reject(); });
  connect(Com_Help, &controls::CommandButton::Click, this,
          [] { forms::sb_ShowHelp(kHelpPhaseComponents); });

  sb_InitComponentsSpread();
  sb_InitCompositionSpread();
  sb_ShowComponentRows();
  sb_LoadPhaseData();

  const int gridsLeft = 120;
  ssPhaseComponents->move(Screen::toPixelsX(gridsLeft), Screen::toPixelsY(780));
  const int compositionsTop = 780 + Screen::toTwipsY(ssPhaseComponents->height()) + 120;
  ssPhaseCompositions->move(Screen::toPixelsX(gridsLeft), Screen::toPixelsY(compositionsTop));
  const int right = std::max({gridsLeft + Screen::toTwipsX(ssPhaseComponents->width()),
                              gridsLeft + Screen::toTwipsX(ssPhaseCompositions->width()), 7215});
  const int buttonsTop = compositionsTop + Screen::toTwipsY(ssPhaseCompositions->height()) + 200;
  int left = right - kButtonWidth;
  for (controls::CommandButton* b : {Com_Help, bCancel, bOK}) {
    b->Move(left, buttonsTop, kButtonWidth, kButtonHeight);
    left -= kButtonWidth + 100;
  }
  setFixedSize(Screen::toPixelsX(right + 120), Screen::toPixelsY(buttonsTop + kButtonHeight + 120));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->availableGeometry();
    move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
  }
}

void fPPPphaseComponents::sb_InitComponentsSpread() {
  controls::Spreadsheet& g = *ssPhaseComponents;
  controls::SetupSpreadsheet(g);
  g.MaxCols(3);
  g.MaxRows(kMaxPhaseComponents);
  g.SetText(1, 0, "Identification");
  g.SetText(2, 0, "Molecular Weight");
  g.SetText(3, 0, "Diffusion Parameter");
  g.ColWidth(1, 26);
  g.ColWidth(2, 15);
  g.ColWidth(3, 17);
  const std::vector<std::string> entries =
      fn_vPhaseComponentEntries(tables_.phaseComponent, *gxtPhaseComponent.enums);
  for (int r = 1; r <= kMaxPhaseComponents; ++r) {
    g.Col = 1, g.Row = r;
    g.CellType(controls::CellTypeComboBox);
    g.TypeComboBoxIndex = -1;
    for (const std::string& e : entries) g.TypeComboBoxString(e);
    g.TypeComboBoxCurSel(0);
  }
  g.VisibleRows(6);
  g.VisibleCols(3);
  g.ScrollBars(2);
  g.ScrollBarExtMode(false);
  g.AutoSize(true);
}

void fPPPphaseComponents::sb_InitCompositionSpread() {
  controls::Spreadsheet& g = *ssPhaseCompositions;
  controls::SetupSpreadsheet(g);
  const QColor face = g.palette().color(QPalette::Button);
  g.LockBackColor(face);
  g.MaxCols(kPhaseCompositionPoints);
  g.MaxRows(kRows);
  g.ColWidth(0, 23);
  for (int p = 1; p <= kPhaseCompositionPoints; ++p) {
    g.SetText(p, 0, "Point " + std::to_string(p));
    g.ColWidth(p, 10);
  }
  // The temperature and quality rows of the property grid; a cell beyond
  // the grid's points reads as empty.
  const int points = std::min<int>(fn_iPhaseCompositionPoints(tables_.phaseComposition),
                                   propertyGrid_.MaxCols() - 1);
  std::vector<std::string> temperatures;
  for (int i = 0; i <= kPhaseCompositionPoints; ++i) {
    const int source = i == 0 ? 0 : i + 1;
    const bool inGrid = i == 0 || i <= points;
    const std::string t = inGrid ? propertyGrid_.GetText(source, 7) : std::string();
    const std::string q = inGrid ? propertyGrid_.GetText(source, 9) : std::string();
    g.SetText(i, 1, t);
    g.SetText(i, 2, q);
    if (i >= 1) temperatures.push_back(t);
    if (i == 0) continue;
    for (int r : {1, 2}) {
      g.Col = i, g.Row = r;
      g.Lock(true);
      g.BackColor(face);
    }
  }
  firstUnusable_ = fn_iFirstUnusablePoint(temperatures);
  for (int p = firstUnusable_; p <= kPhaseCompositionPoints; ++p)
    for (int r = 1; r <= kRows; ++r) g.Lock(p, r, true);
  for (int k = 1; k <= kMaxPhaseComponents; ++k) {
    g.SetText(0, 2 + k, "Fraction Comp " + std::to_string(k) + " in liquid");
    g.SetText(0, 22 + k, "Fraction Comp " + std::to_string(k) + " in vapour");
  }
  g.Protect(true);
  g.ColsFrozen(0);
  g.VisibleCols(5);
  g.VisibleRows(8);
  g.ScrollBars(3);
  g.ScrollBarExtMode(false);
  g.AutoSize(true);
  if (firstUnusable_ == 1)
    platform::messageBox(fn_sNoTemperaturesMessage(), kNoTemperaturesTitle, platform::kMbOk);
}

void fPPPphaseComponents::sb_SetCellsEditable(bool editable, controls::Spreadsheet& grid, int row,
                                              int firstCol, int lastCol) {
  for (int c = firstCol; c <= lastCol; ++c) grid.Lock(c, row, !editable);
}

void fPPPphaseComponents::sb_ShowComponentRows() {
  ssPhaseComponents->ReDraw(false);
  ssPhaseCompositions->ReDraw(false);
  for (int k = 1; k <= kMaxPhaseComponents; ++k) {
    const bool shown = k <= m_iNumPhaseComponents;
    ssPhaseComponents->Row = k;
    const bool wasHidden = ssPhaseComponents->RowHidden();
    ssPhaseComponents->RowHidden(!shown);
    if (shown && wasHidden && !loading_) {
      // A row the larger count shows: its own data only with the own entry.
      ssPhaseComponents->Col = 1;
      sb_SetCellsEditable(fn_bPhaseComponentOwnData(ssPhaseComponents->TypeComboBoxCurSel()),
                          *ssPhaseComponents, k, 2, 3);
    }
    for (int r : {2 + k, 22 + k}) {
      ssPhaseCompositions->Row = r;
      ssPhaseCompositions->RowHidden(!shown);
    }
  }
  ssPhaseComponents->ReDraw(true);
  ssPhaseCompositions->ReDraw(true);
}

void fPPPphaseComponents::countChanged() {
  const std::optional<std::int16_t> n = fn_iPhaseComponentCount(txtNumPhaseComponents->Text());
  if (!n) {
    platform::messageBox(kPhaseComponentCountMessage, gsProgramName, platform::kMbOk);
    return;
  }
  m_iNumPhaseComponents = *n;
  sb_ShowComponentRows();
  gbPropertyDataChanged = true;
}

void fPPPphaseComponents::sb_LoadPhaseData() {
  const LoadedPhaseComponents loaded = app::sb_LoadPhaseData(tables_);
  const PhaseComponentsData& d = loaded.data;
  txtNumPhaseComponents->Text(d.countText);  // the count rule runs
  optComposition[d.mole ? 1 : 0]->Value(true);
  loading_ = true;
  for (int k = 1; k <= std::min<int>(d.count, kMaxPhaseComponents); ++k) {
    const PhaseComponentRow& row = d.rows[static_cast<std::size_t>(k - 1)];
    ssPhaseComponents->Col = 1, ssPhaseComponents->Row = k;
    ssPhaseComponents->TypeComboBoxCurSel(row.entry);
    ssPhaseComponents->SetText(2, k, row.molecularWeight);
    ssPhaseComponents->SetText(3, k, row.diffusionParameter);
    sb_SetCellsEditable(fn_bPhaseComponentOwnData(row.entry), *ssPhaseComponents, k, 2, 3);
    for (int p = 1; p <= kPhaseCompositionPoints; ++p) {
      const auto i = static_cast<std::size_t>(p - 1);
      ssPhaseCompositions->SetText(p, 2 + k, d.liquid[static_cast<std::size_t>(k - 1)][i]);
      ssPhaseCompositions->SetText(p, 22 + k, d.vapour[static_cast<std::size_t>(k - 1)][i]);
    }
  }
  for (int k = std::min<int>(d.count, kMaxPhaseComponents) + 1; k <= kMaxPhaseComponents; ++k)
    sb_SetCellsEditable(false, *ssPhaseComponents, k, 2, 3);
  ssPhaseComponents->Protect(true);
  loading_ = false;
}

PhaseComponentsData fPPPphaseComponents::shown() const {
  PhaseComponentsData d;
  d.countText = txtNumPhaseComponents->Text();
  d.count = m_iNumPhaseComponents;
  d.mole = !optComposition[0]->Value();
  controls::Spreadsheet& g = *ssPhaseComponents;
  for (int k = 1; k <= kMaxPhaseComponents; ++k) {
    PhaseComponentRow& row = d.rows[static_cast<std::size_t>(k - 1)];
    g.Col = 1, g.Row = k;
    row.entry = std::max(0, g.TypeComboBoxCurSel());
    row.molecularWeight = g.GetText(2, k);
    row.diffusionParameter = g.GetText(3, k);
    for (int p = 1; p <= kPhaseCompositionPoints; ++p) {
      const auto i = static_cast<std::size_t>(p - 1);
      d.liquid[static_cast<std::size_t>(k - 1)][i] = ssPhaseCompositions->GetText(p, 2 + k);
      d.vapour[static_cast<std::size_t>(k - 1)][i] = ssPhaseCompositions->GetText(p, 22 + k);
    }
  }
  return d;
}

bool fPPPphaseComponents::storeAndClose() {
  // A box still showing a refused count shows the count in use again.
  const std::optional<std::int16_t> typed = fn_iPhaseComponentCount(txtNumPhaseComponents->Text());
  if (!typed || *typed != m_iNumPhaseComponents) {
    const QSignalBlocker quiet(txtNumPhaseComponents);
    txtNumPhaseComponents->Text(std::to_string(m_iNumPhaseComponents));
  }
  if (const std::optional<std::string> refused = sb_StorePhaseData(tables_, shown())) {
    platform::messageBox(*refused, gsProgramName, platform::kMbOk | platform::kMbIconExclamation);
    return false;
  }
  accept();
  return true;
}

}  // namespace keld::app::streamforms
