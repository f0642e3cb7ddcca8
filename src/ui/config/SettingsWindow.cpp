/*
 * A three-page dialog that mirrors boolean, number and text keys of the program's settings file in
 * widgets and writes them back. The constructor builds every widget and then calls Load, which
 * reads each key, or its default when there is no settings file. Apply checks the proxy port,
 * writes every key, then copies some values into the program context and the undo list. The
 * check-key tables drive building, loading and saving alike, because each box is found again by
 * its key name.
 */
#include "ui/config/SettingsWindow.h"

#include "bets/UnDoList.h"
#include "config/LotteryInit.h"
#include "config/SettingsKeys.h"
#include "core/ProgramContext.h"
#include "core/TextFiles.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// The boolean keys of the window with their captions, by page.
struct TCheckKey {
    // Points to the setting's section, key name and default. The key name also serves as the check
    // box's object name.
    const TSettingKey* Key;
    const char* Caption;
};
const TCheckKey kGeneralChecks[] = {
    {&keys::ShowExceed, "显示过期彩票期号"},
    {&keys::AutoUpdate, "自动检测软件升级信息"},
};
const TCheckKey kChipChecks[] = {
    {&keys::ShowChipInfo, "投注完毕后显示投注结果信息"},
    {&keys::ShowFltInfo, "过滤完毕后显示过滤结果信息"},
    {&keys::UncombineBeforeFlt, "执行过滤操作前进行复式分解"},
    {&keys::AutoLoadProj, "软件启动时自动调出上一次投注方案"},
    {&keys::ReDo, "允许恢复投注结果次数"},
};

// "%d MB" of a /proc/meminfo field.
QString MemoryText(const char* field) {
    // A negative reading shows "-". Otherwise kB are rounded to the nearest MB: 1536 kB gives
    // (1572864 + 524288) / 1048576 = 2 MB, while 1535 kB gives 1 MB.
    const std::int64_t kb = MemoryInfoKb(field);
    return kb < 0 ? QStringLiteral("-") : QStringLiteral("%1 MB").arg((kb * 1024 + 524288) / 1048576);
}

} // namespace

