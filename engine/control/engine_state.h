#pragma once
// The engine's whole state: every table and shared variable of the simulation, in one object
// created once on the heap. Its tables (about 100 MB, mostly the lane vehicle lists) are
// allocated when it is made and never again. Routines are free functions taking the state; the
// current link and vehicle are members, shared by all.
//
// Tables use the short upper-case names the routines know them by. Packed words are read with
// the helpers of packing.h. See tables.h for how to add a table.

#include "control/lane_slot_table.h"
#include "control/pure_memo.h"
#include "control/tables.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace drovik {

class RunExchange;

// Run-level scalars: put back to these values by INITRN at the start of every run.
struct RunScalars {
  // Clock and run control.
  int ISIM = -1;    // simulation clock, s
  int IPER = 0;     // current period
  int NPER = 0;     // input periods (type 3)
  int ITEND = 0;    // end of the input periods, s
  int IRPT = 0;     // report time, s
  int NXTPRT = 100; // next progress line, s
  int NSERL = 0;    // serial of the last vehicle created
  int IDUR1 = 0;    // first period's duration
  int ITSUM = 0;    // sum of the durations read
  int IUNIT = 0;    // unit code (2 = metric)
  int MODEL = 0;    // model flag of the type-1 card
  int MRPT = 0;     // report mode
  int NINT = 49;    // last internal node
  int NMAXN = 100;  // last source node
  int MAXLNK = 110; // link-ID bound; 200 once the card reader has started
  float URAND = 0.0f;

  // Network counts.
  int NLINK = 0;
  int NNODE = 0;
  int NSRC = 0;
  int NORDER = 0;
  int NBUSL = 0;
  int NPLAN = 0;

  // Random streams of the run.
  int ISEED1 = 0;
  int ISEED2 = 0;
  int IANTI = 0;
  int SDBYP = 0;
  int SDBUS = 0;
  int SDBOX = 0;
  int SDMOV = 0;
  int SDSTRT = 76549;

  // Vehicle and acceleration-model constants (type 1 MODEL, type 23).
  float TRKWGT = 0.0f;
  float TRKPOW = 0.0f;
  float TRKFMX = 0.0f;
  float PCEMC = 0.0f;
  float PCECAR = 0.0f;
  float PCETRK = 0.0f;
  float PCEBUS = 0.0f;

  // Reading state of the card reader (one call per run).
  int IPRINT = 0;      // 1 = echo the cards of run 1
  int cardBudget = 0;  // cards left before the reader gives up
  int type2Count = 0;  // type-2 cards read
  int type15Count = 0; // type-15 cards read (the first builds the network)
  int periodCount = 0; // periods found on the type-2 cards
  int cardLine = 0;    // line of komb.txt holding the card in IDATA
  int seedCards = 0;   // type-3 cards read
  int seedCard1 = 0;   // the seeds on the last of them
  int seedCard2 = 0;

  int vehiclesLeft = 0; // vehicles that left the network in the run

  // Signal cards: the type-50 durations so far (s) and the fixed phase of the last type 51.
  float planSum = 0.0f;
  int lastFixedPhase = 0;
};

// Current node, link and vehicle, and the scratch words the routines of one step share. Their
// values do not outlive a step; they are cleared with the run state.
struct StepScalars {
  int NODE = 0;
  int KLINK = 0;
  int LANE = 0;
  int I = 0;
  int NN = 0;

  // Link context of the current link.
  int KNODE = 0, KLEG = 0, KIN1 = 0, KIN2 = 0, D7PH = 0;
  int NLBAY = 0, LBAYLEN = 0, RBAYLEN = 0, PKTLEN = 0, NBAYS = 0, NFULL = 0, MVPKT = 0;
  int NLANES = 0, KJDA1 = 0, KJDA2 = 0, KJDB1 = 0, KJDB2 = 0, XSTOP = 0, KCTRL = 0;
  int MCLFLK = 0, BUSLNK = 0, NSTOPK = 0, LEGLOK = 0, LEGLO1 = 0;
  float WID7K = 0.0f;

