#pragma once

#include "config/SettingsKeys.h"
#include "core/ProgramContext.h"
#include "core/Status.h"

#include <functional>
#include <memory>
#include <string>

namespace qdg {
class TWorkbench;
struct TCurUserInfo;
} // namespace qdg

class QWidget;

namespace qdg::ui {

// The desktop things windows reach beyond the widgets they own: opening a
// document or address, the help, and the member of the online services.
// main() fills it once at start-up; tests fill it per test. Every member may
// be missing.
struct TUiServices {
    // Opens a document or address with the desktop (a file, an http page).
    std::function<void(const std::string& target)> OpenDocument;
    // Opens the help page of a topic number.
    std::function<void(int topic)> ShowHelpTopic;
    // The member of the online services, from the start parameter (never stored).
    std::string MemberName;
    std::string MemberPassword;
    // The member logged in to the purchase service this run (made on first use).
    std::shared_ptr<TCurUserInfo> Member;
};

// The process-wide services (never null).
TUiServices& UiServices();

// The session's workbench: the open database, the program context (the issue
// bet on, the entry's compound bet, folders, working files and settings) and
// the use-cases. Windows reach the one session as the main window installed
// it (tests install their own), rather than each constructor taking it;
// without one, a workbench with neither database nor context: a window then
// shows its placeholders and still works. Its questions are the main
// window's boxes: a window asks over itself through AskingThrough.
TWorkbench& Bench();
// Installs `bench` (null: none) and gives the one it replaces.
TWorkbench* InstallBench(TWorkbench* bench);

// The desktop actions with their defaults when nothing is installed.
// OpenDocument says so in a message box (over `owner`) when the desktop has
// nothing to open the target with.
void OpenDocument(const std::string& target, QWidget* owner = nullptr);
void ShowHelpTopic(int topic);

// What the windows read of the program context, empty without one: the
// issue bet on, the compound bet of the entry, the folder of the file
// questions, and the folder of the ".pl" odds files.
std::string CurrentIssue();
std::string CurrentBetText();
std::string DefaultChipDir();
std::string OddsFileDir();

// Settings of the catalogue through the context's settings file; the key's
// default when there is no file.
int ReadSettingInt(const TSettingKey& key);
std::string ReadSettingText(const TSettingKey& key);
void WriteSettingInt(const TSettingKey& key, int value);
void WriteSettingText(const TSettingKey& key, const std::string& value);

// Writes a window's state to the settings file. The first failed write of a
// session is told (once: a read-only data folder should not nag at every
// window); later writes are still tried. Nothing is written without a file.
class TSettingsWriter {
public:
    explicit TSettingsWriter(QWidget* owner = nullptr) : owner_(owner) {}
    TSettingsWriter(const TSettingsWriter&) = delete;
    TSettingsWriter& operator=(const TSettingsWriter&) = delete;
    ~TSettingsWriter();
    void Text(std::string_view section, std::string_view key, std::string_view value);
    void Int(std::string_view section, std::string_view key, int value);
    void Bool(std::string_view section, std::string_view key, bool value);

private:
    void Note(TStatus st);
    QWidget* owner_;
    TStatus failed_;
};

} // namespace qdg::ui
