/*
 * Fills an OpenDocument template with the current results and hands the finished sheet to a word
 * processor. TEMAWordOutput loads the template, opens a filling with beginFilling, writes units,
 * data and comments, and then reserves a file name, writes the package and starts the opener. The
 * texts pass through WriteDataToBookmark, which accepts them just while miWordMode is 8 and skips
 * blank ones. The numbers come from the program's shared results in SI units and are scaled to one
 * unit set chosen at the start.
 */
#include "app/datasheets/tema_word_link.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/datasheets/sheet_model.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/inputaccess/unit_conversion.h"
#include "app/propoutput/property_store.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/number_text.h"
#include "app/util/program_state.h"
#include "platform/atomic_file.h"

// POSIX leaves this declaration to the program. It has to stand outside the namespace, or it would
// name a different variable.
extern char** environ;

namespace keld::app {

bool DesktopSheetOpener::open(const std::string& documentPath, const std::string& wordProcessor,
                              std::string& error) {
  const std::string program = wordProcessor.empty() ? "xdg-open" : wordProcessor;
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(documentPath.c_str()),
                             nullptr};
  pid_t pid = 0;
  // The default opener is looked up in PATH, while a configured word processor is taken as a path
  // as it stands.
  const int rc = wordProcessor.empty()
                     ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                     : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawn returns the error number itself and need not set errno. Some systems report a
  // failed start as a child that exits with 127 instead; the loop below catches that as a failure.
  if (rc != 0) {
    error = program + " could not be started: " + std::strerror(rc);
    return false;
  }
  // An opener that fails (no program for the file) ends at once; one that
  // shows the document may go on running.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenerWatchMs);
  for (;;) {
    int status = 0;
    // With WNOHANG the call returns 0 while the child runs, so the wait stays bounded by
    // kOpenerWatchMs in steps of 20 ms. A child that ends with code 3 gives "could not open it
    // (exit code 3)".
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
      error = WIFEXITED(status) ? program + " could not open it (exit code " +
                                      std::to_string(WEXITSTATUS(status)) + ")"
                                : program + " ended without opening it";
      return false;
    }
    if (ended < 0 && errno != EINTR) return true;  // reaped elsewhere
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Still running: reaped when it ends.
  std::thread([pid] {
    // Without this wait an ended child would stay as a zombie until the program ends. The thread
    // is detached so that open can return, and it holds its own copy of the pid.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

// Creates the file as well as choosing its name, which reserves the name until the document is
// written. Folder /data and case Cooler give the base "/data/Cooler data sheet". An empty folder
// becomes "." first, because back() needs at least one character.
std::optional<std::string> newSheetDocumentPath(const std::string& folder,
                                                const std::string& caseName, std::string& error) {
  std::string dir = folder.empty() ? std::string(".") : folder;
  if (dir.back() != '/') dir += '/';
  return platform::createNumberedFile(dir, caseName + " data sheet", ".odt", &error);
}

// Takes over the document but just points to the context, which must outlive the filling. Mode 8
// is what WriteDataToBookmark checks for.
void TEMAWordLink::beginFilling(OdfSheetDocument document, TEMAWordContext& context) {
  mobjWordApp_ = std::move(document);
  context_ = &context;
  miWordMode = 8;
}

std::optional<std::string> TEMAWordLink::TEMAWordOutput(TEMAWordContext& context) {
  // No window of this program is a word processor's, so none is found; the
  // document object is our own.
  std::optional<std::string> bytes =
      platform::readWholeFile(context.gsDataSheetTemplate, kOdfMaxPackageBytes);
  if (!bytes) return std::nullopt;
  OdfSheetDocument document;
  // load returns true on failure. No file has been created by then, so a bad template leaves
  // nothing behind.
  if (document.load(*bytes)) return std::nullopt;
  beginFilling(std::move(document), context);
  // The results' own unit set if they have one (1 or more), otherwise that of the geometry.
  const std::int16_t iWordSheetUnits = giResultsUnitSet >= 1 ? giResultsUnitSet : giGeomUnitSet;
  sb_WriteUnitBookmarks(iWordSheetUnits);
  sb_WriteDataBookmarks(iWordSheetUnits);
  sb_WriteCommentBookmarks();
  // Ends the filling: later calls of WriteDataToBookmark return false, and the pointer to the
  // caller's context is dropped. The document itself stays for packageBytes below.
  miWordMode = 0;
  context_ = nullptr;
  std::string error;
  const std::optional<std::string> path =
      newSheetDocumentPath(context.sWorkFolder, context.sCaseName, error);
  if (!path) return std::nullopt;
  // The name is the program's own now: the document replaces the empty file
  // made for it, whole.
  if (platform::writeFileAtomically(*path, mobjWordApp_.packageBytes())) {
    std::error_code ignored;
    std::filesystem::remove(*path, ignored);
    return std::nullopt;
  }
  context.sOpenError.clear();
  // The sheet exists by now, so a failed opening is reported through sOpenError and the path is
  // still returned. Without an opener the sheet is just written.
  if (context.opener != nullptr && !context.opener->open(*path, context.gsWordProcessorPath, error))
    context.sOpenError = error.empty() ? std::string("no program could open it") : error;
  return path;
}

bool TEMAWordLink::WriteDataToBookmark(const std::string& sBookmark, const std::string& sText) {
  // Empty and all-blank texts leave the bookmark untouched. Callers use this and pass " " for a
  // cell that is to stay empty.
  if (sText.find_first_not_of(' ') == std::string::npos) return false;
  if (miWordMode != 8) return false;
  const bool inserted = mobjWordApp_.insertAfter(sBookmark, sText);
  if (context_ != nullptr && context_->trace != nullptr) {
    // Success is traced as name and text run together, such as cNo_Rows4; failure with the mode,
    // the name and the text.
    context_->trace->push_back(inserted ? sBookmark + sText
                                        : "Error " + std::to_string(miWordMode) + ": " + sBookmark + " " + sText);
  }
  return inserted;
}

void TEMAWordLink::sb_WriteUnitBookmarks(std::int16_t units) {
  // Each name is completed to cUnits plus the text given, and a letter tells apart the places that
  // show the same quantity. The number in a name need not be the quantity: 06 shows quantity 13.
  // The order matters for 10i, which is written three times: the unit of 28, a separator, then the
  // unit of 10.
  static const struct {
    const char* name;
    std::int16_t q;
  } kOrder[] = {
      {"28", 28}, {"01", 1},   {"01a", 1},  {"08", 8},   {"32", 32},  {"07", 7},   {"07a", 7},  {"07b", 7},
      {"16", 16}, {"11", 11},  {"15", 15},  {"11a", 11}, {"21", 21},  {"11b", 11}, {"17", 17},  {"11c", 11},
      {"03", 3},  {"11d", 11}, {"16a", 16}, {"11e", 11}, {"15a", 15}, {"11f", 11}, {"21a", 21}, {"16b", 16},
      {"17a", 17}, {"12", 12}, {"03a", 3},  {"20", 20},  {"09", 9},   {"13", 13},  {"05", 5},   {"11g", 11},
      {"28a", 28}, {"39", 39}, {"39a", 39}, {"16c", 16}, {"35", 35},  {"16d", 16}, {"20a", 20}, {"16e", 16},
      {"34", 34}, {"16f", 16}, {"12a", 12}, {"12b", 12}, {"16g", 16}, {"16h", 16}, {"28b", 28}, {"10", 10},
      {"10a", 10}, {"10b", 10}, {"10c", 10}, {"10d", 10}, {"10e", 10}, {"10h", 10}, {"27", 27}, {"10f", 10},
      {"40", 40}, {"40a", 40}, {"26", 26},  {"06", 13},  {"06a", 13}, {"16i", 16}, {"06b", 13}, {"10i", 28},
      {"10i", -1}, {"10g", 10}, {"10i", 10}, {"10j", 10}, {"28d", 28}, {"16j", 16}, {"28e", 28}, {"20b", 20},
      {"16k", 16}, {"35a", 35}, {"35b", 35}, {"28f", 28}, {"26a", 26},
  };
  for (const auto& w : kOrder) {
    const std::string name = std::string("cUnits") + w.name;
    // A negative quantity is no table entry but marks the separator.
    if (w.q < 0) {
      WriteDataToBookmark(name, " / ");
      continue;
    }
    // The try is inside the loop, so a label that cannot be found does not stop the ones after it.
    try {
      WriteDataToBookmark(name, GetUnitsText(units, w.q));
    } catch (const std::exception&) {
      // A unit set outside the tables leaves the label out.
    }
  }
  // The units of the sheet's inlet and outlet property rows, and of the
  // tube slope as a rise per run (1000 x tan in mm per m, 12 x tan in
  // inches per foot).
  static const struct {
    const char* name;
    std::int16_t q;
  } kInOut[] = {{"03c", 3}, {"03d", 3}, {"15b", 15}, {"15c", 15},
                {"21b", 21}, {"21c", 21}, {"17b", 17}, {"17c", 17}};
  try {
    for (const auto& w : kInOut)
      WriteDataToBookmark(std::string("cUnits") + w.name, GetUnitsText(units, w.q));
    WriteDataToBookmark("cUnitsSlope", GetUnitsText(units, 10) + "/" + GetUnitsText(units, 28));
  } catch (const std::exception&) {
  }
}

namespace {

std::string N(double x) {
  float v = static_cast<float>(x);
  return fn_sFormatSheetNumber(v);
}
std::string S(double x) { return sheetGeneralText(static_cast<float>(x)); }
// A number in a pattern with "." as the point whatever the user's separator.
std::string P(double x, const std::string& pattern) {
  std::string text = formatNumberPattern(x, pattern);
  // An empty separator must not be searched for: find would return 0, and the replacement would
  // put a point in front of the text.
  const std::size_t at = gsDecimalSep.empty() ? std::string::npos : text.find(gsDecimalSep);
  if (gsDecimalSep != "." && at != std::string::npos) text.replace(at, gsDecimalSep.size(), ".");
  return text;
}

}  // namespace

void TEMAWordLink::sb_WriteDataBookmarks(std::int16_t units) {
  auto F = [units](std::int16_t q) { return static_cast<double>(sheetUnitFactor(units, q)); };
  auto T = [units](float kelvin) {
    float out = kelvin;
    std::string label, name;
    ConvertUnits(1, units, 16, kelvin, out, label, name);
    return out;
  };
  auto writeT = [&](const char* bookmark, float kelvin) {
    const float t = T(kelvin);
    // Leaves out temperatures that were not set: a stored 0 K comes out as -273.15 degrees
    // Celsius, below the limit.
    if (t > -273.0f) WriteDataToBookmark(bookmark, N(t));
  };
  auto write = [&](const char* bookmark, const std::string& text) { WriteDataToBookmark(bookmark, text); };

  write("cUnits", giResultsUnitSet == 2 ? "(BRITISH/US UNITS)"
                  : giResultsUnitSet == 3 ? "(METRIC UNITS)"
                                          : "(SI UNITS)");
  const char* titles[] = {"cItem_Number", "cJob_Desc", "cCustomer", "cLocation", "cService"};
  for (int i = 0; i < 5; ++i) write(titles[i], gsTitleLines[static_cast<std::size_t>(i + 1)]);
  write("cSIZE", N(gfUnitLength * F(28)) + " X " + N(gfUnitWidth * F(28)));
  // The type is checked against the range of names before it is used as an index; the other name
  // lookups below do the same.
  if (giDraughtType >= 0 && giDraughtType <= 3) write("cConfiguration", gsFanTypeNames[static_cast<std::size_t>(giDraughtType)]);
  // The blank writes nothing, so just the box that applies gets its X.
  write("cInduced", giDraughtType == 2 ? "X" : " ");
  write("cForced", giDraughtType == 1 ? "X" : " ");
  write("cBays_Unit", S(giBayCount));
  write("cSurface_Unit", N(gfTotalArea * F(1)));
  write("cSurface_Bare", N(gfBareArea * F(1)));
  const double divisor = static_cast<double>(gfBareArea) * giBundleCount * giBayCount;
  // R stays 0 when the bare area or a count is zero. The ratio and the finned coefficient, which
  // divides by R, are then left out.
  float R = 0;
  if (divisor != 0) {
    R = static_cast<float>(gfTotalArea / divisor);
    write("cArea_Ratio", N(R));
  }
  {
    float heat = gfHeatLoad[1];
    std::string label, name;
    ConvertUnits(1, units, 8, gfHeatLoad[1], heat, label, name);
    write("cHeat_Exchanged", N(heat));
  }
  write("cMTD", N(units == 2 ? gfMeanTempDiff[1] * 9.0 / 5.0 : gfMeanTempDiff[1]));
  if (R != 0) write("cHTC_Fins", N(F(7) * gfServiceCoeff / R));
  write("cHTC_Service", N(F(7) * gfServiceCoeff));
  write("cHTC_Clean", N(F(7) * gfCleanCoeff));
  // The clamp keeps a stored count within the table, since it is used directly as the index of the
  // last point. The first point is row 1.
  const std::size_t vapLast = static_cast<std::size_t>(std::clamp<int>(giVapPropPoints[1], 0, kMaxTablePoints));
  const std::size_t liqLast = static_cast<std::size_t>(std::clamp<int>(giLiqPropPoints[1], 0, kMaxTablePoints));
  writeT("cVap_Ref_Temp1", gfVapPropTable[1][1][1]);
  writeT("cVap_Ref_Temp2", gfVapPropTable[vapLast][1][1]);
  writeT("cLiq_Ref_Temp1", gfLiqPropTable[1][1][1]);
  writeT("cLiq_Ref_Temp2", gfLiqPropTable[liqLast][1][1]);
  writeT("cDew", gfDewPoint);
  writeT("cBubble", gfBubblePoint);
  const char* flows[] = {"cTS_Fluid_Flow", "cTS_Vap_In", "cTS_Vap_Out", "cTS_Liq_In", "cTS_Liq_Out"};
  // The names start at 0 and the flows at 1: k = 2 writes gfFlowRates[2][1] to cTS_Vap_In.
  for (int k = 1; k <= 5; ++k) write(flows[k - 1], N(F(11) * gfFlowRates[static_cast<std::size_t>(k)][1]));
  for (const char* b : {"cTS_Non_Cond", "cTS_Non_Cond_In", "cTS_Non_Cond_Out"}) write(b, N(F(11) * gfFlowRates[7][1]));
  for (const char* b : {"cTS_Water", "cTS_Water_In", "cTS_Water_Out"}) write(b, N(F(11) * gfFlowRates[6][1]));
  write("cTS_Condensed", N(F(11) * gfFlowRates[8][1]));
  // Each row holds four bookmarks, the column of the property table and the quantity that scales
  // it. Specific heat is column 3 scaled by quantity 15; column 1 holds the temperatures written
  // above.
  const struct {
    const char* names[4];
    std::size_t property;
    std::int16_t q;
  } kTables[] = {
      {{"cVap_Sp_Heat1", "cVap_Sp_Heat2", "cLiq_Sp_Heat1", "cLiq_Sp_Heat2"}, 3, 15},
      {{"cVap_Vis1", "cVap_Vis2", "cLiq_Vis1", "cLiq_Vis2"}, 4, 21},
      {{"cVap_Cond1", "cVap_Cond2", "cLiq_Cond1", "cLiq_Cond2"}, 5, 17},
      {{"cVap_Density1", "cVap_Density2", "cLiq_Density1", "cLiq_Density2"}, 2, 3},
  };
  for (const auto& t : kTables) {
    write(t.names[0], N(F(t.q) * gfVapPropTable[1][t.property][1]));
    write(t.names[1], N(F(t.q) * gfVapPropTable[vapLast][t.property][1]));
    write(t.names[2], N(F(t.q) * gfLiqPropTable[1][t.property][1]));
    write(t.names[3], N(F(t.q) * gfLiqPropTable[liqLast][t.property][1]));
  }
  write("cLatent_Heat1", N(F(9) * gfLatentHeatIn[1]));
  write("cLatent_Heat2", N(F(9) * gfLatentHeatOut[1]));
  writeT("cTS_Temp_In", gfInletTemp[1]);
  writeT("cTS_Temp_Out", gfOutletTemp[1]);
  write("cTS_Press_In", N(F(12) * gfInletPressure[1]));
  // Outlet pressure is inlet less drop. The subtraction is done in double, before scaling, to keep
  // the digits of a small drop.
  write("cTS_Press_Out", N(F(12) * (static_cast<double>(gfInletPressure[1]) - gfPressureDrop[1])));
  write("cTS_Vel_In", N(F(20) * gfTubeVelocity[1]));
  write("cTS_Vel_Out", N(F(20) * gfTubeVelocity[2]));
  write("cMol_Wt", N(gfMolWeight[1]));
  write("cTS_Pd_Allow", N(F(13) * gfAllowedPressureDrop[1]));
  write("cTS_Pd_Calc", N(F(13) * gfPressureDrop[1]));
  // A zero coefficient leaves the cell blank. Otherwise the resistance is scaled by inner over
  // outer diameter: 0.0002 with 20 and 25 mm gives 0.00016. A zero outer diameter would divide by
  // zero, so nothing is written then.
  if (gfFoulingCoeff[1] == 0) {
    write("cTS_Foul", " ");
  } else if (gfTubeOD[0] != 0) {
    write("cTS_Foul", P(F(5) * gfFoulingResistance[1] * gfTubeID[0] / gfTubeOD[0], ".0000000"));
  }
  write("cXS_Fluid_Flow", N(F(11) * gfFlowRates[1][2]));
  write("cAltitude", N(F(28) * gfAltitude));
  write("cXS_Vol_Flow_Fan", N(F(39) * gfFanVolumeFlow));
  // Flow of one fan times fans per bay times bays: 50 with 2 fans and 3 bays gives 300. The
  // product starts as a double, so the counts cannot overflow.
  write("cXS_Vol_Flow_Unit", N(F(39) * gfFanVolumeFlow * giFansPerBay * giBayCount));
  writeT("cXS_Temp_In", gfInletTemp[2]);
  writeT("cXS_Temp_Out", gfOutletTemp[2]);
  writeT("cXS_Min_Amb_Temp", gfMinAmbientTemp);
  // With induced draught (type 2) the fan stands in the leaving air and takes the outlet
  // temperature; otherwise it takes the inlet's.
  writeT("cFan_Air_Temp", giDraughtType == 2 ? gfOutletTemp[2] : gfInletTemp[2]);
  write("cFan_St_Press", N(F(35) * gfFanStaticPressure));
  write("cXS_Face_Vel", N(F(20) * gfFaceVelocity));
  // Scales the velocity by density over 1.224: 3 m/s at a density of 1.02 gives 2.5 m/s.
  write("cXS_Face_Vel_Std", N(F(20) * gfFaceVelocity * gfFaceAirDensity / 1.224));
  write("cXS_Mass_Flux", N(F(34) * (static_cast<double>(gfFaceAirDensity) * gfFaceVelocity)));
  if (giHeaderType >= 0 && giHeaderType <= 5) write("cHeader_Type", gsHeaderTypeNames[static_cast<std::size_t>(giHeaderType)]);
  if (giMaterialCode[1] >= 0 && giMaterialCode[1] <= 50)
    write("cTube_Material", gsMaterialNames[static_cast<std::size_t>(giMaterialCode[1])]);
  // Multiplied in 32 bits; a product of zero or outside the 16-bit range leaves both sizes out.
  const std::int32_t bundles = static_cast<std::int32_t>(giBundleCount) * giBayCount;
  if (bundles != 0 && bundles >= -32768 && bundles <= 32767) {
    const double L = static_cast<double>(gfUnitLength) - gfSideWidth1 - gfSideWidth2;
    // Same length and width as entries 40 and 41 of sb_ComputeResultValues. A unit 6 m wide with
    // one bay of 2 bundles gives W = 2.8476 m and a bay width of 5.6952 m.
    const double W = static_cast<double>(gfUnitWidth) / bundles - 0.1524;
    write("cBundle_Size", N(F(28) * L) + " x " + N(F(28) * W));
    write("cBay_Size", N(F(28) * L) + " x " + N(F(28) * W * giBundleCount));
  }
  write("cBundle_Bay", S(giBundleCount));
  write("cNo_Rows", S(giTubeRows));
  write("cNo_Passes", S(giNumPasses));
  write("cTube_OD", N(F(4) * gfTubeOD[0]));
  write("cTube_ID", N(F(4) * gfTubeID[0]));
  write("cTube_Wall_Thk", N(F(4) * 0.5 * (static_cast<double>(gfTubeOD[0]) - gfTubeID[0])));
  if (giBundleType >= 0 && giBundleType <= 5) write("cBundle_Type", gsTubeLayoutNames[static_cast<std::size_t>(giBundleType)]);
  write("cTube_Slope", S(gfTubeInclination));
  {
    // The factor turns degrees into radians. A slope of 1 degree has the tangent 0.017455, which
    // gives 17.5 per 1000 or .209 per 12, in line with the unit written to cUnitsSlope.
    const double tangent = std::tan(gfTubeInclination * 0.0174533);
    const std::string s = giResultsUnitSet == 2 ? P(12 * tangent, ".000") : P(1000 * tangent, ".0");
    // A bare point counts as zero. Reading the text back and printing it again keeps the rounding
    // of the pattern but not its fixed form.
    write("cTube_Slope1", S(sheetTextValue(s == "." ? "0" : s)));
  }
  write("cTubes_Bundle", S(giTubesPerBundle));
  // A first length of practically zero counts as not given, and the second one is used.
  write("cTube_Len", N(F(10) * (gfTubeLength > 1e-6f ? gfTubeLength : gfTubeLength2)));
  write("cPitch_Trans", N(F(10) * gfTransPitch));
  write("cPitch_Long", N(F(10) * gfLongPitch));
  write("cPitch_Tube", N(F(10) * gfDiagonalPitch));
  write("cPitch_Angle", S(sheetTextValue(P(gfLayoutAngle, "##.0"))));
  // Picks index 1 when that fin type is set and index 0 otherwise; the type, diameter, thickness
  // and frequency below must all use this same k.
  const std::size_t k = giFinTypeCode[1] > 0 ? 1 : 0;
  if (giFinTypeCode[k] >= 0 && giFinTypeCode[k] <= 15)
    write("cFin_Type", gsFinTypeNames[static_cast<std::size_t>(giFinTypeCode[k])]);
  write("cNo_In_Nozz", S(giInletNozzleCount));
  write("cIn_Nozz_Dia", N(F(10) * gfInletNozzle[3]));
  {
    // Follows the same choice as k, but the material codes sit at 3 and 2.
    const std::int16_t m = giFinTypeCode[1] > 0 ? giMaterialCode[3] : giMaterialCode[2];
    if (m >= 0 && m <= 50) write("cFin_Material", gsMaterialNames[static_cast<std::size_t>(m)]);
  }
  write("cNo_Out_Nozz", S(giOutletNozzleCount));
  write("cOut_Nozz_Dia", N(F(10) * gfOutletNozzle[3]));
  write("cFin_OD", N(F(10) * gfFinDiameter[k]));
  write("cFin_Thick", N(F(10) * gfFinThickness[k]));
  // The fin pitch is 1 / the frequency, so F / pitch is F x the frequency.
  write("cFin_Freq", gfFinFrequency[k] > 0 ? N(F(27) * gfFinFrequency[k]) : std::string(" "));
  write("cFan_Speed", N(gfFanSpeed));
  write("cFan_Bay", S(giFansPerBay));
  write("cFan_Dia", N(F(4) * gfFanDiameter));
  write("cFan_Power_Sum", N(F(40) * gfFanPowerSummer));
  write("cFan_Power_Win", N(F(40) * gfFanPowerWinter));
  write("cBundle_Weight_Dry", N(F(26) * gfBundleWeight));
  write("cBundles_Weight_Dry", N(F(26) * gfUnitWeightDry));
  write("cBundles_Weight_Wet", N(F(26) * gfUnitWeightFull));
  write("cLouvres", gfProcShares[10][2] > 0 ? "Yes" : "No");
  write("cSteam_Coil", gfProcShares[11][2] > 0 ? "Yes" : "No");
  for (int p = 1; p <= 16; ++p) {
    const std::int16_t tubes = giTubesPerPass[static_cast<std::size_t>(p)];
    // A pass without tubes leaves its three bookmarks empty. Pass 2 with 40 tubes writes "Pass 2"
    // to cPass2, 40 to cTubes_Pass2 and 2 to cPass_No2.
    if (tubes <= 0) continue;
    const std::string n = std::to_string(p);
    write(("cPass" + n).c_str(), "Pass " + n);
    write(("cTubes_Pass" + n).c_str(), S(tubes));
    write(("cPass_No" + n).c_str(), n);
  }
  // The tube-side stream's name: the header of its property section.
  if (gPropStore.gsPropStreamName.size() > 1) write("cFluid_Name", gPropStore.gsPropStreamName[1]);
  // The inlet and outlet properties, as the API sheet shows them (the rows
  // above are the property table's first and last points).
  SheetValueTexts api;
  sb_ComputeResultValues(units, api);
  const struct {
    const char* liquid;
    const char* vapour;
    std::size_t first;  // liquid in, vapour in, liquid out, vapour out
  } kInOut[] = {{"cLiq_Density", "cVap_Density", 11}, {"cLiq_Sp_Heat", "cVap_Sp_Heat", 15},
                {"cLiq_Vis", "cVap_Vis", 21},         {"cLiq_Cond", "cVap_Cond", 27}};
  // The starts must match the groups in sb_ComputeResultValues: for density, entry 11 goes to
  // cLiq_Density_In, 12 to cVap_Density_In, 13 to cLiq_Density_Out and 14 to cVap_Density_Out.
  for (const auto& r : kInOut) {
    write((std::string(r.liquid) + "_In").c_str(), api[r.first]);
    write((std::string(r.vapour) + "_In").c_str(), api[r.first + 1]);
    write((std::string(r.liquid) + "_Out").c_str(), api[r.first + 2]);
    write((std::string(r.vapour) + "_Out").c_str(), api[r.first + 3]);
  }
}

void TEMAWordLink::sb_WriteCommentBookmarks() {
  // Without a saved case there is no side file to take comments from, and the layout stays
  // unchanged.
  if (context_ == nullptr || context_->layout == nullptr || context_->sSideFilePath.empty()) return;
  SheetLayout& sheet = *context_->layout;
  // The n-th free-text cell of the layout fills the bookmark cComment and n.
  int n = 0;
  for (int p = 0; p < sheet.giSheetFieldMax; ++p) {
    SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(p)];
    if (f.iRecord != 0) continue;
    ++n;
    // Names run cComment01 to cComment09, then cComment10 and on. They follow the order of the
    // free-text cells, so a cell inserted in the layout shifts the names after it against the
    // template.
    f.sBookmarkName = std::string("cComment") + (n < 10 ? "0" : "") + std::to_string(n);
  }
  if (std::optional<std::string> side =
          platform::readWholeFile(context_->sSideFilePath, kMaxSheetSideFileBytes)) {
    // Gives the positions of the fields to write. The names must be set before this loop, which
    // finds each bookmark through its field. A side file that cannot be read leaves the comments
    // out without failing the sheet.
    for (int p : readSheetSideFile(*side, sheet)) {
      const SheetLayoutRecord& f = sheet.gtSheetFields[static_cast<std::size_t>(p)];
      WriteDataToBookmark(f.sBookmarkName, f.sText);
    }
  }
  if (context_->trace != nullptr) context_->trace->push_back("Read Comments");
}

}  // namespace keld::app