  // Unpacked record of VEHGET.
  int KINDG = 0, MOVEG = 0, IRG = 0, IPOSG = 0, ISENG = 0, ISENL = 0, ILENG = 0, ILENS = 0;
  int ISPDG = 0, LINEG = 0, IDWLG = 0, ITIMG = 0;
  float XRG = 0.0f, XPOSG = 0.0f, SENSG = 0.0f, XLENG = 0.0f, XLENS = 0.0f, VSPDG = 0.0f;

  // Current vehicle of the lane walk.
  float X = 0.0f, X0 = 0.0f, V = 0.0f, XLENC = 0.0f, XLENSC = 0.0f, XRC = 0.0f, VDESC = 0.0f;
  float SEN2 = 0.0f, RANYY = 0.0f, ACC = 0.0f, ACC2 = 0.0f, DTF = 0.0f, DTF2 = 0.0f;
  float GRDV = 0.0f, ACCMAX = 0.0f;
  int IXC = 0, IR2 = 0, IVDES2 = 0, ISEN2 = 0, ISENL2 = 0, ILEN2 = 0, LINE2 = 0, IDWL2 = 0;
  int ITIM2 = 0, KIND2 = 0, MOVE2 = 0, MOVE8 = 0, LCKIND = 0, LCDONE = 0, GONE = 0;
  int BUSGONE = 0, LSIG = 0, MCTAIL = 0, KTIME = 0, BUSLC = 0, LCASE = 0;

  // New state of the vehicle after its move, and the list it goes into.
  int IXNEW = 0, ISPNEW = 0, ILENS2 = 0, JSLOT = 0, NEWLNK = 0, NEWLAN = 0;
  float XADV = 0.0f, VADV = 0.0f, TCROSS = 0.0f;

  // Motorcycle rows.
  float WIDD = 0.0f, XABR = 0.0f;
  int NABR = 0, NFRONT = 0;

  // Leader of the car following.
  float CFPOS = 0.0f, CFSPD = 0.0f, LDRLEN = 0.0f, CFACC = 0.0f, CFSPD0 = 0.0f;

  // Link-end, stop-line, box and conflict words.
  float XTGT = 0.0f;
  int STPFLG = 0, RLEG = 0, LIMPOS = 0, NGET = 0, LGET = 0, IXREC = 0, ACALL = 0;
  int RTBLK = 0;  // 1 = the right turn on red is not allowed now
  int TSNEXT = 0; // movement of a two-stage left turn after its first stage
  int XST = 0;    // position of the current bus's stop, ft

  // Lane changing: target lanes and neighbour search.
  int LCLO = 0, LCHI = 0, NEBOR = 0, LDIDX = 0, FLIDX = 0, LDROW = 0, FLROW = 0, LDX = 0;
  float LCXPOS = 0.0f, XPRJ = 0.0f, VPRJ = 0.0f;
  float LDPOS = 0.0f, LDSPD = 0.0f, LDLEN = 0.0f, FLPOS = 0.0f, FLSPD = 0.0f, FLLEN = 0.0f;
  float LDPOSR = 0.0f, LDSPDR = 0.0f, FLPOSR = 0.0f, FLSPDR = 0.0f;
  float LLPOS = 0.0f, LLSPD = 0.0f, LLLEN = 0.0f, LLPOSR = 0.0f, LLSPDR = 0.0f;
  float YLEAD = 0.0f, VLEAD = 0.0f;

  // Vehicle being created at a source node.
  int LLINK = 0, IBUSGN = 0, LINEC = 0, KINDN = 0, ISPDIN = 0, MOVEN = 0, LANEN = 0;
  int IXENT = 0, ISPENT = 0, NMCENT = 0;
  float XLENN = 0.0f, GAPENT = 0.0f, SENSN = 0.0f, VDESF = 0.0f;
};

