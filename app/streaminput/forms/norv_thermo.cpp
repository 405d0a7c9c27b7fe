/*
 * Fills the window's fields, level list and point grid from the stream model and writes the user's
 * edits straight back into it. Picking a stream fills its fields and levels and then picks a
 * level; picking a level fills the pressure box and the grid. The current picks count from 1, with
 * 0 for none. A flag is raised while code fills the controls, so that their signals are not taken
 * for user actions. It is a plain flag, not a count, so one guarded stretch must end before
 * another starts.
 */
#include "app/streaminput/forms/norv_thermo.h"

#include <QResizeEvent>
#include <cmath>
#include <limits>

#include "app/controls/controls.h"
#include "app/controls/screen.h"
#include "app/controls/spreadsheet.h"
#include "datamodel/model/number_text.h"

namespace keld::app {

namespace {

// The grid's rows: the temperature, then the point values (6 and 13 are the
// temperature rows of the case's table and have no row of their own).
constexpr int kRowValues[NORVThermo::kGridRows] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17};
// Runs parallel to kRowValues: a row added, removed or moved in one table needs the same change in
// the other, or values appear under the wrong name.
constexpr const char* kRowNames[NORVThermo::kGridRows] = {
    "Temperature (K)",
    "Liquid Density (kg/m3)",
    "Liquid Specific Heat (J/kg K)",
    "Liquid Viscosity (Pa s)",
    "Liquid Thermal Conductivity (W/m K)",
    "Surface Tension (N/m)",
    "Specific Enthalpy (J/kg)",
    "Quality",
    "Liquid Phase Enthalpy (J/kg)",
    "Vapour Phase Enthalpy (J/kg)",
    "Liquid Phase Mol. Weight",
    "Vapour Phase Mol. Weight",
    "Vapour Density (kg/m3)",
    "Vapour Specific Heat (J/kg K)",
    "Vapour Viscosity (Pa s)",
    "Vapour Thermal Conductivity (W/m K)"};
// The position in this table is also the combo box's list index. The constructor adds the texts in
// this order, and fillStream and streamFieldChanged turn an index back into a code through it.
constexpr std::int32_t kSourceCodes[] = {-1, 1, 2, 3, 4, 9};

// A pressure or a temperature of the window: the program's text of a
// double, so that conversion noise past fifteen digits does not show.
std::string numberText(double v) { return datamodel::doubleText(v); }

// A point's value in the digits the case holds: the case's tables are single
// precision, so the value is shown as the property tables show theirs, in
// the general form of a single ("0.018048", not the digits its conversion to
// the window's units left, "0.018048001").
std::string pointText(double v) {
  // Narrowing a double beyond the range of float is undefined, so such values, and infinities and
  // NaN, keep the text of a double.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return numberText(v);
  return datamodel::trimBlanks(datamodel::generalText(static_cast<float>(v)));
}

controls::Label* label(QWidget* parent, const char* name, const char* caption) {
  auto* l = new controls::Label(parent);
  l->setObjectName(name);
  l->Caption(caption);
  return l;
}

}  // namespace

int NORVThermo::rowOfValue(int k) {
  // The search starts at the second entry because the first is the temperature, so k = 0 finds
  // nothing. Value 7 is found at r = 6 and gives row 7; values 6 and 13 give 0.
  for (int r = 1; r < kGridRows; ++r)
    if (kRowValues[r] == k) return r + 1;
  return 0;
}

// From row 7 on, row and value part ways at the skipped numbers: row 7 gives 7, but row 13 gives
// 14. A row outside the grid gives -1.
int NORVThermo::valueOfRow(int row) { return row >= 1 && row <= kGridRows ? kRowValues[row - 1] : -1; }

std::string NORVThermo::rowName(int row) {
  return row >= 1 && row <= kGridRows ? kRowNames[row - 1] : "";
}

