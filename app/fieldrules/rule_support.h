#pragma once
// What the rule units share: the input values the rows read, the field
// targets on a container, the tab targets, and the Input menu and toolbar
// targets of the main window.

#include <cstdint>
#include <string>

#include "app/fieldrules/field_rules.h"

namespace keld::app::fieldrules {

// R<record>.<item> at index 0: iIntVal and fFloatVal of the stored value.
std::int16_t inputInt(std::int16_t record, std::int16_t item);
float inputFloat(std::int16_t record, std::int16_t item);
// The item holds a value a run would use (above 0).
bool holdsValue(std::int16_t record, std::int16_t item);

// The number of loaded controls of a kind in the container; 0 when the
// container is not there.
std::int16_t controlCount(Container c, ViewControl kind);
// Label, text box and units label of one index, in this order, direct.
void setField(Container c, std::int16_t index, bool state);
// Labels, text boxes and units labels of the index range through the range
// procedure.
void setFieldRange(Container c, std::int16_t first, std::int16_t last, bool state);
// Every loaded label from `firstLabel`, text box and units label set off.
void clearFields(Container c, std::int16_t firstLabel);
// Tab k shown or hidden; skipped when the form or the tab is not there.
void setTab(TabFormView* form, std::int16_t tab, bool shown);

// Menu Input k and Toolbar INPUTk; special input entry k.
void menuInput(std::int16_t k, bool state);
void toolbarInput(std::int16_t k, bool state);
void specialInputMenu(std::int16_t k, bool state);

// The active form when it is form `form` and loaded, else null: the field
// rows of a trigger were written for one form and are skipped on another.
TabFormView* activeFormIf(std::int16_t form);

// ---- the rule units ----
// Whole-form rows of the Geometry (1), Fins (2) and Process (4) forms.
void geometryFormRules(TabFormView* form);
void finsFormRules(TabFormView* form);
void processFormRules(TabFormView* form);
// Whole-form rows of the Tubeside Options (5) and X-side Performance (6)
// forms.
void tubesideFormRules(TabFormView* form);
void xsidePerformanceFormRules(TabFormView* form);
// The tube fields of the Geometry form by the number of fin types and the
// tube shape (tabs 2, 4 and 6), one rule for both passes: the diameters and
// materials (tabs 2 and 4) and the dimensions of non-round tubes (tab 6).
void tubeTypeFields(TabFormView* form, bool viaRange);
void tubeDiameterFields(TabFormView* form, bool viaRange);
void tubeDimensionFields(TabFormView* form, bool viaRange);
// The conductivity and density fields of one material on the Geometry form's
// tab 5 by its switch: the fields `a` and `b` (b < 0: none) of the switch
// (record, item); keepText1 leaves text box 1 alone when switching off.
void materialFields(TabFormView* form, std::int16_t a, std::int16_t b, bool userMaterial,
                    bool keepText1);
// The fields of fin type `member` (0 to 3: tab and container) of the Fins
// form by its type code v.
void finTypeFields(Container c, int member, std::int16_t v);
// The fouling option fields of the Process form's tab 3 (outside basic mode).
void foulingFields(TabFormView* form);
// The Process form's Air tab (tab 4) by the X-side fluid.
void airTab(TabFormView* form);
// The enhancement fields of the Tubeside Options form's tab 1 by the
// enhancement v (R220.1), and its fouling option fields of tab 2 by the
// copy of the fouling option; one rule for both passes.
void enhancementFields(TabFormView* form, std::int16_t v);
void foulingOptionFields(TabFormView* form);
// The fields a fin performance data set's format opens on its container
// (tabs 1 to 4 of the X-side Performance form), after the fields were set
// off: the scaling factor for every format, the two-point data for formats
// 2 to 8, the equations from 9.
void finFormatFields(Container c, std::int16_t format);

// Item-change triggers, in the pass's order.
void optionTriggers(const datamodel::NewItemType& item, const datamodel::ItemDataType& value);
void materialTriggers(const datamodel::NewItemType& item, const datamodel::ItemDataType& value);
void finTypeTriggers(const datamodel::NewItemType& item, const datamodel::ItemDataType& value);
void tubesideTriggers(const datamodel::NewItemType& item, const datamodel::ItemDataType& value);
void finFormatTriggers(const datamodel::NewItemType& item, const datamodel::ItemDataType& value,
                       const std::string& unitsNote);
void bundleAndCurveTriggers(const datamodel::NewItemType& item,
                            const datamodel::ItemDataType& value);

inline bool is(const datamodel::NewItemType& item, std::int16_t record, std::int16_t number) {
  return item.iInpRecNum == record && item.iItemNumber == number;
}

}  // namespace keld::app::fieldrules