struct EngineState : TableRegistry, RunScalars, StepScalars {
  EngineState(std::ostream &console, std::ostream &report);
  EngineState(const EngineState &) = delete;
  EngineState &operator=(const EngineState &) = delete;

  // --- Files -------------------------------------------------------------------------------
  std::ostream &console;         // the console (progress lines, most messages)
  std::ostream &report;          // kombout.txt
  std::vector<std::string> deck; // the lines of komb.txt, read once per execution

  // Test hooks. afterStep, when set, is called after every step (tests watch the tables over a
  // whole run with it); movementDecision, when set, stands in for the movement decision at the
  // link end (MOVDEC), so that a test can drive the lane walk and the advance on its own.
  std::function<void(const EngineState &)> afterStep;
  std::function<void(EngineState &, int &)> movementDecision;

  // The link to the other runs of the execution when each run has a state of its own (runs at
  // once, run_pool.h); null when the runs go one after another on this state.
  RunExchange *exchange = nullptr;

  // Remembered results of pure functions the lane walk calls for every vehicle: the row
  // capacity of a lane width, a driver's rank, capability percentile and its kind's factor.
  PureMemo<double, float> rowCapacities;
  PureMemo<float, float> driverRanks;
  PureMemo<float, float> capabilityPercentiles;
  PureMemo<float, float> motorcycleFactors, carFactors;

  // --- Execution state: kept across runs ----------------------------------------------------
  int ICASE = 0;  // current run
  int NCASEX = 0; // number of runs
  // The first card, parsed once by the main program; the type-1 handler takes its values.
  int ITYPE1 = 0; // data type, unit code, echo flag and model flag of the first card
  int IUNIT1 = 0;
  int IECHO1 = 0;
  int MODEL1 = 0;
  int ISDSV1 = 0; // seeds of the last odd run
  int ISDSV2 = 0;
  int LEGFLG = 0;    // 1 once the report legend has been written
  float HDWY = 0.0f; // headway factor of the last car-following evaluation

  Table<float, Dim{1, 21}> FACT21{this, "FACT21", 0.0f, Lifetime::exec};

  // --- Clock, periods and the card being read -----------------------------------------------
  Table<int, kPeriodAll> IDUR{this, "IDUR"};
  Table<float, kPeriodAll> TPSTRT{this, "TPSTRT"};
  Table<int, Dim{1, 10}> IDATA{this, "IDATA"};
  Table<int, Dim{1, 8}> MVORD{this, "MVORD"};
  // Once-only cards already read, per data type and ID (types 4, 5, 6, 17).
  Table<int, kDataType, kCardId> cardSeen{this, "cardSeen"};

  // --- Network: links, nodes, legs ----------------------------------------------------------
  Table<int, kCardOrder> LNKLST{this, "LNKLST"};
  Table<int, kLink> IUPN{this, "IUPN"};
  Table<int, kLink> IDNN{this, "IDNN"};
  Table<int, kLink> IEXPR{this, "IEXPR"};
  Table<int, kLink, kBaseMove> RCVNOD{this, "RCVNOD"};
  Table<int, kNode> BASELK{this, "BASELK"};
  Table<int, kNode> NODUSE{this, "NODUSE"};
  Table<int, kNode, Dim{0, 9}> NODLNK{this, "NODLNK"};
  Table<int, kNode> NLEG{this, "NLEG"};
  Table<int, kNode, kLeg> LEGNOD{this, "LEGNOD"};
  Table<int, kLink, Dim{0, 7}> NODLEG{this, "NODLEG"};
  Table<int, kNode, kLeg, kLegLink> IGOIN{this, "IGOIN"};
  Table<int, kNode, kLeg, kLegLink> IGOOUT{this, "IGOOUT"};
  Table<int, kNode, kLeg, kBaseMove> LEGRCV{this, "LEGRCV"};
  Table<int, kLink> LCODE{this, "LCODE"};
  Table<int, Dim{1, 8}> LEGWD{this, "LEGWD"};
  Table<int, kLink> IXWIN{this, "IXWIN"};
  Table<int, kLink> IXWOUT{this, "IXWOUT"};
  Table<int, kLink, kMove> MOVGEO{this, "MOVGEO"};
  Table<int, kLink> IFFS{this, "IFFS"};
  Table<float, kLink> FTSPD{this, "FTSPD"};
  Table<int, kCardOrder> LORDER{this, "LORDER"};
  Table<int, kLink, kMove> MOVTBL{this, "MOVTBL"};
  // Working tables of LNKORD.
  Table<int, kLink> PLACED{this, "PLACED"};
  Table<int, kLink, kBaseMove> DNLINK{this, "DNLINK"};
  Table<int, kLink> NDOWN{this, "NDOWN"};

