#include "datamodel/reader/reader_context.h"

#include <atomic>

#include "datamodel/model/error.h"

namespace keld::datamodel {

namespace {
std::atomic<bool> sessionActive{false};
}

void ReaderContext::resetDispatcher() {
  bProcessOK = false;
  bStreamOK = false;
  bComponentOK = false;
  iIndex = 0;
  iComponentCount = 0;
  iFinIndex = 0;
  i304Value = 0;
  iContinuation = 0;
  bContinuationKept = false;
  bPhase312 = bPhase322 = bPhase332 = false;
  bComp412 = bComp433 = false;
  iNextSlot = 0;
  sHeaderLine.clear();
  bPropertyFlag = false;
}

void ReaderContext::resetCorrections() {
  iPackedValue = 0;
  sPackedFlag.clear();
  sQort105Text.clear();
  vVranModeCode.clear();
  vVran207Value.reset();
}

void ReaderContext::resetForRead() {
  resetCorrections();
  bFreeFormat = false;
  colRecordHistory.clear();
  iNumberOf180Records = 0;
  iLastMessageAnswer = 1;
  iCurrentPressureLevel = 1;
  bPlacingCopy = false;
  resetDispatcher();
}

ReaderContext& readerContext() {
  static ReaderContext context;
  return context;
}

ReadWriteSession::ReadWriteSession(const char* what) {
  bool expected = false;
  if (!sessionActive.compare_exchange_strong(expected, true))
    raise(ErrorKind::Internal,
          std::string(what) + ": another read or write of the input file is running");
}

ReadWriteSession::~ReadWriteSession() { sessionActive.store(false); }

bool ReadWriteSession::active() { return sessionActive.load(); }

}  // namespace keld::datamodel
