// "比赛信息维护": the program's function library, with the entry points the
// program calls: SetADOConnStr with the database file (UTF-8) and ShowMain
// with the owner window (a QWidget*). The window is modal and gone before
// ShowMain returns, so the library can be unloaded right after.
#include "FixtureDeskWindow.h"

#include <QMessageBox>
#include <QWidget>
#include <string>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string& DatabaseFile() {
    static std::string file;
    return file;
}

} // namespace

EXPORT void SetADOConnStr(const char* databaseFile) {
    DatabaseFile() = databaseFile ? databaseFile : "";
}

EXPORT void ShowMain(void* owner) {
    auto* parent = static_cast<QWidget*>(owner);
    fixturedesk::TFixtureStore store;
    if (const std::string why = store.Open(DatabaseFile()); !why.empty()) {
        QMessageBox::warning(parent, QStringLiteral("系统提示"),
                             QStringLiteral("对不起，无法维护比赛信息：") + QString::fromStdString(why));
        return;
    }
    fixturedesk::TfrmFixtureDesk window(parent, store);
    window.exec();
}