  // --- Link cards: geometry, options, lanes -------------------------------------------------
  Table<int, kLink> LGEO1{this, "LGEO1"};
  Table<int, kLink> LGEO2{this, "LGEO2"};
  Table<int, kLink> LGEO3{this, "LGEO3"};
  Table<int, kLink> LGEO4{this, "LGEO4"};
  Table<int, kLink> LANWID{this, "LANWID"};
  Table<int, kLink> LNKOP1{this, "LNKOP1"};
  Table<int, kLink> LNKOP2{this, "LNKOP2"};
  Table<float, kLink> PKACT{this, "PKACT"};
  Table<int, kLink> NLTLN{this, "NLTLN"};
  Table<int, kLink> BUSLOP{this, "BUSLOP"};

  // --- Lane geometry (set-up) and per-step lane widths --------------------------------------
  Table<int, kLink> LANCOD{this, "LANCOD"};
  Table<int, kLink, kLane> LANMOV{this, "LANMOV"};
  Table<int, kLink> MCLFLG{this, "MCLFLG"};
  Table<int, kLink> BUSLN{this, "BUSLN"};
  Table<float, kLink> WID7{this, "WID7"};
  Table<int, kLink> NTOTL{this, "NTOTL"};
  Table<int, kLink> JDA1{this, "JDA1"};
  Table<int, kLink> JDA2{this, "JDA2"};
  Table<int, kLink> JDB1{this, "JDB1"};
  Table<int, kLink> JDB2{this, "JDB2"};
  Table<float, kLink, kLane> WIDL{this, "WIDL"};
  Table<int, kLink, kLane> LDONE{this, "LDONE"};

  // --- Lane and movement ranges of the link driver -------------------------------------------
  Table<int, kInputLane, kLaneMove> LMOV{this, "LMOV"};
  Table<int, kLink, kMove> MVLOB{this, "MVLOB"};
  Table<int, kLink, kMove> MVHIB{this, "MVHIB"};
  Table<int, kLink, kMove> MVLO{this, "MVLO"};
  Table<int, kLink, kMove> MVHI{this, "MVHI"};
  Table<int, kMove> MVDST1{this, "MVDST1"};
  Table<int, kMove> MVLAN1{this, "MVLAN1"};
  Table<int, kMove> MVLAN2{this, "MVLAN2"};
  // 1 when the outermost lane of the link alone serves movement 8.
  Table<int, kLink> XLANE8{this, "XLANE8"};
  Table<int, kLink, kMove, kLane, kKind4> RCVLAN{this, "RCVLAN"};

