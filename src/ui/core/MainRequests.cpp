/*
 * Gives the process's one request hub, built on first call, and says whether each of its signals
 * has a receiver.
 */
#include "ui/core/MainRequests.h"

#include <QMetaMethod>

namespace qdg::ui {

TMainRequests& TMainRequests::Instance() {
    static TMainRequests requests;
    return requests;
}

// One overload per signal type, since QMetaMethod::fromSignal needs the exact member pointer to
// find the signal.
bool TMainRequests::Listened(void (TMainRequests::*signal)(TFilterFactory&)) const {
    return isSignalConnected(QMetaMethod::fromSignal(signal));
}

bool TMainRequests::Listened(void (TMainRequests::*signal)(std::shared_ptr<TFilterFactory>)) const {
    return isSignalConnected(QMetaMethod::fromSignal(signal));
}

bool TMainRequests::Listened(void (TMainRequests::*signal)(int)) const {
    return isSignalConnected(QMetaMethod::fromSignal(signal));
}

} // namespace qdg::ui
