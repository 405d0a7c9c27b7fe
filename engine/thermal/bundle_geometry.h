#pragma once
// Bundle, tube and fin geometry of the initial calculations: the bundle-level
// set-up (tube inclination, tubes per row and per fin type, bundle size and
// header depths), the tube layout and pitches, and for one fin type (or one
// fouled row) the fin height, pitch and spacing, the minimum X-side free-flow
// area per tube and tube step, the ratio of total outside to bare-tube surface,
// the fin share of that surface and the X-side hydraulic diameter.
//
// Lengths in m, areas in m2, angles in degrees, fin frequencies in fins (or
// stud crowns) per m. The geometry constants are the engine's own: pi is
// 3.14159, pi/2 1.570795, pi/4 0.7853975. Every routine ends with the status
// word: 1 fatal, 2 carry on; a routine that raises a fatal message finishes
// its own work and leaves the decision to its caller.

namespace keld::engine {

// Perimeter of an oval or flat outline of major axis a and minor axis b (full
// axes, m). shape 1 is an ellipse, by Ramanujan's first approximation
// pi (a/2 + b/2) (3 - sqrt(4 - h)), h = ((a - b) / (a + b))^2; any other shape
// is flat, a rectangle with semicircular ends: 2 (a - b) + pi b. An outline
// with an axis of 1E-20 or less has perimeter 0.
float outlinePerimeter(float a, float b, int shape);
// Cross-section of the same outline, m2: ellipse pi/4 a b; flat
// pi/4 b^2 + (a - b) b.
float outlineSection(float a, float b, int shape);

// Arguments of IBNDLE, under the names that its monitor block prints. The
// family routines and IBNGPP take the same record and use the members that
// their formulas need. The loaders below fill it from the common blocks for
// the three kinds of call of the initial calculations; the storers put its
// results back.
struct IBNDLEArgs {
  // Inputs.
  float ARHTM = 1.0f;  // enhancement factor of the fin surface
  float DDFNR = 0.0f;  // fin root thickness (oval and flat tubes)
  float DDFNW = 0.0f;  // stud width
  float DIFNR = 0.0f;  // fin root diameter
  float DITUE = 0.0f;  // tube outside diameter
  float DMFND = 0.0f;  // major axis of the fin outline
  float DMTUE = 0.0f;  // major axis of the tube outside
  float DMTUI = 0.0f;  // major axis of the tube inside
  float DNFND = 0.0f;  // minor axis of the fin outline
  float DNTUE = 0.0f;  // minor axis of the tube outside
  float DNTUI = 0.0f;  // minor axis of the tube inside
  int NFNCR = 0;       // studs per crown
  int NFNLP = 0;       // last row of the previous fin type
  int NFNLR = 0;       // last row of this fin type
  int NTUBN = 0;       // tubes of the bundle
  int NTUFN = 0;       // tubes of this fin type
  int NTURW = 0;       // rows of the bundle
  float XDFNL = 0.0f;  // plate length (depth of a plate fin in X); may be replaced
  float YDTUP = 0.0f;  // transverse tube pitch
  float ZDFNF = 0.0f;  // fin or crown frequency, 1/m
  float ZDFNT = 0.0f;  // mean fin or stud thickness
  float ZDTUS = 0.0f;  // tube step length
  // Inputs that the routines may complete.
  float ANLYT = 0.0f;  // layout angle (1E-5 or less: not given)
  float DIFNT = 0.0f;  // fin tip diameter (plate fins: their equivalent diameter)
  float DITUH = 0.0f;  // equivalent inside diameter of an oval or flat tube
  float XDTUP = 0.0f;  // longitudinal tube pitch (1E-5 or less: not given)
  // Outputs. A routine that does not compute one leaves the value it was given.
  float ACBNS = 0.0f;  // minimum X-side free-flow area per tube and tube step
  float ACFNS = 0.0f;  // stud cross-section
  float ACTUS = 0.0f;  // tube-side flow area of one tube
  float ARRTB = 1.0f;  // total outside surface over bare-tube outside surface
  float ARRTF = 0.0f;  // fin surface over total outside surface
  float DDFNP = 0.0f;  // stud perimeter
  float DDTUP = 0.0f;  // diagonal tube pitch (the transverse pitch in line)
  float DIBNH = 0.0f;  // X-side hydraulic diameter of the rows of the fin type
  int JLYTU = 0;       // layout code: 1 square in line, 5 in line, 2/3/4 45/30/60 deg, 6 other
  float RDFNH = 0.0f;  // fin or stud height
  float XDBNL = 0.0f;  // depth in X of the rows of the fin type
  float ZDFNP = 0.0f;  // fin pitch
  float ZDFNS = 0.0f;  // fin spacing
  int NTURM = 0;       // tubes in a full row (passed through)
  // Control data.
  int KFNTP = 1;  // fin type index, quoted by the messages
  int JMNT7 = 2;  // monitor level JMNTRQ(7): 1 writes the monitor blocks
  int JMNT6 = 2;  // monitor level JMNTRQ(6): 1 adds the inputs to them
  int JSHTU = 0;  // tube shape: 0 circular, 1 oval, other values flat
  int JTPBN = 0;  // bundle type: 1 in line, 2-5 staggered
  int JTPFN = 0;  // fin type code 1-15 (7 plate fins, 8 plain tube, 11-15 studs)
  int MONTR = 0;  // monitor unit
};

// Bundle-level set-up on the geometry blocks. Mode 1: tube step length
// ZDTUSQ, tube inclination ANTUIQ and flow-direction class JFDTSQ (with the
// checks 3063, 3050, 3055, 3059), face area per tube ACBNFQ, tubes in a full
// row NTURMQ and per fin type NTUFNQ. Mode 3: bundle height, width and length
// DDBNHQ, DDBNWQ, DDBNLQ and the header depths DDHDIQ, DDHDOQ that were not
// given. Any other mode does nothing. Finishes its work after a fatal message;
// no steps per tube or no rows raise 3075 and leave what divides by them.
// A warning never clears a fatal status (here and in every routine below).
void IBNDIM(int mode, int& status);

// Geometry of one fin type: IBNGPP, the plate depth check of plate fins
// (3029, the plate length then replaced by the rows' depth), then the routine
// of the fin family by fin type and tube shape (3054 for plain tubes and studs
// on oval or flat tubes). ARRTB and ARRTF start at 1 and 0, the values of a
// plain tube. The family is skipped when IBNGPP returns fatal, and when a
// value it divides by is not above zero (3075 naming the deck item: rows or
// tubes of the fin type, longitudinal pitch, fin frequency, fin thickness not
// below the fin pitch, stud thickness or width, tube diameter, tube axes, or
// no outside surface left). Real inputs of 1E-20 or less (not given) become 0.
// The family routines rely on these checks and are called through IBNDLE.
void IBNDLE(IBNDLEArgs& a, int& status);

// Tube layout: completes the layout angle ANLYT or the longitudinal pitch
// XDTUP from the other, sets the layout code JLYTU and the diagonal pitch
// DDTUP; 3052 (in line, angle not 90: set to 90), 3053 (staggered at 90 deg),
// 3001 (circular tubes whose diagonal pitch does not exceed the fin root or
// tube diameter), 3074 when neither the angle nor the longitudinal pitch is
// given (DDTUP then unchanged), 3075 for a transverse pitch not above 0.
// Completes its outputs after a fatal message.
void IBNGPP(IBNDLEArgs& a, int& status);

// Fin families, per unit tube length (see IBNDLE for the dispatch).
void IBNGFN(IBNDLEArgs& a, int& status);  // circular fins on circular tubes
void IBNGNC(IBNDLEArgs& a, int& status);  // fins on oval or flat tubes
void IBNGTP(IBNDLEArgs& a, int& status);  // plate fins on circular tubes
void IBNGTA(IBNDLEArgs& a, int& status);  // plate fins on oval or flat tubes
void IBNGPT(IBNDLEArgs& a, int& status);  // plain circular tubes
void IBNGST(IBNDLEArgs& a, int& status);  // studded circular tubes (fin types 11-15)

// Monitor blocks of the routines of the same stem, written to unit a.MONTR:
// the heading with both levels, the inputs and control data when a.JMNT6 is 1,
// then the completed inputs and the outputs. IBNGTA's block is WBNGTP's.
// The routines above call them when a.JMNT7 is 1.
void WBNDLE(const IBNDLEArgs& a, int status);
void WBNGPP(const IBNDLEArgs& a, int status);
void WBNGFN(const IBNDLEArgs& a, int status);
void WBNGNC(const IBNDLEArgs& a, int status);
void WBNGTP(const IBNDLEArgs& a, int status);
void WBNGPT(const IBNDLEArgs& a, int status);
void WBNGST(const IBNDLEArgs& a, int status);

// Fin type of tube row r: 4, 3 or 2 when r lies in that type's band of rows
// (NFNLRQ(k-1) < r <= NFNLRQ(k)), tested in that order, else 1.
int finTypeOfRow(int r);

// The three kinds of IBNDLE call of the initial calculations.
//
// Fin type k (1..NFNTPQ): the k-th elements of /QGTUBE/ and /QGBUND/, its
// rows NFNLRQ(k-1)+1..NFNLRQ(k), the shared scalars (pitches, layout angle,
// step length, tube and row counts) and the monitor control of /QMONTR/ and
// /QDVICE/. storeFinType puts every output back into the k-th elements
// (and the plate length XDFNLQ(k), tip diameter DIFNTQ(k), tube-side flow area
// ACTUIQ(k) and equivalent inside diameter DITUHQ(k)) and the shared scalars
// ANLYTQ, XDTUPQ, DDTUPQ, JLYTUQ, XDBNLQ.
IBNDLEArgs loadFinType(int k);
void storeFinType(const IBNDLEArgs& a, int k);

// The reference configuration of fin type 1: one row (rows 0..1), NTURMQ/2
// tubes per row, NTUFNQ(1)/(2 NFNLRQ(1)) tubes (integer divisions) and twice
// the transverse pitch. The caller refuses NTURMQ < 2 and NFNLRQ(1) < 1
// before. storeReference keeps only ACBNSQ(0), ARRTBQ(0), ARRTFQ(0) and
// DIBNHQ(0); every other output is dropped, the blocks are not touched.
IBNDLEArgs loadReference();
void storeReference(const IBNDLEArgs& a);

// Tube row r (1..NTURWQ) on its fouled dimensions: the clean data of the
// row's fin type (as loadFinType) with the row's fouled tube outside
// diameter or axes, fin root and tip diameters or fin outline axes, fin root
// thickness and fin thickness of /QXFOUL/, where the fouling set-up writes
// them for the row's tube shape and fin type. storeRow writes row r of
// /QXFOUL/: ACAFSQ = ACBNS, DIAFHQ = DIBNH, AFRTBQ = ARRTB, AFRTFQ = ARRTF,
// RDAFHQ = RDFNH, ZDAFSQ = ZDFNS; nothing else.
IBNDLEArgs loadRow(int r);
void storeRow(const IBNDLEArgs& a, int r);

}  // namespace keld::engine
