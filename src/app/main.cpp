// qdg: the desktop program. Start-up sets up the context, guards against a
// second instance in the same program folder, opens the database and the
// working files, and shows the main window; exit tidies the program folder.
#include "SingleInstance.h"

#include "bets/ChipStream.h"
#include "bets/UnDoList.h"
#include "config/LotteryInit.h"
#include "core/Layout.h"
#include "core/ProgramContext.h"
#include "core/ShareFunc.h"
#include "data/DataModule.h"
#include "data/DemoData.h"
#include "data/LotIssue.h"
#include "data/MatchImport.h"
#include "filters/FilterFactory.h"
#include "plugins/DllFilter.h"
#include "plugins/PluginRegistry.h"
#include "ui/core/HelpWindow.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/Translations.h"
#include "ui/core/UiServices.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OnlineActions.h"
#include "ui/net/NetTask.h"
#include "ui/stats/FltAssistant.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <filesystem>
#include <unistd.h>

using namespace qdg;

namespace {

// The start parameter: member name and password, scrambled with the key the
// starting program shares. Kept in memory only.
// The file qdg was started with (absolute; empty when the argument is not one
// of the kinds it opens: then it is the online services' start parameter). A
// missing file is still one: opening it says so.
QString StartFile(const QStringList& args) {
    if (args.size() < 2 || !ui::TfrmMain::OpensFile(ui::S(args.at(1)))) return {};
    return QFileInfo(args.at(1)).absoluteFilePath();
}

void HandleStartParameter(TProgramContext& ctx, const QStringList& args) {
    if (args.size() < 2 || !ctx.IniFile || !StartFile(args).isEmpty()) return;
    const std::string key = ReadSetting(*ctx.IniFile, keys::StartParamKey);
    const std::string plain = TShareFunc::Unscramble(ui::S(args.at(1)), key);
    const std::size_t semi = plain.find(';');
    if (semi == std::string::npos || plain == ui::S(args.at(1))) {
        ui::WarnBox("访问参数格式错误，请检查！");
        return;
    }
    ui::UiServices().MemberName = plain.substr(0, semi);
    ui::UiServices().MemberPassword = plain.substr(semi + 1);
}

// The first start of an installed program: an empty database gets the demo
// issues, odds and tips made from the shipped league results (as scripts/run
// does in the build folder).
void BuildFirstDemo(TdmLottery& data, const std::string& football) {
    if (!TLotIssue(data).GetIssueList(true).empty() || !std::filesystem::exists(football + "matches.csv")) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TImportCounts imported;
    TDemoCounts built;
    const std::string leagues = football + "leagues.csv";
    TStatus st =
        ImportMatches(data, football + "matches.csv", std::filesystem::exists(leagues) ? leagues : "", imported);
    if (st) st = BuildDemo(data, TDemoOptions{}, built);
    QApplication::restoreOverrideCursor();
    if (!st) ui::WarnBox("演示数据未能生成（数据库仍可使用）：\r\n" + st.Message());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qdg"));
    // The menu entry's name and icon (installed in the icon theme) for the window too.
    QGuiApplication::setDesktopFileName(QStringLiteral("qdg"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("qdg")));
    ui::InstallQtTranslations(app);

    TProgramContext ctx;
    const TLayout layout = TLayout::Current();
    const TStatus started = TLotteryInit::Init(ctx, layout);
    const QString startFile = StartFile(QApplication::arguments());
    app::TSingleInstance guard(QStringLiteral("%1.%2").arg(ui::Q(InstanceName(ctx.AppDir))).arg(getuid()), startFile);
    if (!guard.IsFirst()) return 0;
    if (!started) ui::WarnBox(started.Message(), nullptr);

    // The database (below the working folder: the program's, or the user's data folder when
    // installed) is created with its schema.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(ctx.DbConnectionString).parent_path(), ec);
    TdmLottery data;
    if (TStatus st = data.OpenDatabase(ctx.DbConnectionString); !st)
        ui::WarnBox("数据库打开失败：" + ctx.DbConnectionString + "\r\n" + st.Message());
    // A read that meets a damaged file would show "no data": say so, once.
    data.Db().SetDamageListener([file = ctx.DbConnectionString](const std::string& why) {
        QTimer::singleShot(0, [file, why] { ui::WarnBox(DamagedDatabaseText(why) + "\r\n" + file); });
    });
    if (layout.Installed && data.IsOpen()) BuildFirstDemo(data, ctx.Resources() + "football/");
    // Leagues and teams stored by their English names are shown by their Chinese ones.
    if (const std::string names = ctx.Resources() + "Names/names.csv";
        data.IsOpen() && std::filesystem::exists(names)) {
        TNameTable table;
        int renamed = 0;
        TStatus st = table.Load(names);
        if (st) st = ApplyNames(data, table, renamed);
        if (!st) ui::WarnBox("联赛和球队的中文名称未能使用：\r\n" + st.Message());
    }

    // The folder the file dialogs propose.
    std::filesystem::create_directories(ctx.DefaultChipDir, ec);
    // The bet file of a previous run is never reloaded.
    std::filesystem::remove(ctx.CurBetFile, ec);
    TChipStream stream(ctx.CurBetFile);
    // Results still work in memory then, but are lost at exit: say so.
    if (!stream.OpenStatus())
        ui::WarnBox("投注结果文件无法打开，本次投注结果不能保存：" + ctx.CurBetFile + "\r\n" +
                    stream.OpenStatus().Message());
    TUnDoList undo(ctx.DataDir);
    if (ctx.IniFile) {
        undo.Enabled = ReadBoolSetting(*ctx.IniFile, keys::ReDo);
        undo.SetDepth(ReadIntSetting(*ctx.IniFile, keys::RedoTimes));
    }
    TFilterEnv env{ctx.Plugins(), ctx.DataDir, ctx.IniFile.get()};
    env.WorkDir = ctx.Work();
    if (ctx.IniFile) {
        // The shipped plug-in is registered on the first start; registered
        // plug-ins load from the plug-in folders only, a private copy per filter.
        const TPluginRegistry registry(*ctx.IniFile, ctx.Plugins(), ctx.DataDir + "Com/Flt/");
        registry.RegisterShipped();
        TDllFilterBase::RemoveLeftoverCopies(ctx.Cache() + "plugins-run/");
        env.CreatePlugin = registry.Creator(ctx.Cache() + "plugins-run/");
    }
    TFilterFactory factory(std::move(env));

    ui::TUiServices& services = ui::UiServices();
    services.ShowHelpTopic = &ui::OpenHelpWindow; // the program's own help window
    // Plug-ins get the filter assistant as their statistics callback when they are bound.
    ui::TfrmFltAssistant::ServePlugins();

    int rc = 0;
    {
        ui::TfrmMain window(ui::TMainEnv{ctx, stream, undo, factory, data.IsOpen() ? &data : nullptr});
        guard.OnActivate = [&window](const QString& file) {
            if (window.isMinimized()) window.showNormal();
            window.show();
            window.raise();
            window.activateWindow();
            // After the answer went back: the questions of opening may wait for the user.
            if (!file.isEmpty()) QTimer::singleShot(0, &window, [&window, file] { window.OpenFile(ui::S(file)); });
        };
        HandleStartParameter(ctx, QApplication::arguments());
        window.show();
        if (!startFile.isEmpty())
            QTimer::singleShot(0, &window, [&window, startFile] { window.OpenFile(ui::S(startFile)); });
        window.Online()->StartOnline();
        rc = QApplication::exec();
    }
    // Background transfers stop and their threads end before anything they post to goes.
    ui::NetJobs().CancelAndJoin();
    services = ui::TUiServices{};
    // This run's scratch files: undo steps, working bets, "~Result.txt", "~*.mod", ...
    ctx.RemoveScratchFiles();
    return rc;
}