NORVThermo::NORVThermo(QWidget* parent) : QWidget(parent) {
  setObjectName("NORVThermo1");
  label(this, "lblStreams", "Streams")->Move(0, 0, 2600, 240);
  lstStreams = new controls::ListBox(this);
  lstStreams->setObjectName("lstStreams");
  label(this, "lblName", "Name")->Move(2760, 0, 1700, 300);
  txtName = new controls::TextBox(this);
  txtName->setObjectName("txtName");
  label(this, "lblDataSource", "Data source")->Move(2760, 400, 1700, 300);
  cboDataSource = new controls::ComboBox(this);
  cboDataSource->setObjectName("cboDataSource");
  for (std::int32_t code : kSourceCodes)
    cboDataSource->AddItem(ThermoStream::DataSourceName(code));
  label(this, "lblStreamCode", "Stream code")->Move(2760, 800, 1700, 300);
  txtStreamCode = new controls::TextBox(this);
  txtStreamCode->setObjectName("txtStreamCode");
  label(this, "lblMolecularWeight", "Molecular weight")->Move(2760, 1200, 1700, 300);
  txtMolecularWeight = new controls::TextBox(this);
  txtMolecularWeight->setObjectName("txtMolecularWeight");
  label(this, "lblTemperatureRange", "Temperatures (K)")->Move(2760, 1600, 1700, 300);
  txtLowTemperature = new controls::TextBox(this);
  txtLowTemperature->setObjectName("txtLowTemperature");
  txtHighTemperature = new controls::TextBox(this);
  txtHighTemperature->setObjectName("txtHighTemperature");
  label(this, "lblLevels", "Pressure levels (Pa)")->Move(7560, 0, 2500, 240);
  lstLevels = new controls::ListBox(this);
  lstLevels->setObjectName("lstLevels");
  txtPressure = new controls::TextBox(this);
  txtPressure->setObjectName("txtPressure");
  cmdAddLevel = new controls::CommandButton("Add level", this);
  cmdAddLevel->setObjectName("cmdAddLevel");
  cmdRemoveLevel = new controls::CommandButton("Remove level", this);
  cmdRemoveLevel->setObjectName("cmdRemoveLevel");
  sprPoints = new controls::Spreadsheet(this);
  sprPoints->setObjectName("sprPoints");
  // A value typed into a cell replaces the one it holds.
  sprPoints->EditModeReplace(true);
  // The cells of values given elsewhere are locked, in the colour of the
  // window's read-only fields.
  sprPoints->LockBackColor(sprPoints->palette().color(QPalette::Button));
  // The grid's size is set before its headings are written. Row 0 and column 0 hold the headings,
  // so points and values count from 1.
  sprPoints->MaxRows(kGridRows);
  sprPoints->MaxCols(fn_iThermoPointLimit());
  for (int r = 1; r <= kGridRows; ++r)
    sprPoints->SetText(0, r, kRowNames[r - 1]);
  for (int c = 1; c <= sprPoints->MaxCols(); ++c)
    sprPoints->SetText(c, 0, "Point " + std::to_string(c));
  sprPoints->ColWidth(0, 30);
  for (int r = 1; r <= kGridRows; ++r)
    sprPoints->RowHeight(r, 12);

  // Qt counts list rows from 0 and reports -1 for no selection, so adding 1 gives the window's
  // numbering with 0 for none.
  connect(lstStreams, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_) SelectStream(row + 1);
  });
  connect(lstLevels, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!filling_) SelectLevel(row + 1);
  });
  // textEdited fires for the user's typing and not for text set by code, unlike the lists'
  // currentRowChanged, which fires for both.
  for (controls::TextBox* box : {txtName, txtStreamCode, txtMolecularWeight, txtLowTemperature,
                                 txtHighTemperature})
    connect(box, &QLineEdit::textEdited, this, [this] { streamFieldChanged(); });
  connect(cboDataSource, QOverload<int>::of(&QComboBox::activated), this,
          [this] { streamFieldChanged(); });
  connect(txtPressure, &QLineEdit::textEdited, this, [this] { pressureChanged(); });
  connect(cmdAddLevel, &controls::CommandButton::Click, this, [this] {
    ThermoStream* s = current();
    // A refused Add leaves the model, the list and the Changed mark as they were. After a
    // successful one the list is rebuilt first, so that the new last level has a row to select.
    if (!s || !s->Levels().Add()) return;
    edited();
    fillLevels();
    SelectLevel(s->Levels().Count());
  });
  connect(cmdRemoveLevel, &controls::CommandButton::Click, this, [this] {
    ThermoStream* s = current();
    if (!s || !s->Levels().Remove(level_)) return;
    edited();
    fillLevels();
    // The selection stays at the same position, or moves to the new last level: removing level 3
    // of 3 selects 2, and removing the sole level selects 0.
    SelectLevel(std::min(level_, s->Levels().Count()));
  });
  connect(sprPoints, &controls::Spreadsheet::Change, this,
          [this](int col, int row) { cellChanged(col, row); });
  layOut();
}

