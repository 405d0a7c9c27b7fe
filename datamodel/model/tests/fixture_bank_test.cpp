// The fixture databanks, compiled by keldbank at build time, load back into
// every field of every table, and the compiler gives the same bytes each time.

#include <gtest/gtest.h>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "platform/atomic_file.h"
#include "platform/tests/test_folder.h"
#include "property_bank_readback.h"
#include "test_support.h"
#include "tools/keldbank/bank_compiler.h"

namespace keld::datamodel {
namespace {

namespace kb = keld::keldbank;

const std::string kBankSource = std::string(KELD_FIXTURE_SOURCES) + "/fixture.bank";
const std::string kPPPSource = std::string(KELD_FIXTURE_SOURCES) + "/fixture.pppbank";

// Each pass parses the source anew, so anything that varies between runs, such as an unset byte or
// an unstable order, shows up as a difference. The file made by the build is then compared with
// the same bytes.
TEST(FixtureBank, CompilingTwiceGivesTheBytesOfTheBuild) {
  for (const auto& [source, built] : {std::pair{kBankSource, std::string(KELD_FIXTURE_BANK)},
                                      std::pair{kPPPSource, std::string(KELD_FIXTURE_PPP)}}) {
    SCOPED_TRACE(source);
    std::string first = kb::writeBank(kb::parseBankSources({source}));
    std::string second = kb::writeBank(kb::parseBankSources({source}));
    EXPECT_EQ(first, second);
    // The second argument limits the size read, here to 1 GiB. The result may be empty, so it is
    // checked before it is dereferenced.
    auto file = platform::readWholeFile(built, 1 << 30);
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, first);
  }
}

// The parsed source supplies the expected values and the data set has gone through the binary
// file, so a field written and read at different places is found. The expectations differ from the
// source where loading pads a text or adjusts a table.
TEST(FixtureBank, TheCompiledDatabankLoadsBackEveryField) {
  kb::Bank bank = kb::parseBankSources({kBankSource});
  auto ds = testing::fixtureDataSet();
  const kb::CompiledBank& b = bank.compiled;
  // The counts are asserted before each of these loops, because the loop takes its length from the
  // source and would index past a shorter loaded table.
  ASSERT_EQ(ds->gxtRecords()->Count(), static_cast<std::int32_t>(b.records.size()));
  for (std::size_t k = 0; k < b.records.size(); ++k) {
    SCOPED_TRACE("record " + std::to_string(k));
    const kb::RecordDef& e = b.records[k];
    auto r = ds->gxtRecords()->Item(static_cast<std::int16_t>(k));
    EXPECT_EQ(r->iGroupNumber, e.groupNumber);
    EXPECT_EQ(r->iObjectNumber, e.objectNumber);
    // Labels have a fixed width and come back filled with blanks to 40 characters. The column
    // heading further down is stored with its own length and is compared as it stands.
    EXPECT_EQ(r->sLabel, padTo(e.label, 40));
    EXPECT_EQ(r->iTabType, e.tabType);
    // The fin performance record shows its 48 items once the 700 block is loaded.
    EXPECT_EQ(r->iItemCount, e.label == "Fin Performance" ? 48 : e.itemCount);
    EXPECT_EQ(r->iSpecEdit, e.specEdit);
    EXPECT_EQ(r->iCalcMode, e.calcMode);
    EXPECT_EQ(r->iMultiCardIndicator, e.multiCard);
    EXPECT_EQ(r->iNumofColumns, e.columns);
    EXPECT_EQ(r->sColumnHeading, e.heading);
    EXPECT_EQ(r->iHelpIndex, e.help);
    EXPECT_EQ(r->iItemIndex, e.itemIndex);
  }
  ASSERT_EQ(ds->gxtItems()->Count(), static_cast<std::int32_t>(b.items.size()));
  for (std::size_t k = 0; k < b.items.size(); ++k) {
    SCOPED_TRACE("item " + std::to_string(k));
    const kb::ItemDef& e = b.items[k];
    auto d = ds->gxtItems()->Item(static_cast<std::int16_t>(k));
    // Loading rewrites the items of record 710: the label loses its first six characters, which
    // leaves 34 of the 40, and the special edit becomes 710 whatever the source says.
    bool curve = e.record == 710;
    EXPECT_EQ(d->iInpRecNum, e.record);
    EXPECT_EQ(d->iItemNumber, e.item);
    EXPECT_EQ(d->iCalculationMode, e.calcMode);
    EXPECT_EQ(d->iMode, e.mode);
    EXPECT_EQ(d->iBasicMode, e.basic);
    EXPECT_EQ(d->sLabel, curve ? padTo(e.label, 40).substr(6) : padTo(e.label, 40));
    EXPECT_EQ(d->iDataType, e.type);
    EXPECT_EQ(d->sStrDef, padTo(e.defaultText, 40));
    EXPECT_EQ(d->iUnits, e.units);
    EXPECT_EQ(d->iErrorCode, e.errorCode);
    EXPECT_EQ(d->fMinPerVal, e.minPermitted);
    EXPECT_EQ(d->fMaxPerVal, e.maxPermitted);
    EXPECT_EQ(d->fMinExpVal, e.minExpected);
    EXPECT_EQ(d->fMaxExpVal, e.maxExpected);
    EXPECT_EQ(d->iReqStatus, e.required);
    EXPECT_EQ(d->iItemSpecialEdit, curve ? 710 : e.specialEdit);
    EXPECT_EQ(d->iInpOffset, e.offset);
    EXPECT_EQ(d->iInpSize, e.size);
    EXPECT_EQ(d->iHelpIndex, e.help);
    EXPECT_EQ(d->iEnumCount, e.enumCount);
    EXPECT_EQ(d->iEnumIndex, e.enumIndex);
    EXPECT_EQ(d->iRecordIndex, e.recordIndex);
    EXPECT_EQ(d->iIntDef, e.defaultInt);
    EXPECT_EQ(d->fFloatDef, e.defaultReal);
    // These three have no counterpart in the source; they are the state in which every item starts
    // after a load.
    EXPECT_FALSE(d->Error);
    EXPECT_FALSE(d->Warning);
    EXPECT_TRUE(d->Enabled);
  }
  ASSERT_EQ(ds->gxtEnums()->Count(), static_cast<std::int32_t>(b.enums.size()));
  for (std::size_t k = 0; k < b.enums.size(); ++k) {
    auto v = ds->gxtEnums()->Item(static_cast<std::int16_t>(k));
    EXPECT_EQ(v->sStoredVal, padTo(b.enums[k].stored, 40));
    EXPECT_EQ(v->sDisplayVal, padTo(b.enums[k].display, 80));
    EXPECT_EQ(v->iPictureIndex, b.enums[k].picture);
  }
  // The order must be that of kValueTables and of b.values, since one index t serves all three.
  // Position 6 has to stay the 700 block for the extra templates to be expected in the right
  // table.
  ItemDataTypes* tables[8] = {ds->gxtStartData().get(), ds->gxtOptionData().get(),
                              ds->gxtGeomData().get(),  ds->gxtProcessData().get(),
                              ds->gxt500Data().get(),   ds->gxt600Data().get(),
                              ds->gxt700Data().get(),   ds->gxt800Data().get()};
  for (int t = 0; t < 8; ++t) {
    SCOPED_TRACE(kb::kValueTables[t]);
    const auto& values = b.values[static_cast<std::size_t>(t)];
    // The 700 block grows by 45 templates in steps of six.
    EXPECT_EQ(tables[t]->Count(), static_cast<std::int32_t>(values.size()) + (t == 6 ? 45 : 0));
    // Runs over the entries of the source, so in the 700 block it shows that these keep their
    // positions and values after the growth; the 45 added templates are covered by the count
    // alone.
    for (std::size_t k = 0; k < values.size(); ++k) {
      auto v = tables[t]->Item(static_cast<std::int16_t>(k));
      EXPECT_EQ(v->iInpRecNum(), values[k].record);
      EXPECT_EQ(v->iItemNumber(), values[k].item);
      EXPECT_EQ(v->iItemIndex(), values[k].itemIndex);
      EXPECT_EQ(v->iIntVal(), values[k].intVal);
      EXPECT_EQ(v->fFloatVal(), values[k].realVal);
      EXPECT_EQ(v->sStrVal(), padTo(values[k].text, 60));
      // A freshly loaded value is marked as a default, not as something the user entered.
      EXPECT_EQ(v->Source(), idsDefault);
    }
  }
  ASSERT_EQ(ds->gxtForms()->Count(), static_cast<std::int32_t>(b.forms.size()));
  for (std::size_t k = 0; k < b.forms.size(); ++k) {
    EXPECT_EQ(ds->gxtForms()->Item(static_cast<std::int16_t>(k))->sGroupName, b.forms[k].name);
    EXPECT_EQ(ds->gxtForms()->Item(static_cast<std::int16_t>(k))->iGroupRecordIndex,
              b.forms[k].groupRecordIndex);
  }
}

TEST(FixtureBank, ThePhysicalPropertyDatabankLoadsBackEveryField) {
  kb::Bank bank = kb::parseBankSources({kPPPSource});
  auto ds = testing::fixtureDataSet();
  testing::expectPropertyGroupsAsSource(*ds, bank);
}

// One faulty source: text is appended to a correct beginning, and message is the error from the
// colon after the path onwards.
struct BadSource {
  const char* text;
  const char* message;
};

TEST(Keldbank, RefusesSourcesItCannotWriteAndNamesTheLine) {
  const std::string head =
      "databank compiled\nform name=\"F\"\nrecord form=\"F\" label=\"R\"\n"
      "item record=1 item=1 label=\"A\" type=0\nitem record=1 item=2 label=\"B\" type=3\n";
  // Each case breaks one rule: a text too long for its field, a character outside ASCII, a form
  // not yet defined, a value without an item definition, a number beyond 16 bits, and an unknown
  // column. The value case fails because the beginning defines items 1 and 2 of record 1, not item
  // 1 of record 101.
  const BadSource cases[] = {
      {"record form=\"F\" label=\"S\"\nitem record=1 item=3 label=\"This label is longer than "
       "forty characters!\" type=0\n",
       ":7: \"label\" has 43 characters; its field holds 40"},
      {"enum stored=\"caf\xc3\xa9\"\nrecord form=\"F\" label=\"S\"\n",
       ":6: \"stored\" holds a character that is not plain ASCII"},
      {"record form=\"G\" label=\"S\"\n", ":6: no form \"G\" is defined above this record"},
      {"record form=\"F\" label=\"S\"\nvalue table=geometry record=101 item=1\n",
       ":7: no item definition 101, 1"},
      {"record form=\"F\" label=\"S\"\nitem record=1 item=3 label=\"C\" type=0 offset=40000\n",
       ":7: \"offset\" = 40000 does not fit in -32768 to 32767"},
      {"record form=\"F\" label=\"S\" colour=red\n",
       ":6: unknown column \"colour\" for a record line"},
  };
  const platform::test::TestFolder scratch;
  // A reference into scratch, which therefore has to live until the last use of the path.
  const std::string& folder = scratch.path();
  for (const BadSource& c : cases) {
    SCOPED_TRACE(c.message);
    std::string path = folder + "/bad.bank";
    ASSERT_FALSE(platform::writeFileAtomically(path, head + c.text));
    try {
      kb::parseBankSources({path});
      ADD_FAILURE() << "compiled";
    } catch (const kb::CompileError& e) {
      // The path is part of the text looked for, so the message must name the file as well as the
      // line.
      EXPECT_NE(std::string(e.what()).find(path + c.message), std::string::npos) << e.what();
    }
  }
  // A form of 27 tabs in one mode.
  std::string many = "databank compiled\nform name=\"F\"\n";
  // The first 26 records have calculation mode 0 and the last has mode 2. The compiler still
  // counts 27 tabs in one mode, so records of mode 0 count towards mode 2 as well: 26 + 1 = 27.
  for (int k = 0; k < 27; ++k)
    many += "record form=\"F\" label=\"R\" calc-mode=" + std::string(k == 26 ? "2" : "0") +
            "\nitem record=1 item=" + std::to_string(k + 1) + " label=\"A\" type=0\n";
  std::string path = folder + "/many.bank";
  ASSERT_FALSE(platform::writeFileAtomically(path, many));
  try {
    kb::parseBankSources({path});
    ADD_FAILURE() << "compiled";
  } catch (const kb::CompileError& e) {
    EXPECT_NE(std::string(e.what()).find("has 27 tabs in one calculation mode"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace keld::datamodel