TfrmConfig::TfrmConfig(TProgramContext& ctx, TUnDoList* undo, QWidget* parent)
    : TfrmDialogShell(parent, QStringLiteral("frmConfig"), QStringLiteral("系统设置"), kHelpSettings), ctx_(ctx),
      undo_(undo) {
    QVBoxLayout* layout = Body();
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pageConfig"));
    layout->addWidget(tabs_);

    // " 常规设置 ": system information and the general keys.
    auto* general = new QWidget(tabs_);
    auto* generalLayout = new QVBoxLayout(general);
    auto* info = new QGroupBox(QStringLiteral("系统信息"), general);
    auto* form = new QFormLayout(info);
    // Without a primary screen an empty QSize is shown, as -1 × -1.
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize();
    form->addRow(QStringLiteral("屏幕分辨率："),
                 new QLabel(QStringLiteral("%1 × %2").arg(screen.width()).arg(screen.height()), info));
    form->addRow(QStringLiteral("物理内存："), new QLabel(MemoryText("MemTotal:"), info));
    form->addRow(QStringLiteral("可用内存："), new QLabel(MemoryText("MemAvailable:"), info));
    form->addRow(
        QStringLiteral("处理器："),
        new QLabel(QStringLiteral("%1 × %2").arg(QSysInfo::currentCpuArchitecture()).arg(QThread::idealThreadCount()),
                   info));
    generalLayout->addWidget(info);
    for (const TCheckKey& c : kGeneralChecks)
        AddCheck(general, c.Key->Key, c.Caption);
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(new QLabel(QStringLiteral("文件默认打开与保存路径："), general));
    edtChipDir_ = new QLineEdit(general);
    edtChipDir_->setObjectName(QStringLiteral("edtChipDir"));
    auto* pick = new QPushButton(QStringLiteral("选择"), general);
    pick->setObjectName(QStringLiteral("btnSelectDir"));
    connect(pick, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("选择目录"), edtChipDir_->text());
        // A chosen directory always gets a trailing "/"; cancelling the picker keeps the old text.
        if (!dir.isEmpty()) edtChipDir_->setText(dir.endsWith(u'/') ? dir : dir + u'/');
    });
    dirRow->addWidget(edtChipDir_, 1);
    dirRow->addWidget(pick);
    generalLayout->addLayout(dirRow);
    generalLayout->addStretch(1);
    tabs_->addTab(general, QStringLiteral(" 常规设置 "));

    // " 投注设置 ".
    auto* chip = new QWidget(tabs_);
    auto* chipLayout = new QVBoxLayout(chip);
    for (const TCheckKey& c : kChipChecks)
        AddCheck(chip, c.Key->Key, c.Caption);
    auto* redoRow = new QHBoxLayout;
    edtRedoTimes_ = new QSpinBox(chip);
    edtRedoTimes_->setObjectName(QStringLiteral("edtRedoTimes"));
    // Load clamps the stored count to this same 1 to 100 range.
    edtRedoTimes_->setRange(1, 100);
    redoRow->addSpacing(24);
    redoRow->addWidget(edtRedoTimes_);
    redoRow->addWidget(new QLabel(QStringLiteral("次（该值越大，则所需硬盘空间也越大）"), chip), 1);
    chipLayout->addLayout(redoRow);
    auto* clearBox = new QGroupBox(QStringLiteral("高级过滤设置中导入投注结果文件前是否清空原有数据："), chip);
    auto* clearRow = new QHBoxLayout(clearBox);
    clearFlt_ = new QButtonGroup(this);
    const char* const clearCaptions[] = {"提示", "是", "否"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(Q(clearCaptions[i]), clearBox);
        r->setObjectName(QStringLiteral("rdbClearFlt4Load%1").arg(i));
        // Button ids 0, 1 and 2 are the values stored under ClearFlt4Load and returned by
        // checkedId.
        clearFlt_->addButton(r, i);
        clearRow->addWidget(r);
    }
    chipLayout->addWidget(clearBox);
    chipLayout->addStretch(1);
    tabs_->addTab(chip, QStringLiteral(" 投注设置 "));

    // " 网络配置 ".
    auto* net = new QWidget(tabs_);
    auto* netLayout = new QVBoxLayout(net);
    auto* proxy = new QGroupBox(QStringLiteral("网络连接设置(&C)"), net);
    auto* proxyLayout = new QVBoxLayout(proxy);
    rdbUseSysProxy_ = new QRadioButton(QStringLiteral("使用系统 Internet 连接设置"), proxy);
    rdbUseSysProxy_->setObjectName(QStringLiteral("rdbUseSysProxy"));
    rdbNotUseProxy_ = new QRadioButton(QStringLiteral("不使用代理服务器"), proxy);
    rdbNotUseProxy_->setObjectName(QStringLiteral("rdbNotUseProxy"));
    rdbUseProxy_ = new QRadioButton(QStringLiteral("使用下面的代理服务器设置"), proxy);
    rdbUseProxy_->setObjectName(QStringLiteral("rdbUseProxy"));
    edtProxyIP_ = new QLineEdit(proxy);
    edtProxyIP_->setObjectName(QStringLiteral("edtProxyIP"));
    edtProxyPort_ = new QLineEdit(proxy);
    edtProxyPort_->setObjectName(QStringLiteral("edtProxyPort"));
    edtProxyPort_->setValidator(new QIntValidator(1, 65535, edtProxyPort_)); // digits only, as typed
    auto* hostForm = new QFormLayout;
    hostForm->addRow(QStringLiteral("代理服务器："), edtProxyIP_);
    hostForm->addRow(QStringLiteral("端口号："), edtProxyPort_);
    for (QWidget* w : {static_cast<QWidget*>(rdbUseSysProxy_), static_cast<QWidget*>(rdbNotUseProxy_),
                       static_cast<QWidget*>(rdbUseProxy_)})
        proxyLayout->addWidget(w);
    proxyLayout->addLayout(hostForm);
    // The host and port fields are editable only while the explicit proxy choice is selected.
    connect(rdbUseProxy_, &QRadioButton::toggled, this, [this](bool on) {
        edtProxyIP_->setEnabled(on);
        edtProxyPort_->setEnabled(on);
    });
    netLayout->addWidget(proxy);
    netLayout->addStretch(1);
    tabs_->addTab(net, QStringLiteral(" 网络配置 "));

    QPushButton* ok = AddButton(QStringLiteral("确 定"), QStringLiteral("btnOK"));
    QPushButton* cancel = AddButton(QStringLiteral("取 消"), QStringLiteral("btnCancel"));
    QPushButton* apply = AddButton(QStringLiteral("应 用"), QStringLiteral("btnApply"));
    AddHelpButton();
    ok->setDefault(true);
    // OK closes only when Apply succeeds; a bad port or a failed write keeps the dialog open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Apply()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, &TfrmConfig::Apply);
    // Load runs last because it fills the widgets the constructor has just built.
    Load();
}

