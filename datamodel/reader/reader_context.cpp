/*
 * Puts a data set's reader state back to its starting values and holds each data set to one read
 * or write at a time. resetForRead runs the other two resets as well, so a new read needs only
 * that call. A session raises the active flag when it is built and lowers it when it is destroyed.
 */
#include "datamodel/reader/reader_context.h"

#include "datamodel/model/error.h"

namespace keld::datamodel {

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
  placerLabels.clear();
  placerFirsts.clear();
  resetDispatcher();
}

std::int16_t DBDataSet::LastMessageAnswer() const { return readerContext_->iLastMessageAnswer; }

ReadWriteSession::ReadWriteSession(DBDataSet& dataSet, const char* what)
    : context_(dataSet.readerContext()) {
  // The error comes before the flag is touched, and a constructor that throws gets no destructor
  // call, so the running session keeps its flag.
  if (context_.bSessionActive)
    raise(ErrorKind::Internal,
          std::string(what) + ": another read or write of this data set's input file is running");
  context_.bSessionActive = true;
}

ReadWriteSession::~ReadWriteSession() { context_.bSessionActive = false; }

bool ReadWriteSession::active(DBDataSet& dataSet) { return dataSet.readerContext().bSessionActive; }

}  // namespace keld::datamodel