  // --- Discharge, turning, start-up, detectors, grades, waiting areas ----------------------
  Table<float, kLink, kKind3> DRATE{this, "DRATE"};
  Table<float, kLink> CFTHR{this, "CFTHR"};
  Table<float, kLink> CFLFT{this, "CFLFT"};
  Table<float, kLink> CFRGT{this, "CFRGT"};
  Table<float, kLink> TLEFT{this, "TLEFT"};
  Table<float, kLink> TRIGHT{this, "TRIGHT"};
  Table<int, kLink, Dim{1, 6}> TRNPCT{this, "TRNPCT"};
  Table<int, kLink> T27FLG{this, "T27FLG"};
  Table<float, kLink> T27VAL{this, "T27VAL"};
  Table<float, kLink> T27DST{this, "T27DST"};
  Table<float, kLink, Dim{1, 8}> LVAL28{this, "LVAL28"};
  Table<int, kLink> DETCNT{this, "DETCNT"};
  Table<int, kLink, kDetector> DETWRD{this, "DETWRD"};
  Table<int, kLink> NGRAD{this, "NGRAD"};
  Table<float, kLink, kGrade> GRADE{this, "GRADE"};
  Table<float, kLink, kGrade> GRDBEG{this, "GRDBEG"};
  Table<float, kLink, kGrade> GRDEND{this, "GRDEND"};
  // Slot 0 of MVLEN1 holds the box-capacity limit 100 (a count, set by type 23).
  Table<float, kLink, Dim{0, 6}> MVLEN1{this, "MVLEN1"};
  Table<float, kLink, Dim{1, 5}> MVLEN2{this, "MVLEN2"};
  // Critical gap of an approach link, s: the first of its type-28 values.
  float CRTGAP(int link) const { return LVAL28(link, 1); }

  // --- Signals ------------------------------------------------------------------------------
  Table<int, kNode, kPlan> SIGPLN{this, "SIGPLN"};
  Table<float, kNode, kPhase, kPlan> TGRN{this, "TGRN"};
  Table<float, kNode, kPhase, kPlan> TYEL{this, "TYEL"};
  Table<float, kNode, kPhase, kPlan> TRED{this, "TRED"};
  Table<int, kNode, kPhase, kPlan> IPHFLG{this, "IPHFLG"};
  Table<int, kPlan, kNode> CYCSUM{this, "CYCSUM"};
  Table<float, kPlan> PLNGMN{this, "PLNGMN"};
  Table<int, kPlan> PLNDUR{this, "PLNDUR"};
  Table<int, kPlan> PLNTND{this, "PLNTND"};
  Table<int, kPlan, kNode, kPhase, kLeg, kLegLink> PHMOV{this, "PHMOV"};
  Table<int, kNode> SIGNOD{this, "SIGNOD"};
  Table<int, kNode> IPLAN{this, "IPLAN", 1}; // timing plan in force at the node
  Table<int, kNode> IPHCUR{this, "IPHCUR"};
  Table<int, kNode> ISTATE{this, "ISTATE"};
  Table<float, kNode> TREM{this, "TREM"};
  Table<float, kNode> TGSTRT{this, "TGSTRT"};
  Table<float, kNode> TYSTRT{this, "TYSTRT"};
  Table<int, kNode> PLNSWF{this, "PLNSWF"};
  Table<float, kNode> PLNSWT{this, "PLNSWT"};
  Table<int, kNode, kLeg, kLegLink, kBaseMove> GRNFLG{this, "GRNFLG"};
  // Phases (bit k for phase k) that type-52 cards gave times for, per plan and node.
  Table<int, kPlan, kNode> phasesNamed{this, "phasesNamed"};

  // --- Demand and generation ----------------------------------------------------------------
  Table<float, kNode, kPeriod> DMFLOW{this, "DMFLOW"};
  Table<float, kNode, kPeriod> DMMC{this, "DMMC"};
  Table<float, kNode, kPeriod> DMCAR{this, "DMCAR"};
  Table<float, kNode, kPeriod> DMEXP{this, "DMEXP"};
  Table<int, kPeriod> HAS60{this, "HAS60"};
  Table<float, kNode, kPeriodAll> QPER{this, "QPER"};
  Table<float, kNode, kKind3> SHRKND{this, "SHRKND"};
  Table<float, kNode> SHREXP{this, "SHREXP"};
  Table<int, kNode> NEWPER{this, "NEWPER"};
  Table<int, kNode, kPeriodAll> PERSET{this, "PERSET"};
  Table<int, kNode> NGENP{this, "NGENP"};
  Table<int, kNode> MOREV{this, "MOREV"};
  Table<float, kNode> HWSCAL{this, "HWSCAL", 1.0f};
  Table<int, kNode, kKind3> KBAL{this, "KBAL"};
  Table<float, kNode> TNXVEH{this, "TNXVEH"};
  Table<int, kNode> NPERV{this, "NPERV"};

