#pragma once

#include "core/ProgramContext.h"
#include "data/DataModule.h"
#include "support/TempDir.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace qdg::test {

// Runs `action` on the modal dialog about to open (posted before exec()).
inline void WhenModal(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, [action = std::move(action)] { action(QApplication::activeModalWidget()); });
}

// The named child of a window (a failure when there is none).
template <class T> T* Child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Clicks a named button; click() works on windows that are not shown.
void Click(QWidget* w, const char* name);

// Screenshots: saved as DIR/NAME.png when QDG_SCREENSHOT_DIR is set.
bool ShotsWanted();
void Shoot(QWidget* w, const QString& name);
inline void Shoot(QWidget* w, const char* name) {
    Shoot(w, QString::fromUtf8(name));
}

// The services of the windows for one test: a context with settings in a
// temporary folder and, when asked, a database with one issue of three matches.
class TUiFixture {
public:
    explicit TUiFixture(bool withData);
    ~TUiFixture();
    TUiFixture(const TUiFixture&) = delete;
    TUiFixture& operator=(const TUiFixture&) = delete;

    TTempDir Dir;
    TProgramContext Context;
    TdmLottery Data;
    std::string Opened; // the last document the windows opened
    int HelpTopic = 0;  // the last help topic shown
    // The use-cases over Data (when opened) and the settings; windows ask through their own boxes.
    TFixedAnswers NoOne{false, false};
    std::unique_ptr<TWorkbench> Bench;
};

// Three draws before the issue on sale: 26001 01230123, 26002 33333333 and 26100 00001111.
void AddSampleDraws(TUiFixture& fx);

// The sample issue of the fixture: three matches, on sale until tomorrow.
inline constexpr const char* kSampleIssue = "26101";

} // namespace qdg::test
