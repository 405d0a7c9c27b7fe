/*
 * Defines the property package's shared blocks and gives them their start values. Each block
 * resets itself, resetPropcalcBlocks runs all the resets, and a constant at the end of the file
 * calls it during static initialisation. That call matters because the member initialisers alone
 * give a different state: TBUBL, for example, is constructed as 0 but starts as kUnset. The
 * constant must stay below the block definitions, since objects in one file are initialised in
 * order.
 */
#include "engine/common/propcalc_blocks.h"

#include "engine/common/value_helpers.h"

namespace keld::engine {

PPCNTL ppcntl;
PPCMPD ppcmpd;
PPBUDW ppbudw;
PPGRID ppgrid;
PPUTHX pputhx;
PPSTRD ppstrd;
PPLEVD pplevd;
PPTABS pptabs;
PPEQTB ppeqtb;
PPDIFF ppdiff;
PPTERR ppterr;
PPINDT ppindt;
Line305Data line305;
PropertySetData propertySetData;
PackageFiles packageFiles;

void PPCNTL::reset() { ICTLC.fill(0); }

// The source codes start at vapour pressure by correlation (2) and component data from input (1).
// VPCOFD starts far below 1E15, so the coefficients count as the Wagner form until an Antoine set
// is stored.
void PPCMPD::reset() {
  KIJ.fill(0.0f);
  CMPTAB.fill(kUnset);
  CIGTAB.fill(kUnset);
  NCTPTS.fill(0);
  NCIPTS.fill(0);
  KSIGCM.fill(0);
  TCRIT.fill(kUnset);
  PCRIT.fill(kUnset);
  VCRIT.fill(kUnset);
  TVPLOW.fill(0.0f);
  VPLNLO.fill(0.0f);
  OMEGA.fill(kUnset);
  VPCOFA.fill(kUnset);
  VPCOFB.fill(kUnset);
  VPCOFC.fill(kUnset);
  VPCOFD.fill(kUnset);
  MOLWT.fill(kUnset);
  KVPSRC.fill(2);
  KCMSRC.fill(1);
  KCCODE.fill(0);
  KCBOUT.fill(0);
}

void PPBUDW::reset() {
  PBDLST = 0.0f;
  TBUBL = kUnset;
  TBUBL2 = kUnset;
  TDEWP = kUnset;
  VFFIX = kUnset;
  YBUBL.fill(kUnset);
  XDEWP.fill(kUnset);
  DTBDLP = kUnset;
  DTDDLP = kUnset;
  KBDSTA = 0;
}

void PPGRID::reset() {
  PGRID = kUnset;
  TGRID.fill(kUnset);
  VFGRID.fill(kUnset);
  XGRID.fill(kUnset);
  YGRID.fill(kUnset);
  IBUBG = 0;
  IDEWG = 0;
  NGRID = 0;
}

void PPUTHX::reset() {
  THXUT.fill(kUnset);
  THXUH.fill(kUnset);
  THXUX.fill(kUnset);
  IBUBU = 0;
  IDEWU = 0;
  NTHXU = 0;
}

void PPSTRD::reset() {
  WFEED.fill(0.0f);
  ZFEED.fill(0.0f);
  KCSLOT.fill(0);
  KCMPOS.fill(0);
  ICOMP1.fill(0);
  ICOMPN.fill(0);
  // These two permissions start granted, while KSIGOK below starts at 0.
  KNELOK.fill(1);
  KPPDOK.fill(1);
  WMSTRM.fill(kUnset);
  LEVRNG.fill(0);
  KSIGOK.fill(0);
  ISUBFL.fill(0);
  ISUBST.fill(0);
  ISORIG.fill(0);
  MIXPAR.fill(kUnset);
  MIXREF.fill(kUnset);
  PCSTRM.fill(kUnset);
  TCSTRM.fill(kUnset);
  MIXCUR = 0;
  MIXPRT.fill(0);
  MIXPHS.fill(0);
  MIXFRC.fill(kUnset);
}

void PPLEVD::reset() {
  PLEVEL.fill(1.0e5f);
  LEVSTR.fill(0);
  KDSRC.fill(3);
  KPHASE.fill(2);
  KTHXCD.fill(1);
  KVLEMT.fill(0);
  KMIXRL.fill(0);
  // The four codes differ within a level, so one fill cannot set them: only the tables code starts
  // at 1.
  for (int l = 1; l <= kPpLevels; ++l) {
    KOUTCD(1, l) = 0;
    KOUTCD(2, l) = 1;
    KOUTCD(3, l) = 0;
    KOUTCD(4, l) = 0;
  }
  // A flowrate of 1 makes isHeatLoadFlowrate false, so enthalpies count as specific. A start value
  // of 0 would give off = -1 and turn them into a heat load.
  FLWHL.fill(1.0f);
  // The driver sets the temperature limits from its arguments.
  TRANGE.fill(kUnset);
  NCMPLV.fill(0);
  KSVLEV.fill(0);
  NLQPTS.fill(0);
  NVPPTS.fill(0);
  IBUBDW.fill(0);
  KTABST.fill(0);
  IPMODE.fill(0);
}

void PPTABS::reset() {
  THXTAB.fill(kUnset);
  HLATPT.fill(kUnset);
  THXSLP.fill(kUnset);
  DTDLNP.fill(kUnset);
  DHDLNP.fill(kUnset);
  LIQTAB.fill(kUnset);
  VAPTAB.fill(kUnset);
  WMTAB.fill(kUnset);
}

void PPEQTB::reset() {
  PPHPT.fill(kUnset);
  TPHPT.fill(kUnset);
  HLIQPT.fill(kUnset);
  HVAPPT.fill(kUnset);
  VFPT.fill(kUnset);
  WMLPT.fill(kUnset);
  WMVPT.fill(kUnset);
  XLIQPT.fill(kUnset);
  YVAPPT.fill(kUnset);
  CMPLEV.fill(kUnset);
  IBUBPT.fill(0);
  IDEWPT.fill(0);
  NPHPT.fill(0);
  KBUBX.fill(0);
  KDEWX.fill(0);
  KXYBAS.fill(0);
  KLSRC1.fill(0);
  KLSRC2.fill(0);
  KLSRC3.fill(0);
  KLSRC4.fill(0);
  NCMPPT.fill(0);
}

void PPDIFF::reset() {
  DIFREF.fill(kUnset);
  TDFREF.fill(kUnset);
  DIFEQ.fill(kUnset);
  XINC.fill(kUnset);
  DIFVOL.fill(kUnset);
  WMPSC.fill(kUnset);
  KMWEST.fill(0);
  KSTRTY.fill(0);
}

void PPTERR::reset() {
  ERRT.fill(kUnset);
  ERRX.fill(kUnset);
  // Starts unset, which is distinct from the 10000 that stands for no pseudo-critical temperature.
  PCTEMP.fill(kUnset);
}

void PPINDT::reset() {
  SNAMEL.fill(blankText(40));
  CNAMEA.fill(blankText(20));
  CNAMEB.fill(blankText(20));
  SNAMES.fill(blankText(20));
  SNAMEB.fill(blankText(20));
  CINDAT.fill(kUnset);
  SINDAT.fill(kUnset);
  CMIXDT.fill(kUnset);
  NCMPIN = 0;
  NSTRIN = 0;
  NMIXIN = 0;
  MIXCMP.fill(0);
  CUNSYS.fill(1);
  SUNSYS.fill(1);
  CNUMFM.fill(1);
  SNUMFM.fill(1);
  KINBLK = 0;
  NGRPLN.fill(0);
  SPHTAB.fill(kUnset);
  SXTDAT.fill(kUnset);
  SPHCID.fill(kUnset);
  SPHFRC.fill(kUnset);
  NPHCIN.fill(0);
  // Zero holds here because the fills above clear every set and component, not just the counted
  // ones.
  filledStreamSets = 0;
  filledComponents = 0;
}

void Line305Data::reset() {
  S305DT.fill(kUnset);
  S305FL.fill(0);
  PLXREF.fill(kUnset);
  PLXEXP.fill(kUnset);
}

void PackageFiles::reset() {
  bankUnits(1) = kUnitSBANKI;
  bankUnits(2) = kUnitCBANKI;
  bankUnits(3) = kUnitSBANKO;
  bankUnits(4) = kUnitCBANKO;
  lineFormat = kFreeLineFormat;
  nel40Linked = 1;
  ppdsOption = 0;
  ppdsCodeLimit = 911;
  extBankOpen = 0;
  extBankCode = 0;
}

void PropertySetData::reset() {
  // Below the 0.1 threshold, so VCRIT counts as a critical density until the switch is raised.
  VCSWCH.fill(0.0f);
  KMWSTS.fill(0);
}

// Each reset writes only its own block, so the order is free, but a new block must be added here
// to get its start values.
void resetPropcalcBlocks() {
  ppcntl.reset();
  ppcmpd.reset();
  ppbudw.reset();
  ppgrid.reset();
  pputhx.reset();
  ppstrd.reset();
  pplevd.reset();
  pptabs.reset();
  ppeqtb.reset();
  ppdiff.reset();
  ppterr.reset();
  ppindt.reset();
  line305.reset();
  propertySetData.reset();
  packageFiles.reset();
}

namespace {
// The blocks hold their start values from the start of the process.
[[maybe_unused]] const bool kBlocksAtStart = (resetPropcalcBlocks(), true);
}  // namespace

}  // namespace keld::engine