  // --- Random streams -----------------------------------------------------------------------
  Table<int, kSource, kSourceStream> SDSRC{this, "SDSRC"};
  Table<int, kSource, kPeriodAll> SDGEN{this, "SDGEN"};
  Table<int, kSource, kPeriodAll> SDARR{this, "SDARR"};
  Table<int, kSource, kPeriodAll> SDENT{this, "SDENT"};
  Table<int, kLineStream> SDLIN{this, "SDLIN"};

  // --- Lane vehicle lists (slot 0 of VEHCOD: vehicles in the list) --------------------------
  LaneSlotTable<int> VEHCOD{this, "VEHCOD"};
  LaneSlotTable<int> IVID{this, "IVID"};
  LaneSlotTable<int> IVFLG{this, "IVFLG"};
  LaneSlotTable<int> IFLG3{this, "IFLG3"};
  LaneSlotTable<int> IFLG4{this, "IFLG4"};
  LaneSlotTable<int> IVSEN{this, "IVSEN"};
  LaneSlotTable<float, true> VSENS{this, "VSENS", 1.0f}; // filled lane by lane on use
  LaneSlotTable<int> IFLG8{this, "IFLG8"};
  LaneSlotTable<int> IVLEN{this, "IVLEN"};
  LaneSlotTable<int> IVTIM{this, "IVTIM"};
  LaneSlotTable<int> ISTOPT{this, "ISTOPT"};
  LaneSlotTable<float> VSPD{this, "VSPD"};
  LaneSlotTable<float> VDES{this, "VDES"};
  LaneSlotTable<float> VDES0{this, "VDES0"};
  LaneSlotTable<int> ITFREE{this, "ITFREE"};
  // The whole free-flow arrival time of ITFREE, s: the packed word has room for four digits.
  LaneSlotTable<int> ITFARR{this, "ITFARR"};
  LaneSlotTable<int> INSTOP{this, "INSTOP"};
  LaneSlotTable<int> IVA17{this, "IVA17"};
  LaneSlotTable<int> IVPOS{this, "IVPOS"};

  // --- Intersection box lists (slot 0 of BOXCOD: records in the list) ----------------------
  Table<int, kLink, kLane, kBoxCount> BOXCOD{this, "BOXCOD"};
  Table<int, kLink, kLane, kBoxSlot> IBID{this, "IBID"};
  Table<int, kLink, kLane, kBoxSlot> IBSEN{this, "IBSEN"};
  Table<float, kLink, kLane, kBoxSlot> BSENS{this, "BSENS"};
  Table<int, kLink, kLane, kBoxSlot> IBLEN{this, "IBLEN"};
  Table<int, kLink, kLane, kBoxSlot> IBTIM{this, "IBTIM"};
  Table<float, kLink, kLane, kBoxSlot> BSPD{this, "BSPD"};
  Table<float, kLink, kLane, kBoxSlot> BDES0{this, "BDES0"};
  Table<int, kLink, kLane, kBoxSlot> IBA17{this, "IBA17"};
  Table<int, kLink, kLane, kBoxSlot> IBSTOP{this, "IBSTOP"};
  Table<int, kLink, kLane, kBoxSlot> IBFREE{this, "IBFREE"};
  Table<int, kLink, kLane, kBoxSlot> IBGO{this, "IBGO"};
  Table<float, kLink, kLane, kBoxSlot> BSTRT{this, "BSTRT"};

