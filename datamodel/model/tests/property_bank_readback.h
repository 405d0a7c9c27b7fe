/*
 * Compares a loaded data set, field by field, with the parsed source of its databank, so that a
 * field lost or shifted between compiling and loading shows up. For each of six groups it goes
 * through the record types, then the items, then the enumerations, checking each count before it
 * indexes. Texts are compared after padding, because the loaded tables hold most of them at fixed
 * widths. Last come the bounds of the value containers. The data set must have been loaded from
 * the same source that the bank was parsed from.
 */
#pragma once
// Checks that the six groups of a loaded physical-property databank hold every
// field of the source they were compiled from.

#include <gtest/gtest.h>

#include <string>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "tools/keldbank/bank_compiler.h"

namespace keld::datamodel::testing {

// The checks are fatal where a count differs: ASSERT_EQ then leaves this function, so the
// remaining groups are not compared, but the calling test goes on.
inline void expectPropertyGroupsAsSource(DBDataSet& dataSet, const keldbank::Bank& bank) {
  namespace kb = keld::keldbank;
  DBDataSet* ds = &dataSet;
  struct Group {
    RecordTypes* records;
    ItemTypes* items;
    EnumTypes* enums;
  } groups[6] = {
      {ds->gxtPropertyRecords().get(), ds->gxtPropertyItems().get(), ds->gxtPropertyEnums().get()},
      {ds->gxtCompRecords().get(), ds->gxtCompItems().get(), ds->gxtCompEnums().get()},
      {ds->gxtCompSprdShtRecords().get(), ds->gxtCompSprdShtItems().get(),
       ds->gxtCompSprdShtEnums().get()},
      {ds->gxtMixtureSprdShtRecords().get(), ds->gxtMixtureSprdShtItems().get(),
       ds->gxtMixtureSprdShtEnums().get()},
      {ds->gxtPhaseComponentRecords().get(), ds->gxtPhaseComponentItems().get(),
       ds->gxtPhaseComponentEnums().get()},
      {ds->gxtPhaseCompositionRecords().get(), ds->gxtPhaseCompositionItems().get(),
       ds->gxtPhaseCompositionEnums().get()},
  };
  for (int g = 0; g < 6; ++g) {
    SCOPED_TRACE("group " + std::to_string(g + 1));
    const kb::PPPGroupDef& e = bank.groups[static_cast<std::size_t>(g)];
    ASSERT_EQ(groups[g].records->Count(), static_cast<std::int32_t>(e.records.size()));
    for (std::size_t k = 0; k < e.records.size(); ++k) {
      auto r = groups[g].records->Item(static_cast<std::int16_t>(k));
      EXPECT_EQ(r->sLabel, padTo(e.records[k].label, 40));
      EXPECT_EQ(r->iRecNum, e.records[k].first);
      EXPECT_EQ(r->iRecEnd, e.records[k].last);
      EXPECT_EQ(r->iItemIndex, e.records[k].itemIndex);
      EXPECT_EQ(r->iItemCount, e.records[k].itemCount);
      EXPECT_EQ(r->iSpecEdit, e.records[k].specEdit);
      EXPECT_EQ(r->iCalcMode, e.records[k].calcMode);
      EXPECT_EQ(r->iMinCard, e.records[k].minLines);
      EXPECT_EQ(r->iMaxCard, e.records[k].maxLines);
      EXPECT_EQ(r->iNumofColumns, e.records[k].columns);
      EXPECT_EQ(r->iHelpIndex, e.records[k].help);
    }
    // A group without property points has one entry for each item, so 0 counts as 1 in the
    // products below.
    const int points = e.points > 0 ? e.points : 1;
    ASSERT_EQ(groups[g].items->Count(), static_cast<std::int32_t>(e.items.size()) * points);
    EXPECT_EQ(groups[g].items->NumberOfPropertyPoints(), e.points);
    for (std::size_t k = 0; k < e.items.size(); ++k) {
      const kb::OldItemDef& s = e.items[k];
      // Each item is repeated once for each point, the copies side by side. With 10 points, source
      // item 3 starts at position 30.
      auto d =
          groups[g].items->Item(static_cast<std::int16_t>(k * static_cast<std::size_t>(points)));
      // In a group with points the first copy has "1" added to its label and is not padded;
      // otherwise the label is filled to 40 characters.
      EXPECT_EQ(d->sLabel, e.points > 0 ? s.label + "1" : padTo(s.label, 40));
      EXPECT_EQ(d->iMode, s.mode);
      EXPECT_EQ(d->iDataType, s.type);
      EXPECT_EQ(d->iEnumCount, s.enumCount);
      EXPECT_EQ(d->iEnumIndex, s.enumIndex);
      EXPECT_EQ(d->sUnits, padTo(s.units, 2));
      EXPECT_EQ(d->iIntDef, s.defaultInt);
      EXPECT_EQ(d->sStrDef, padTo(s.defaultText, 40));
      EXPECT_EQ(d->fFloatDef, s.defaultReal);
      EXPECT_EQ(d->iErrorCode, s.errorCode);
      EXPECT_EQ(d->fMinExpVal, s.minExpected);
      EXPECT_EQ(d->fMaxExpVal, s.maxExpected);
      EXPECT_EQ(d->fMinPerVal, s.minPermitted);
      EXPECT_EQ(d->fMaxPerVal, s.maxPermitted);
      EXPECT_EQ(d->iReqStatus, s.required);
      EXPECT_EQ(d->iInpRecNum, s.record);
      EXPECT_EQ(d->iInpOffset, s.offset);
      EXPECT_EQ(d->iInpSize, s.size);
      EXPECT_EQ(d->iHelpIndex, s.help);
    }
    if (e.enums.empty()) {
      // A group without enumerations throws when asked for its count and does not answer 0.
      EXPECT_THROW(groups[g].enums->Count(), DatabaseError);
    } else {
      ASSERT_EQ(groups[g].enums->Count(), static_cast<std::int32_t>(e.enums.size()));
      for (std::size_t k = 0; k < e.enums.size(); ++k) {
        EXPECT_EQ(groups[g].enums->Item(static_cast<std::int16_t>(k))->sStoredVal,
                  padTo(e.enums[k].stored, 40));
        EXPECT_EQ(groups[g].enums->Item(static_cast<std::int16_t>(k))->sDisplayVal,
                  padTo(e.enums[k].display, 80));
      }
    }
  }
  // The value containers are sized by the item counts.
  EXPECT_EQ(ds->gxtPropertyData()->Count(), 15);
  // The upper bounds are included: container 15 and an item number of ten times the item count are
  // still accepted, container 16 is not.
  EXPECT_NO_THROW(ds->gxtPropertyData()->Item(
      15, static_cast<std::int16_t>(ds->gxtPropertyItems()->Count() * 10)));
  EXPECT_THROW(ds->gxtPropertyData()->Item(16, 0), DatabaseError);
  EXPECT_NO_THROW(ds->gfPhaseComponentData()->Item(15, 200));
}

}  // namespace keld::datamodel::testing