// The page must already have a layout. The box is appended to it and named after its key so Check
// can find it later.
QCheckBox* TfrmConfig::AddCheck(QWidget* page, const char* key, const char* caption) {
    auto* box = new QCheckBox(Q(caption), page);
    box->setObjectName(Q(key));
    page->layout()->addWidget(box);
    return box;
}

// Returns null when no box carries that key name. Load and Apply dereference the result, so only
// keys added through AddCheck may be asked for.
QCheckBox* TfrmConfig::Check(const char* key) const {
    return findChild<QCheckBox*>(Q(key));
}

void TfrmConfig::Load() {
    TSettingsBase* ini = ctx_.IniFile.get();
    // With no settings file, each key falls back to its default text: "1" means true, and numbers
    // are parsed with atoi.
    const auto readBool = [ini](const TSettingKey& key) {
        return ini ? ReadBoolSetting(*ini, key) : std::string(key.Default) == "1";
    };
    const auto readInt = [ini](const TSettingKey& key) {
        return ini ? ReadIntSetting(*ini, key) : std::atoi(key.Default);
    };
    const auto readText = [ini](const TSettingKey& key) {
        return ini ? ReadSetting(*ini, key) : std::string(key.Default);
    };
    for (const TCheckKey& c : kGeneralChecks)
        Check(c.Key->Key)->setChecked(readBool(*c.Key));
    for (const TCheckKey& c : kChipChecks)
        Check(c.Key->Key)->setChecked(readBool(*c.Key));
    edtChipDir_->setText(Q(ctx_.DefaultChipDir));
    edtRedoTimes_->setValue(std::clamp(readInt(keys::RedoTimes), 1, 100));
    const int clear = readInt(keys::ClearFlt4Load);
    // Any stored value other than 1 or 2 selects button 0, so a stored 7 shows "提示".
    clearFlt_->button(clear == 1 || clear == 2 ? clear : 0)->setChecked(true);
    // UseProxy wins over NotUseProxy, and the system setting is the fallback when neither is set,
    // so exactly one radio button ends up checked.
    if (readBool(keys::UseProxy))
        rdbUseProxy_->setChecked(true);
    else if (readBool(keys::NotUseProxy))
        rdbNotUseProxy_->setChecked(true);
    else
        rdbUseSysProxy_->setChecked(true);
    edtProxyIP_->setText(Q(readText(keys::ProxyIP)));
    edtProxyPort_->setText(Q(readText(keys::ProxyPort)));
    // Set explicitly because toggled fires only on a change. If the explicit proxy button stays
    // unchecked, no signal arrives to disable the fields.
    edtProxyIP_->setEnabled(rdbUseProxy_->isChecked());
    edtProxyPort_->setEnabled(rdbUseProxy_->isChecked());
    // The saved page index is clamped to the existing tabs, 0 to 2 here.
    tabs_->setCurrentIndex(std::clamp(readInt(keys::PageConfig), 0, tabs_->count() - 1));
}

