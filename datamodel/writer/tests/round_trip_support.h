#pragma once
// Helpers of the round-trip tests: a KELD data set on the real databanks,
// the copies of a deck, and a snapshot of every value of a case by what it
// means.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_context.h"
#include "datamodel/reader/xml_document.h"
#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"
#include "platform/ui.h"

namespace keld::datamodel::testing {

// The settings files of these tests' own, for the whole test binary: the
// user's files are shared with every test binary running at the same time.
inline const platform::test::WindowsFolder kOwnSettingsFolder;

// A KELD data set on the installed databanks, property data included.
inline std::unique_ptr<DBDataSet> keldCase(std::int16_t mode = 1) {
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName("KELD");
  for (std::int16_t m = 1; m <= 8; ++m)
    ds->CalculationModes(m, static_cast<std::int16_t>(1 << (m - 1)));
  ds->CalculationMode(mode);
  // As a host sets it for a deck of the program's own kind: the reader then
  // finds the entry of every code it reads.
  ds->ReadQRI = true;
  EXPECT_TRUE(ds->sb_ReadCompiledDatabank(std::string(KELD_PROGRAM_DIR) + "/" +
                                          compiledDatabankName("KELD")));
  // The materials are in place before the first read (a host loads them
  // with the databank).
  ds->ReadMaterialDataBank();
  ds->NeedPPP(true);
  EXPECT_TRUE(
      ds->sb_ReadPPPCompiledDataBank(std::string(KELD_PROGRAM_DIR) + "/" + kPropertyDatabankName));
  return ds;
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Every message box shown, answered with its default button.
struct MessageBoxes {
  MessageBoxes() {
    old = platform::setPrompt([this](const std::string& text, const std::string& title, int f) {
      all += "[" + title + "] " + text + "\n";
      return platform::defaultButton(f);
    });
  }
  ~MessageBoxes() { platform::setPrompt(std::move(old)); }
  std::string all;
  platform::Prompt old;
};

// The lines of a deck text, without their line ends.
inline std::vector<std::string> deckLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline std::string joinLines(const std::vector<std::string>& lines, const std::string& end) {
  std::string all;
  for (const std::string& l : lines)
    all += l + end;
  return all;
}

// Case `n` (from 0) of the example deck, ending with EXEC and FINISH.
inline std::vector<std::string> exampleCase(int n) {
  const std::vector<std::string> all =
      deckLines(readText(std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI"));
  std::vector<std::string> lines;
  int c = 0;
  for (const std::string& l : all) {
    if (c == n) lines.push_back(l);
    if (l.rfind("EXEC", 0) == 0) ++c;
  }
  if (lines.empty() || lines.back() != "FINISH") lines.push_back("FINISH");
  return lines;
}

// The deck in the XML form a host reads, the deck in its CDATA section.
inline std::string xmlWrapped(const std::vector<std::string>& lines) {
  return "<NORVData App=\"KELD\" VerMajor=\"6\" VerMinor=\"0\"><ThermalData><ThermalInput>"
         "<![CDATA[\n" +
         joinLines(lines, "\n") + "]]></ThermalInput></ThermalData></NORVData>\n";
}

// The deck of the CDATA section of a written XML file as the deck's 8-bit
// text, its lines ended with CR LF as a storage stream ends them.
inline std::string deckOfXmlFile(const std::string& path) {
  const std::string xml = readText(path);
  const std::size_t a = xml.find("<![CDATA[\n");
  const std::size_t b = xml.find("]]>");
  if (a == std::string::npos || b == std::string::npos) return "no CDATA section";
  std::string deck;
  utf8ToLatin1(xml.substr(a + 10, b - a - 10), deck);
  return joinLines(deckLines(deck), "\r\n");
}

// The free-format copy of a fixed-format deck: FRE on the START line, the
// values of a data line separated by one blank, a blank field given as "*"
// (its trailing blank fields left out). Comments, the lines of records 1 to
// 5, the block key lines, EXEC and FINISH stay as they are.
inline std::vector<std::string> freeFormat(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (l.rfind("START", 0) == 0) {
      std::string s = l;
      const std::size_t at = s.find(" FIX ");
      if (at != std::string::npos) s.replace(at, 5, " FRE ");
      out.push_back(s);
      continue;
    }
    const int record = std::atoi(l.substr(0, 3).c_str());
    if (l.empty() || l[0] == '*' || record <= 5 || record % 100 == 1 || l.size() <= 4) {
      out.push_back(l);
      continue;
    }
    std::vector<std::string> fields;
    for (std::size_t at = 4; at < l.size(); at += 10)
      fields.push_back(trimBlanks(l.substr(at, 10)));
    while (!fields.empty() && fields.back().empty())
      fields.pop_back();
    std::string s = trimBlanks(l.substr(0, 4));
    s += l.size() > 3 && l[3] != ' ' ? "" : " ";
    for (const std::string& f : fields)
      s += " " + (f.empty() ? std::string("*") : f);
    out.push_back(s);
  }
  return out;
}

// ---- The snapshot of a case ----

inline bool notGivenText(const std::string& trimmed) { return trimmed.empty() || trimmed == "*"; }

inline std::string floatBits(float f) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(f));
  return buffer;
}

// A value by what it means: empty when not given (its source the default, or
// a number or code without a text, or a blank text); otherwise its number
// or its text.
inline std::string meaning(ItemDataType& v, std::int16_t type) {
  const std::string t = trimBlanks(v.sStrVal());
  if (v.Source() == idsDefault) return "";
  switch (type) {
  case 0:
    // The readers keep a yes/no as its number only.
    return "yes/no " + std::to_string(v.iIntVal());
  case 1: return notGivenText(t) ? "" : "integer " + std::to_string(v.iIntVal());
  case 2: return notGivenText(t) ? "" : "real " + floatBits(v.fFloatVal()) + " " + t;
  case 3: return notGivenText(t) ? "" : "code " + std::to_string(v.iIntVal());
  case 4:
    // "*" fills a blank field before a later number (the engine reads a
    // run of "*" as a value not given, whatever the field).
    return notGivenText(t) ? "" : "text [" + t + "]";
  default: return notGivenText(t) ? "" : "other [" + t + "]";
  }
}

// Every given value of a case (new-style blocks, the stream and component
// data and their tables) with its place, and the case's counts.
inline std::string caseSnapshot(DBDataSet& ds) {
  std::ostringstream out;
  NewItemTypes& defs = *ds.gxtItems();
  // A repetition's cell starts as a copy of the template (repetition 0):
  // only what differs from the template is written for it.
  auto block = [&](const char* name, ItemDataTypes& t, int rows) {
    for (int k = 0; k <= rows; ++k)
      for (std::int32_t p = 0; p < t.Count(); ++p) {
        ItemDataTypePtr v = t.Item(static_cast<std::int16_t>(k), static_cast<std::int16_t>(p));
        const std::int16_t type = defs.Item(v->iItemIndex())->iDataType;
        const std::string m = meaning(*v, type);
        if (k > 0 && m == meaning(*t.Item(0, static_cast<std::int16_t>(p)), type)) continue;
        if (!m.empty())
          out << name << " " << k << " " << v->iInpRecNum() << "." << v->iItemNumber() << " " << m
              << "\n";
      }
  };
  block("start", *ds.gxtStartData(), 0);
  block("options", *ds.gxtOptionData(), 0);
  block("geometry", *ds.gxtGeomData(), 70);
  block("process", *ds.gxtProcessData(), 14);
  block("600", *ds.gxt600Data(), 70);
  block("700", *ds.gxt700Data(), 19);
  block("800", *ds.gxt800Data(), 49);

  auto oldStyle = [&](const char* name, DataTypes& data, ItemTypes& items, int row, long base) {
    for (std::int32_t k = 0; k < items.Count(); ++k) {
      ItemDataTypePtr v =
          data.Item(static_cast<std::int16_t>(row), static_cast<std::int16_t>(base + k));
      const std::string m = meaning(*v, items.Item(static_cast<std::int16_t>(k))->iDataType);
      if (!m.empty())
        out << name << " " << row << " " << base << "+" << k << " "
            << items.Item(static_cast<std::int16_t>(k))->iInpRecNum << " " << m << "\n";
    }
  };
  auto cells = [&](const char* name, SingleTypes& data, std::int32_t count, int row, long base) {
    for (std::int32_t k = 0; k < count; ++k) {
      const float f =
          data.Item(static_cast<std::int16_t>(row), static_cast<std::int16_t>(base + k));
      if (f < 1E30F && f > -1E30F && f != 0)
        out << name << " " << row << " " << base << "+" << k << " " << floatBits(f) << "\n";
    }
  };
  if (ds.NeedPPP()) {
    const std::int32_t n = ds.gxtPropertyItems()->Count();
    for (std::int16_t s = 0; s < ds.NumberOfStreams(); ++s)
      for (std::int16_t L = 1; L <= ds.NumberOfPressureLevels(s); ++L) {
        oldStyle("stream", *ds.gxtPropertyData(), *ds.gxtPropertyItems(), s, (L - 1L) * n);
        const long at = L - 1L;
        cells("mixture", *ds.gfMixtureSprdShtData(), ds.gxtMixtureSprdShtItems()->Count(), s,
              at * ds.gxtMixtureSprdShtItems()->Count());
        cells("phase", *ds.gfPhaseComponentData(), ds.gxtPhaseComponentItems()->Count(), s,
              at * ds.gxtPhaseComponentItems()->Count());
        cells("composition", *ds.gfPhaseCompositionData(), ds.gxtPhaseCompositionItems()->Count(),
              s, at * ds.gxtPhaseCompositionItems()->Count());
      }
    const std::int32_t m = ds.gxtCompItems()->Count();
    for (std::int16_t c = 1; c <= ds.NumberOfDefinedComponents; ++c) {
      for (std::int16_t j = 0; j <= ds.NumberOf402Cards(c); ++j)
        oldStyle("component", *ds.gxtCompData(), *ds.gxtCompItems(), j, (c - 1L) * m);
      const std::int32_t t = ds.gxtCompSprdShtItems()->Count();
      for (int row = 0; row < ds.gfCompSprdShtData()->Count() + 1; ++row)
        cells("component table", *ds.gfCompSprdShtData(), t, row, (c - 1L) * t);
    }
    for (std::int16_t s = 0; s < ds.NumberOfStreams(); ++s)
      out << "stream " << s << " levels " << ds.NumberOfPressureLevels(s) << " components "
          << ds.NumberOfComponents(s) << "\n";
    for (std::int16_t c = 1; c <= ds.NumberOfDefinedComponents; ++c)
      out << "component " << c << " 402 lines " << ds.NumberOf402Cards(c) << "\n";
  }
  out << "mode " << ds.CalculationMode() << " simulation " << ds.KELDSimulationOption << " streams "
      << ds.NumberOfStreams() << " components " << ds.NumberOfDefinedComponents << " fins "
      << ds.NumberOfFins << " fin types " << ds.NumberOfKELDFinTypes << " 108 lines "
      << ds.KELDNumberOf108Lines << " symmetric " << ds.KELDSymmetricalBundle << " repeat "
      << ds.KELDBundleRepeatFeature << " tube shape " << ds.KELDTubeShape << " x-side "
      << ds.KELDXSideOption << "/" << ds.KELDXSideMethod << " distribution "
      << ds.KELDOutputDistributionData << " 603 " << ds.KELDNumberOf603Records << " 604 "
      << ds.KELDNumberOf604Records << " low-fin codes " << ds.NumberOfLowFinCodes << "\n";
  out << "102 code " << ds.readerContext().iRecord102Value << " fin lines";
  for (std::int16_t state : ds.Record710State)
    out << " " << state;
  out << "\n";
  return out.str();
}

// The lines of text `a` that `b` lacks ("-") and those of `b` that `a`
// lacks ("+"); empty when the two are equal.
inline std::string lineDiff(const std::string& a, const std::string& b) {
  if (a == b) return "";
  std::vector<std::string> x = deckLines(a), y = deckLines(b);
  std::multiset<std::string> xs(x.begin(), x.end()), ys(y.begin(), y.end());
  std::string out;
  for (const std::string& l : x)
    if (ys.count(l) == 0) out += "- " + l + "\n";
  for (const std::string& l : y)
    if (xs.count(l) == 0) out += "+ " + l + "\n";
  return out.empty() ? "the same lines, in another order or with other line ends\n" : out;
}

// The items of the catalogue (the KELD databank's items placed on a deck
// line, the stream and component items of the property databank) that no
// value of the case gives, as "record.item" (property items as
// "record:label", table records as "record label"), one a line.
// Items the engine does not read (marked "na=1" in the databank's source)
// are left out, and so are those named in `besides`.
inline std::string itemsNotGiven(DBDataSet& ds, const std::set<std::string>& besides) {
  std::set<std::string> skipped = besides;
  std::istringstream bank(readText(std::string(KELD_SOURCE_DIR) + "/data/databanks/keld.bank"));
  for (std::string line; std::getline(bank, line);) {
    if (line.rfind("item ", 0) != 0 || line.find(" na=1") == std::string::npos) continue;
    const std::size_t r = line.find("record="), i = line.find(" item=");
    skipped.insert(line.substr(r + 7, i - r - 7) + "." +
                   line.substr(i + 6, line.find(' ', i + 6) - i - 6));
  }
  std::string given = caseSnapshot(ds);
  std::ostringstream out;
  NewItemTypes& defs = *ds.gxtItems();
  for (std::int32_t d = 0; d < defs.Count(); ++d) {
    const NewItemType& item = *defs.Item(static_cast<std::int16_t>(d));
    if (item.iInpOffset <= 0) continue;
    const std::string name =
        std::to_string(item.iInpRecNum) + "." + std::to_string(item.iItemNumber);
    if (skipped.count(name) != 0) continue;
    const std::string key = " " + name + " ";
    if (given.find(key) == std::string::npos)
      out << item.iInpRecNum << "." << item.iItemNumber << " " << trimBlanks(item.sLabel) << "\n";
  }
  if (!ds.NeedPPP()) return out.str();
  // The header items of the stream and component records, and every record
  // of the tables with at least one value.
  auto header = [&](ItemTypes& items, DataTypes& data, auto&& cells) {
    for (std::int32_t k = 0; k < items.Count(); ++k) {
      const ItemType& item = *items.Item(static_cast<std::int16_t>(k));
      if (item.iInpRecNum == -1 || item.iInpOffset <= 0) continue;
      bool found = false;
      cells([&](int row, long base) {
        ItemDataTypePtr v =
            data.Item(static_cast<std::int16_t>(row), static_cast<std::int16_t>(base + k));
        found = found || !meaning(*v, item.iDataType).empty();
      });
      const std::string name = std::to_string(item.iInpRecNum) + ":" + trimBlanks(item.sLabel);
      if (!found && skipped.count(name) == 0) out << name << "\n";
    }
  };
  const std::int32_t n = ds.gxtPropertyItems()->Count(), m = ds.gxtCompItems()->Count();
  header(*ds.gxtPropertyItems(), *ds.gxtPropertyData(), [&](auto&& visit) {
    for (std::int16_t L = 1; L <= ds.NumberOfPressureLevels(0); ++L)
      visit(0, (L - 1L) * n);
  });
  header(*ds.gxtCompItems(), *ds.gxtCompData(), [&](auto&& visit) {
    for (std::int16_t c = 1; c <= ds.NumberOfDefinedComponents; ++c)
      for (std::int16_t j = 0; j <= ds.NumberOf402Cards(c); ++j)
        visit(j, (c - 1L) * m);
  });
  auto tables = [&](RecordTypes& records, ItemTypes& items, SingleTypes& data, int lastRecord,
                    auto&& bases) {
    for (std::int32_t r = 0; r < records.Count(); ++r) {
      const RecordType& record = *records.Item(static_cast<std::int16_t>(r));
      if (record.iRecNum > lastRecord) continue;
      bool found = false;
      bases([&](int row, long base) {
        for (std::int16_t j = 0; j < record.iItemCount; ++j) {
          const float f = data.Item(static_cast<std::int16_t>(row),
                                    static_cast<std::int16_t>(base + record.iItemIndex + j));
          found = found || (f < 1E30F && f > -1E30F);
        }
      });
      const std::string name = std::to_string(record.iRecNum) + " " + trimBlanks(record.sLabel);
      if (!found && skipped.count(name) == 0) out << name << "\n";
      (void)items;
    }
  };
  const auto levels = [&](ItemTypes& items) {
    return [&](auto&& visit) {
      for (std::int16_t L = 1; L <= ds.NumberOfPressureLevels(0); ++L)
        visit(0, (L - 1L) * items.Count());
    };
  };
  tables(*ds.gxtMixtureSprdShtRecords(), *ds.gxtMixtureSprdShtItems(), *ds.gfMixtureSprdShtData(),
         999, levels(*ds.gxtMixtureSprdShtItems()));
  tables(*ds.gxtCompSprdShtRecords(), *ds.gxtCompSprdShtItems(), *ds.gfCompSprdShtData(), 999,
         [&](auto&& visit) {
           for (std::int16_t c = 1; c <= ds.NumberOfDefinedComponents; ++c)
             visit(0, (c - 1L) * ds.gxtCompSprdShtItems()->Count());
         });
  return out.str();
}

}  // namespace keld::datamodel::testing