void NORVThermo::layOut() {
  // Below this size the layout stops shrinking, so the widths and heights worked out by
  // subtraction stay positive: the level list is at least 10455 - 7560 = 2895 twips wide.
  const int w = std::max(controls::Screen::toTwipsX(width()), 10455);
  const int h = std::max(controls::Screen::toTwipsY(height()), 7080);
  // The stream's fields are wide enough for the longest data source, "Set in
  // the stream property window"; the levels' column follows them.
  lstStreams->Move(0, 240, 2600, 2355);
  txtName->Move(4500, 0, 2900, 345);
  cboDataSource->Move(4500, 400, 2900, 345);
  txtStreamCode->Move(4500, 800, 2900, 345);
  txtMolecularWeight->Move(4500, 1200, 2900, 345);
  txtLowTemperature->Move(4500, 1600, 1400, 345);
  txtHighTemperature->Move(6000, 1600, 1400, 345);
  lstLevels->Move(7560, 240, w - 7560, 1500);
  txtPressure->Move(7560, 1800, w - 7560, 345);
  cmdAddLevel->Move(7560, 2220, 1400, 375);
  cmdRemoveLevel->Move(9060, 2220, std::max(1300, w - 9060), 375);
  sprPoints->setGeometry(0, controls::Screen::toPixelsY(2760), controls::Screen::toPixelsX(w),
                         controls::Screen::toPixelsY(h - 2760));
}

void NORVThermo::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layOut();
}

ThermoStream* NORVThermo::current() { return Streams().Item(stream_); }

ThermoLevel* NORVThermo::currentLevel() {
  // The level number has meaning only within the current stream, so it is looked up through that
  // stream; without one there is no level either.
  ThermoStream* s = current();
  return s ? s->Levels().Item(level_) : nullptr;
}

void NORVThermo::ShowStreams(std::int32_t count) {
  // The base class goes first, since the loop below reads the names from the stream collection.
  // The loop also stops at the collection's end if count is larger.
  NORVThermoModel::ShowStreams(count);
  filling_ = true;
  lstStreams->Clear();
  for (std::int32_t i = 1; i <= count && i <= Streams().Count(); ++i)
    lstStreams->AddItem(Streams().Item(i)->Name());
  filling_ = false;
  invalid_.clear();
  SelectStream(count > 0 ? 1 : 0);
}

void NORVThermo::SelectStream(std::int32_t index) {
  // An index without a stream becomes 0, and the list row 0 - 1 = -1 then clears the selection.
  // stream_ must be set before the fill calls below, which read it.
  stream_ = Streams().Item(index) ? index : 0;
  filling_ = true;
  lstStreams->setCurrentRow(stream_ - 1);
  filling_ = false;
  fillStream();
  fillLevels();
  // The first level is picked only after fillLevels has made its row. This call also refreshes the
  // pressure box and the grid, even when the stream has no levels.
  SelectLevel(current() && current()->Levels().Count() > 0 ? 1 : 0);
}

bool NORVThermo::valuesEditable() const {
  const ThermoStream* s = Streams().Item(stream_);
  if (!s) return false;
  // A stream whose data source has no code counts as editable; only codes -1 and 1 lock the
  // values.
  const std::optional<std::int32_t> code = s->DataSourceCode();
  return !(code && (*code == -1 || *code == 1));
}