bool TfrmConfig::Apply() {
    // Nothing is written while a field is wrong.
    const QString port = edtProxyPort_->text().trimmed();
    bool number = false;
    const int value = port.toInt(&number);
    // The port is checked when the explicit proxy is on or any port is typed. An empty port with
    // the proxy selected fails, as does 70000; an empty port without the proxy passes.
    if ((rdbUseProxy_->isChecked() || !port.isEmpty()) && (!number || value < 1 || value > 65535)) {
        WarnBox("对不起，代理服务器端口号必须是 1～65535 之间的整数！", this);
        // The last tab is the network page, which holds the port field.
        tabs_->setCurrentIndex(tabs_->count() - 1);
        edtProxyPort_->setFocus();
        edtProxyPort_->selectAll();
        return false;
    }
    TSettingsBase* ini = ctx_.IniFile.get();
    // Without a settings file nothing is written and the context and undo list stay unchanged, yet
    // the dialog counts as applied.
    if (!ini) return true;
    TStatus failed;
    // Keeps only the first failing write; later writes still run.
    const auto keep = [&failed](TStatus st) {
        if (!st && failed) failed = st;
    };
    for (const TCheckKey& c : kGeneralChecks)
        keep(ini->WriteBool(c.Key->Section, c.Key->Key, Check(c.Key->Key)->isChecked()));
    for (const TCheckKey& c : kChipChecks)
        keep(ini->WriteBool(c.Key->Section, c.Key->Key, Check(c.Key->Key)->isChecked()));
    keep(ini->WriteInteger(keys::PageConfig.Section, keys::PageConfig.Key, tabs_->currentIndex()));
    std::string dir = S(edtChipDir_->text().trimmed());
    // The directory is stored with a trailing "/", and an empty field is written as empty.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    keep(ini->WriteString(keys::DefaultChipDir.Section, keys::DefaultChipDir.Key, dir));
    keep(ini->WriteInteger(keys::RedoTimes.Section, keys::RedoTimes.Key, edtRedoTimes_->value()));
    // checkedId is 0, 1 or 2 here because Load always checks one of the three buttons.
    keep(ini->WriteInteger(keys::ClearFlt4Load.Section, keys::ClearFlt4Load.Key, clearFlt_->checkedId()));
    keep(ini->WriteBool(keys::UseProxy.Section, keys::UseProxy.Key, rdbUseProxy_->isChecked()));
    keep(ini->WriteBool(keys::UseSysProxy.Section, keys::UseSysProxy.Key, rdbUseSysProxy_->isChecked()));
    keep(ini->WriteBool(keys::NotUseProxy.Section, keys::NotUseProxy.Key, rdbNotUseProxy_->isChecked()));
    keep(ini->WriteString(keys::ProxyIP.Section, keys::ProxyIP.Key, S(edtProxyIP_->text().trimmed())));
    keep(ini->WriteString(keys::ProxyPort.Section, keys::ProxyPort.Key, S(edtProxyPort_->text().trimmed())));
    // A single warning with the first failure's message covers all failed writes; the context is
    // still updated below.
    if (!failed) WarnBox(failed.Message(), this);

    // An empty directory field leaves the context's directory as it was, even though the settings
    // file now holds it empty.
    ctx_.DefaultChipDir = dir.empty() ? ctx_.DefaultChipDir : dir;
    ctx_.ShowChipInfo = Check(keys::ShowChipInfo.Key)->isChecked();
    ctx_.ShowFltInfo = Check(keys::ShowFltInfo.Key)->isChecked();
    if (undo_) {
        // The ReDo check switches undo on or off, and the spin box value sets its depth.
        undo_->Enabled = Check(keys::ReDo.Key)->isChecked();
        undo_->SetDepth(edtRedoTimes_->value());
    }
    // True only when every write succeeded.
    return failed.Ok();
}

} // namespace qdg::ui