  // --- Motorcycle boxes and two-stage left turns --------------------------------------------
  Table<int, kLink> MCBOX{this, "MCBOX"};
  Table<int, kLink> JUMGUN{this, "JUMGUN"};
  Table<int, kLink> STRFLG{this, "STRFLG"};
  Table<int, kLink, kLaneMove> TWOSTG{this, "TWOSTG"};
  Table<int, kLink, kLaneMove> TSLEG{this, "TSLEG"};
  Table<int, kLink, kMove> TSMOV{this, "TSMOV"};

  // --- Bus lines, stops and berths ----------------------------------------------------------
  Table<int, kBusLine> BLNODE{this, "BLNODE"};
  Table<int, kBusLine> BLOPT{this, "BLOPT"};
  Table<int, kBusLine> NSCHED{this, "NSCHED"};
  Table<float, kBusLine, kSchedule> BSPDUR{this, "BSPDUR"};
  Table<float, kBusLine, kSchedule> BSHDWY{this, "BSHDWY"};
  Table<float, kBusLine, kSchedule> BSCUM{this, "BSCUM"};
  Table<int, kBusLine> NRTLK{this, "NRTLK"};
  Table<int, kBusLine, kRoutePos> ROUTE{this, "ROUTE"};
  Table<int, kBusLine> LNPERC{this, "LNPERC"};
  Table<float, kBusLine> LNFRST{this, "LNFRST"};
  Table<float, kBusLine> TNXBUS{this, "TNXBUS"};
  Table<int, kBusLine> LNRPOS{this, "LNRPOS"}; // route position of the bus being routed
  Table<int, kLink, kStop> BSTOP{this, "BSTOP"};
  Table<int, kLink, kStop> BSKIND{this, "BSKIND"};
  Table<int, kLink, kStop> BSLIN1{this, "BSLIN1"};
  Table<int, kLink, kStop> BSLIN2{this, "BSLIN2"};
  Table<float, kLink, kStop, kBusLine> DWMEAN{this, "DWMEAN"};
  Table<int, kLink, kStop> BSLANE{this, "BSLANE"};
  Table<int, kLink, kStop> BSBYP{this, "BSBYP"};
  Table<int, kLink, kStop> BSNLIN{this, "BSNLIN"};
  Table<int, kLink, kStop> BSXPOS{this, "BSXPOS"};
  Table<int, kLink, kStop> BSNBER{this, "BSNBER"};
  Table<int, kLink, kStop, kBerth> BRCOD{this, "BRCOD"};
  Table<int, kLink, kStop, kBerth> BRSEN{this, "BRSEN"};
  Table<int, kLink, kStop, kBerth> BRLEN{this, "BRLEN"};
  Table<int, kLink, kStop, kBerth> BRTIM{this, "BRTIM"};
  Table<int, kLink, kStop, kBerth> BRSTT{this, "BRSTT"};
  Table<int, kLink, kStop, kBerth> BRFREE{this, "BRFREE"};
  Table<int, kLink, kStop, kBerth> BRFARR{this, "BRFARR"}; // the bus's ITFARR
  Table<int, kLink, kStop, kBerth> BRPOS{this, "BRPOS"};
  Table<int, kLink, kStop, kBerth> BRDWL{this, "BRDWL"};
  Table<int, kLink, kStop, kBerth> BRFLG{this, "BRFLG"};
  Table<int, kLink, kStop, kBerth> BRID{this, "BRID"}; // the bus's IVID, kept while it is berthed

