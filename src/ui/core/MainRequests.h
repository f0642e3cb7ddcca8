#pragma once

#include <QObject>
#include <memory>

namespace qdg {
class TFilterFactory;
}

namespace qdg::ui {

// What a window asks of the main window: its filter run over a chain the
// window built, the batch validation with a prepared media chain, the bet
// assistant on a match. Windows emit; the main window connects with itself as
// the context, so no request reaches it once it is gone, and a window opened
// without one (Listened() false) disables what would need it.
class TMainRequests : public QObject {
    Q_OBJECT
public:
    static TMainRequests& Instance();
    bool Listened(void (TMainRequests::*signal)(TFilterFactory&)) const;
    bool Listened(void (TMainRequests::*signal)(std::shared_ptr<TFilterFactory>)) const;
    bool Listened(void (TMainRequests::*signal)(int)) const;

signals:
    // Runs `chain` over the main window's bets (handled before emit returns).
    void RunChain(TFilterFactory& chain);
    // Opens the batch media validation on the main window's bets with a
    // prepared chain (one media filter per file, with its total tolerance).
    void ValidateMediaChain(std::shared_ptr<TFilterFactory> chain);
    // Brings up the bet assistant on match `index` (from 0) of the current issue.
    void ShowBetAssistant(int index);
};

} // namespace qdg::ui