void NORVThermo::SelectLevel(std::int32_t index) {
  ThermoStream* s = current();
  level_ = s && s->Levels().Item(index) ? index : 0;
  filling_ = true;
  lstLevels->setCurrentRow(level_ - 1);
  const ThermoLevel* l = currentLevel();
  txtPressure->Text(l && l->Pressure() ? numberText(*l->Pressure()) : "");
  txtPressure->setEnabled(l != nullptr && valuesEditable());
  cmdRemoveLevel->setEnabled(l != nullptr && valuesEditable());
  filling_ = false;
  // The grid is about to be refilled from the model, so text that was not a number disappears from
  // the cells and must no longer hold up closing.
  invalid_.clear();
  fillPoints();
}

void NORVThermo::fillStream() {
  filling_ = true;
  const ThermoStream* s = current();
  txtName->Text(s ? s->Name() : "");
  // The stream's data source is matched by its text. Without a match the index stays -1, which
  // shows no choice, and streamFieldChanged then leaves the stream's data source alone.
  int source = -1;
  if (s)
    for (int i = 0; i < 6; ++i)
      if (ThermoStream::DataSourceName(kSourceCodes[i]) == s->DataSource()) source = i;
  cboDataSource->setCurrentIndex(source);
  txtStreamCode->Text(s ? s->StreamCode() : "");
  txtMolecularWeight->Text(s ? s->MolecularWeight() : "");
  txtLowTemperature->Text(s ? numberText(s->LowTemperature()) : "");
  txtHighTemperature->Text(s ? numberText(s->HighTemperature()) : "");
  // The data source stays open for any stream, even a read-only one, because choosing another
  // source is the way to make the other fields editable.
  cboDataSource->setEnabled(s != nullptr);
  for (QWidget* w : std::initializer_list<QWidget*>{txtName, txtStreamCode, txtMolecularWeight,
                                                    txtLowTemperature, txtHighTemperature,
                                                    cmdAddLevel})
    w->setEnabled(s != nullptr && valuesEditable());
  filling_ = false;
}

std::string NORVThermo::levelText(const ThermoLevel& level, std::int32_t index) const {
  return "Level " + std::to_string(index) + ": " +
         (level.Pressure() ? numberText(*level.Pressure()) : std::string("(no pressure)"));
}

void NORVThermo::fillLevels() {
  filling_ = true;
  lstLevels->Clear();
  if (const ThermoStream* s = current())
    for (std::int32_t l = 1; l <= s->Levels().Count(); ++l)
      lstLevels->AddItem(levelText(*s->Levels().Item(l), l));
  filling_ = false;
}

void NORVThermo::fillPoints() {
  filling_ = true;
  // The whole grid is blanked first, because the loop below writes only values that exist; a level
  // with fewer points would otherwise keep the previous level's columns.
  for (int c = 1; c <= sprPoints->MaxCols(); ++c)
    for (int r = 1; r <= kGridRows; ++r)
      sprPoints->SetText(c, r, "");
  if (const ThermoLevel* l = currentLevel()) {
    for (std::int32_t j = 1; j <= l->Points().Count() && j <= sprPoints->MaxCols(); ++j) {
      const ThermoPoint& p = *l->Points().Item(j);
      // A temperature that was not given leaves its cell empty instead of showing the number the
      // point holds.
      if (p.TemperatureGiven()) sprPoints->SetText(j, 1, pointText(p.Temperature()));
      for (int r = 2; r <= kGridRows; ++r)
        if (const std::optional<double> v = p.Value(kRowValues[r - 1]))
          sprPoints->SetText(j, r, pointText(*v));
    }
  }
  sprPoints->setEnabled(currentLevel() != nullptr);
  // Read-only values are shown, but every cell refuses an edit.
  const bool locked = !valuesEditable();
  // The locks are set anew on each fill, since the data source may have changed since the last
  // one.
  for (int c = 1; c <= sprPoints->MaxCols(); ++c)
    for (int r = 1; r <= kGridRows; ++r)
      sprPoints->Lock(c, r, locked);
  filling_ = false;
}

void NORVThermo::edited() {
  if (ThermoStream* s = current()) s->Changed(true);
}