  // --- Statistics per link and lane ---------------------------------------------------------
  Table<int, kLink, kLane> NDEP{this, "NDEP"};
  Table<int, kLink, kLane> NDEP4{this, "NDEP4"};
  Table<float, kLink, kLane> SUMINV{this, "SUMINV"};
  Table<float, kLink, kLane> STOPD{this, "STOPD"};
  Table<float, kLink, kLane> STOPDB{this, "STOPDB"};
  Table<float, kLink, kLane> TDELAY{this, "TDELAY"};
  Table<float, kLink, kLane> TDELB{this, "TDELB"};
  Table<int, kLink> LSPEC{this, "LSPEC"};
  Table<float, kLink> XDELS{this, "XDELS"};
  Table<float, kLink> XDEL{this, "XDEL"};
  Table<int, kLink, kLane> LUSTRT{this, "LUSTRT", -999999};
  Table<int, kLink, kLane> TCOUNT{this, "TCOUNT", 999999};
  Table<int, kLink, kLane> TFIRST{this, "TFIRST", 999999};
  Table<int, kLink, kLane> REFT{this, "REFT", 99999};
  Table<int, kLink, kLane> LPHASE{this, "LPHASE"};
  Table<int, kLink, kLane> NDEPQ{this, "NDEPQ"};
  Table<int, kLink, kLane> NDEPG{this, "NDEPG"};
  Table<int, kLink, kLane> CYCFAIL{this, "CYCFAIL"};
  Table<int, kLink, kLane> QSUM2{this, "QSUM2"};
  Table<int, kLink, kLane> QSUM{this, "QSUM", -1};
  Table<float, kLink, kLane> TMEAS{this, "TMEAS"};
  Table<float, kLink, kLane> FLOWL{this, "FLOWL"};
  Table<float, kLink, kLane> MSPEED{this, "MSPEED"};
  Table<float, kLink, kLane> QUEUE{this, "QUEUE"};
  Table<float, kLink, kLane> QVEH{this, "QVEH"};
  Table<float, kLink, kLane> SDMEAN{this, "SDMEAN"};
  // Cycle tables of the lane walk.
  Table<int, kLink, kLane> QNEW{this, "QNEW", 1};
  Table<int, kLink, kLane> QNOW{this, "QNOW"};
  Table<int, kLink, kLane> QMAXC{this, "QMAXC"};
  Table<int, kLink, kLane> QCNT2{this, "QCNT2"};
  Table<float, kLink, kLane> CNT4{this, "CNT4"};
  Table<float, kLink, kLane> CNT8{this, "CNT8"};
  Table<float, kLink, kLane> CNT4S{this, "CNT4S"};
  Table<int, kLink, kLane> NDEPS{this, "NDEPS"};
  Table<float, kLink, kLane> TDELS{this, "TDELS"};
  Table<float, kLink, kLane> STOPDS{this, "STOPDS"};
  Table<int, kLink, kLane> YELSTP{this, "YELSTP"};
  // Departure times of the queue at the start of green (-999 = none).
  Table<float, kLink, kLane, kQueueSlot> DEPTIM{this, "DEPTIM", -999.0f};

  // --- Report -------------------------------------------------------------------------------
  Table<float, kLink, kLane, kRun> FLOWR{this, "FLOWR", 0.0f, Lifetime::exec};
  Table<float, kLink, kLane, kRun> SDR{this, "SDR", 0.0f, Lifetime::exec};
  Table<float, kLink, kLane, kRun> TDR{this, "TDR", 0.0f, Lifetime::exec};
  Table<float, kLink, kLane, kRun> QR{this, "QR", 0.0f, Lifetime::exec};
  Table<float, kLink, kLane, kRun> SPDR{this, "SPDR", 0.0f, Lifetime::exec};
  Table<float, kLink, kLane> SUMFLW{this, "SUMFLW", 0.0f, Lifetime::exec};
  Table<float, kLink, kLane> SUMSPD{this, "SUMSPD", 0.0f, Lifetime::exec};
  Table<int, kChain> NCHLNK{this, "NCHLNK"};
  Table<int, kChain, kChainEntry> CHAIN{this, "CHAIN"};

  // Per-step scratch counters of the box and the holding lane.
  Table<int, kLane> NSTART{this, "NSTART"};
  Table<int, kMove> NRELM{this, "NRELM"};
  Table<int, kMove> NRELO{this, "NRELO"};
};

// Creates the state on the heap, with the execution tables in their program-start values.
std::unique_ptr<EngineState> makeEngineState(std::ostream &console, std::ostream &report);

// Puts everything back to program start (for tests that reuse one state).
void resetExecution(EngineState &st);

} // namespace drovik
