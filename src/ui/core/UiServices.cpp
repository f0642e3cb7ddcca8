/*
 * Holds the process-wide desktop hooks and the installed workbench, and routes the windows'
 * settings and context reads through that workbench's program context. Bench falls back to an
 * empty workbench when none is installed, so every accessor here returns empty or default values
 * instead of failing. The desktop actions prefer an installed hook over their built-in behaviour.
 * Settings writes either warn at each failure or, through TSettingsWriter, collect the first
 * failure and warn once per process.
 */
#include "ui/core/UiServices.h"

#include "core/ProgramContext.h"

#include "config/LotteryInit.h"
#include "core/ShareFunc.h"
#include "core/TextUtil.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "workbench/Workbench.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <utility>

namespace qdg::ui {

TUiServices& UiServices() {
    static TUiServices services;
    return services;
}

namespace {
TWorkbench*& Installed() {
    static TWorkbench* bench = nullptr;
    return bench;
}
} // namespace

TWorkbench& Bench() {
    // Built once on first call, with no database, no settings and fixed answers, and kept for the
    // whole process.
    static TFixedAnswers noOne(false, false);
    static TWorkbench none(nullptr, static_cast<TSettingsBase*>(nullptr), {}, noOne);
    return Installed() ? *Installed() : none;
}

TWorkbench* InstallBench(TWorkbench* bench) {
    // The previous pointer is returned, ready to be installed again.
    return std::exchange(Installed(), bench);
}

void OpenDocument(const std::string& target, QWidget* owner) {
    if (Trim(target).empty()) return;
    if (UiServices().OpenDocument) {
        UiServices().OpenDocument(target);
        return;
    }
    const QString text = Q(target);
    // A text holding "://" is taken as an address; anything else is a file path made absolute, so
    // "help/101.htm" becomes a file URL under the current directory.
    const QUrl url =
        text.contains(QStringLiteral("://")) ? QUrl(text) : QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
    if (!QDesktopServices::openUrl(url)) WarnBox("对不起，没有找到可以打开它的程序（浏览器）：\r\n" + target, owner);
}

void ShowHelpTopic(int topic) {
    if (UiServices().ShowHelpTopic) {
        UiServices().ShowHelpTopic(topic);
        return;
    }
    const TProgramContext* ctx = Bench().Context();
    if (!ctx) return;
    // Without a context there is no help file, so nothing opens and nothing is shown.
    OpenDocument(TShareFunc::HelpTopicPage(ctx->HelpFile, topic));
}

namespace {
TSettingsBase* Settings() {
    TProgramContext* ctx = Bench().Context();
    return ctx ? ctx->IniFile.get() : nullptr;
}
} // namespace

int ReadSettingInt(const TSettingKey& key) {
    if (TSettingsBase* ini = Settings()) return ReadIntSetting(*ini, key);
    // Every default of the catalogue is a number; a text one reads as 0.
    int def = 0;
    return TryParseInt(key.Default, def) ? def : 0;
}

std::string ReadSettingText(const TSettingKey& key) {
    if (TSettingsBase* ini = Settings()) return ReadSetting(*ini, key);
    return key.Default;
}

void WriteSettingInt(const TSettingKey& key, int value) {
    // Each failing write shows its own warning, unlike TSettingsWriter.
    if (TSettingsBase* ini = Settings())
        if (TStatus st = ini->WriteInteger(key.Section, key.Key, value); !st) WarnBox(st.Message());
}

void WriteSettingText(const TSettingKey& key, const std::string& value) {
    if (TSettingsBase* ini = Settings())
        if (TStatus st = ini->WriteString(key.Section, key.Key, value); !st) WarnBox(st.Message());
}

void TSettingsWriter::Note(TStatus st) {
    // Keeps only the first failure; later failures are dropped, though their writes were still
    // tried.
    if (!st && failed_.Ok()) failed_ = std::move(st);
}

void TSettingsWriter::Text(std::string_view section, std::string_view key, std::string_view value) {
    if (TSettingsBase* ini = Settings()) Note(ini->WriteString(section, key, value));
}

void TSettingsWriter::Int(std::string_view section, std::string_view key, int value) {
    if (TSettingsBase* ini = Settings()) Note(ini->WriteInteger(section, key, value));
}

void TSettingsWriter::Bool(std::string_view section, std::string_view key, bool value) {
    if (TSettingsBase* ini = Settings()) Note(ini->WriteBool(section, key, value));
}

TSettingsWriter::~TSettingsWriter() {
    // Static, so the warning comes at most once per process, not once per writer.
    static bool told = false;
    if (failed_.Ok() || told) return;
    told = true;
    WarnBox("对不起，窗口设置保存失败，下次打开时将恢复默认设置！\r\n" + failed_.Message(), owner_);
}

std::string CurrentIssue() {
    const TProgramContext* ctx = Bench().Context();
    return ctx ? ctx->CurIssue : std::string();
}

std::string CurrentBetText() {
    const TProgramContext* ctx = Bench().Context();
    return ctx ? ctx->CurChipText : std::string();
}

std::string DefaultChipDir() {
    const TProgramContext* ctx = Bench().Context();
    return ctx ? ctx->DefaultChipDir : std::string();
}

std::string OddsFileDir() {
    const TProgramContext* ctx = Bench().Context();
    return ctx ? ctx->Work() + "data/pl/" : std::string();
}

} // namespace qdg::ui