void NORVThermo::streamFieldChanged() {
  ThermoStream* s = current();
  if (filling_ || !s) return;
  // Whichever field was edited, all of them are written back, so this works only while the
  // controls show the current stream.
  s->Name(txtName->Text());
  if (cboDataSource->currentIndex() >= 0)
    s->DataSource(ThermoStream::DataSourceName(kSourceCodes[cboDataSource->currentIndex()]));
  s->StreamCode(txtStreamCode->Text());
  s->MolecularWeight(txtMolecularWeight->Text());
  // Text that does not read as a number, as can happen halfway through typing, leaves the stored
  // temperature unchanged.
  if (const std::optional<double> low = thermoNumber(txtLowTemperature->Text())) s->LowTemperature(*low);
  if (const std::optional<double> high = thermoNumber(txtHighTemperature->Text())) s->HighTemperature(*high);
  if (QListWidgetItem* item = lstStreams->item(stream_ - 1)) item->setText(QString::fromStdString(s->Name()));
  edited();
  // Another data source may make the values editable, or read-only.
  const bool editable = valuesEditable();
  // The name box's enabled state still shows whether values were editable before this edit. When
  // that differs, fillStream resets the fields, and selecting the same level again resets the
  // level controls and the cell locks.
  if (editable != txtName->isEnabled()) {
    fillStream();
    SelectLevel(level_);
  }
}

void NORVThermo::pressureChanged() {
  ThermoLevel* l = currentLevel();
  if (filling_ || !l) return;
  const std::string text = txtPressure->Text();
  const std::optional<double> p = thermoNumber(text);
  // Blank text clears the pressure, because p is then empty. Other text that is not a number keeps
  // the old pressure, and the level's list line goes on showing it.
  if (p || text.find_first_not_of(' ') == std::string::npos) l->Pressure(p);
  if (QListWidgetItem* item = lstLevels->item(level_ - 1))
    item->setText(QString::fromStdString(levelText(*l, level_)));
  edited();
}

void NORVThermo::cellChanged(int col, int row) {
  ThermoLevel* l = currentLevel();
  if (filling_ || !l || col < 1 || row < 1 || row > kGridRows) return;
  const std::string text = sprPoints->GetText(col, row);
  const bool blank = text.find_first_not_of(' ') == std::string::npos;
  const std::optional<double> value = thermoNumber(text);
  // Bad text is only noted under its cell and the points stay as they were, so the last good value
  // remains in the model until the cell is corrected or cleared.
  if (!blank && !value) {
    invalid_[{col, row}] = text;
    edited();
    return;
  }
  invalid_.erase({col, row});
  // The level's points are the grid's columns that hold anything, in order.
  ThermoPoints points;
  // The points are rebuilt from the grid's text, so their numbers take the digits shown. Empty
  // columns close up: with columns 1 and 3 filled, column 3 becomes point 2, and it moves to
  // column 2 at the next fill.
  for (int c = 1; c <= sprPoints->MaxCols(); ++c) {
    ThermoPoint point;
    bool any = false;
    for (int r = 1; r <= kGridRows; ++r) {
      const std::optional<double> v = thermoNumber(sprPoints->GetText(c, r));
      // Blank cells and cells with bad text are skipped alike, so neither gives the rebuilt point
      // a value.
      if (!v) continue;
      any = true;
      // Only a temperature marks the point as given and active; a column with property values
      // alone still makes a point, without these marks being set here.
      if (r == 1) {
        point.Temperature(*v);
        point.TemperatureGiven(true);
        point.Active(true);
      } else {
        point.Value(kRowValues[r - 1], v);
      }
    }
    // The limit is passed to Add, and a null result means that the column's point is not stored.
    if (any)
      if (ThermoPoint* added = points.Add(fn_iThermoPointLimit())) *added = point;
  }
  l->Points(std::move(points));
  edited();
}

std::optional<NORVThermoModel::PendingEdit> NORVThermo::pendingEdit() const {
  if (invalid_.empty()) return std::nullopt;
  // The map is ordered by column and then row, so the leftmost bad cell is reported first: (2, 4)
  // comes before (3, 1) and reads "Point 2, Liquid Viscosity (Pa s)".
  const auto& [cell, text] = *invalid_.begin();
  return PendingEdit{"Point " + std::to_string(cell.first) + ", " + rowName(cell.second), text};
}

}  // namespace keld::app
