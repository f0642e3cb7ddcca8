// The main window's plug-ins: the rows of the filter plug-ins, their settings
// dialogs, the manager, and the function plug-in menu.
#include "ui/main/MainWindow.h"
#include "ui/main/ResultActions.h"

#include "bets/ChipStream.h"
#include "core/ProgramContext.h"
#include "core/SettingsBase.h"
#include "data/WorkerConnection.h"
#include "filters/FilterFactory.h"
#include "plugins/DllFilter.h"
#include "plugins/DllFunc.h"
#include "plugins/PluginRegistry.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/entry/ChipEntry.h"
#include "ui/main/FilterPanel.h"
#include "ui/plugins/DllFltManage.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace qdg::ui {

std::unique_ptr<TPluginRegistry> TfrmMain::MakeRegistry() const {
    // Without an ini file there is no registry, and ConnectPluginActions then disables the manager
    // entry.
    if (!env_.Context.IniFile) return nullptr;
    // Filter plug-ins are looked up under DataDir + "Com/Flt/".
    return std::make_unique<TPluginRegistry>(*env_.Context.IniFile, env_.Context.Plugins(),
                                             env_.Context.DataDir + "Com/Flt/");
}

void TfrmMain::ConnectPluginActions() {
    // This relies on BuildMenus having stored actSysFilterDll, which Action fetches next.
    registry_ = MakeRegistry();
    QAction* manage = Action("actSysFilterDll");
    if (!registry_) {
        manage->setEnabled(false);
        return;
    }
    filters_->SetPlugins(registry_->Read(TPluginRegistry::kFilterSection));
    // The callback ignores its widget argument, and EditPluginSettings reports dialogs on the main
    // window.
    filters_->SetPluginEditor([this](QWidget*, const std::string& name, const std::string& library,
                                     std::string& settings) { return EditPluginSettings(name, library, settings); });

    // Function plug-ins: one item each under "功能插件" of the system menu,
    // which this game keeps hidden.
    auto* menu = new QMenu(QStringLiteral("功能插件"), this);
    menu->setObjectName(QStringLiteral("mnuFuncDll"));
    for (const TDllFltInfo& info : registry_->Read(TPluginRegistry::kFuncSection)) {
        QAction* item = menu->addAction(Q(info.Name));
        item->setToolTip(Q(info.File));
        // Each item captures its own file name, passed to RunFunctionPlugin.
        connect(item, &QAction::triggered, this, [this, file = info.File] { RunFunctionPlugin(file); });
    }
    QAction* funcManage = menu->addAction(QStringLiteral("功能插件管理"));
    funcManage->setObjectName(QStringLiteral("actFuncDllManage"));
    // Mode 1 opens the manager for function plug-ins.
    connect(funcManage, &QAction::triggered, this, [this] { TfrmDllFltManage::Manage(this, *registry_, 1); });
    // The menu goes under each top-level menu whose title starts with 系统, and its menu action is
    // hidden there. Where no title matches, it is never attached.
    for (QMenu* m : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (m->title().startsWith(QStringLiteral("系统"))) m->addMenu(menu)->setVisible(false);
}

bool TfrmMain::EditPluginSettings(const std::string& name, const std::string& library, std::string& settings) {
    // A null result and a filter of another type both end as a null pointer here, and so as the
    // same load warning.
    auto* plugin = dynamic_cast<TDllFilterBase*>(env_.Factory.AddPluginFilter(name, library));
    if (!plugin) {
        Warn("过滤插件没有成功装入!\r\n" + library);
        return false;
    }
    if (!plugin->Loaded()) {
        Warn("过滤插件没有成功装入!\r\n" + library + "\r\n" + plugin->LoadError());
        return false;
    }
    if (!plugin->HasDialog()) {
        Info("该过滤插件没有设置窗口。");
        return false;
    }
    // settings is written back only when EditSettings confirms. On every false return it stays as
    // the caller passed it.
    plugin->Settings = settings;
    if (!plugin->EditSettings(window())) return false;
    settings = plugin->Settings;
    return true;
}

void TfrmMain::RunFixtureDesk() {
    const std::string library = env_.Context.Plugins() + "Com/Func/" + kFixtureDeskLibrary;
    // Without a registry, the Com/Func directory under Plugins() is the only place searched.
    const std::vector<std::string> dirs =
        registry_ ? registry_->PluginDirs() : std::vector<std::string>{env_.Context.Plugins() + "Com/Func/"};
    TDllFuncBase func(library, dirs, TDllFuncBase::TKind::Fixed);
    if (!func.Loaded()) {
        Warn(func.Error());
        return;
    }
    // The database path is empty when there is no data. On success, the entry panel is told that
    // the issue data may have changed.
    if (!func.RunFixed(env_.Data ? DatabaseFile(*env_.Data) : std::string(), window())) {
        Warn(func.Error());
        return;
    }
    entry_->IssueChanged();
}

void TfrmMain::RunFunctionPlugin(const std::string& library) {
    // registry_ is dereferenced. The items that call this exist only when ConnectPluginActions
    // built a registry.
    TDllFuncBase func(library, registry_->PluginDirs());
    if (!func.Loaded()) {
        Warn(func.Error());
        return;
    }
    // The plug-in works on the current results in a file, and may rewrite it.
    const std::string file = env_.Context.DataDir + "~CurTZ.tmp";
    // When the save fails, the plug-in is not run.
    if (!Succeeded(env_.Stream.SaveToFile(file), "对不起，投注结果保存失败！")) return;
    if (!func.RunApp(file, window())) {
        Warn(func.Error());
        return;
    }
    // The file is read back whether or not the plug-in rewrote it.
    resultTools_->LoadResult(file);
}

} // namespace qdg::ui
