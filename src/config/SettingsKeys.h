#pragma once

namespace qdg {

// A key of the settings file with its default value as stored text.
struct TSettingKey {
    const char* Section;
    const char* Key;
    const char* Default;
};

// The catalogue of settings keys. Windows and operations read and write their
// settings through these entries, so every default is stated once.
namespace keys {

inline constexpr const char* kSystem = "SYSTEM";

// Settings window, "SYSTEM" section.
inline constexpr TSettingKey PageConfig{kSystem, "pageConfig", "0"};
inline constexpr TSettingKey ShowExceed{kSystem, "chkShowExceed", "1"};
inline constexpr TSettingKey AutoUpdate{kSystem, "autoupdate", "0"};
// Default is the program folder + "User/", filled in at start-up.
inline constexpr TSettingKey DefaultChipDir{kSystem, "DefaultChipDir", ""};
inline constexpr TSettingKey ShowChipInfo{kSystem, "ShowChipInfo", "1"};
inline constexpr TSettingKey ShowFltInfo{kSystem, "ShowFltInfo", "1"};
inline constexpr TSettingKey UncombineBeforeFlt{kSystem, "UncombineBeforeFlt", "0"};
inline constexpr TSettingKey AutoLoadProj{kSystem, "AutoLoadProj", "1"};
inline constexpr TSettingKey ReDo{kSystem, "chkReDo", "1"};
inline constexpr TSettingKey RedoTimes{kSystem, "edtRedoTimes", "5"};
inline constexpr TSettingKey ClearFlt4Load{kSystem, "ClearFlt4Load", "0"};
inline constexpr TSettingKey UseProxy{kSystem, "rdbUseProxy", "0"};
inline constexpr TSettingKey ProxyIP{kSystem, "edtProxyIP", ""};
inline constexpr TSettingKey ProxyPort{kSystem, "edtProxyPort", ""};
inline constexpr TSettingKey UseSysProxy{kSystem, "rdbUseSysProxy", "1"};
inline constexpr TSettingKey NotUseProxy{kSystem, "rdbNotUseProxy", "0"};

// The day of the last successful odds and media update, "yyyymmdd".
inline constexpr TSettingKey LastUpdate{"qx_qdg", "LastUpdate", ""};
// Data service addresses: ";"-separated list and the index of the one in use.
inline constexpr TSettingKey DatUrl{kSystem, "daturl", ""};
inline constexpr TSettingKey UsLast{kSystem, "uslast", "0"};
// Used when "daturl" holds no usable list.
inline constexpr TSettingKey DefaultDataUrl{kSystem, "DefaultDataUrl", "https://data.qxnet.example/qdg/"};

// The purchase service: its base address (empty: the data service's + "pay/")
// and this program's site identifier there.
inline constexpr TSettingKey PayUrl{kSystem, "payurl", ""};
inline constexpr TSettingKey PaySid{kSystem, "paysid", "10000000001"};

// The remembered login: the tick "自动保存密码" and the last member name. The
// password itself lives in the desktop keyring, never in this file.
inline constexpr TSettingKey RecPswd{"VevIrevid", "RecPswd", "0"};
inline constexpr TSettingKey LastUser{"VevIrevid", "LastUser", ""};

// Key of the scrambled start parameter (member name and password). It must
// equal the key of the program that starts qdg with a parameter.
inline constexpr TSettingKey StartParamKey{kSystem, "StartParamKey", "qx5318z"};

inline constexpr TSettingKey FltItemHint{kSystem, "FltItemHint", "1"};
inline constexpr TSettingKey PosReAll{kSystem, "PosReAll", "0"};
inline constexpr TSettingKey PosReCheck{kSystem, "PosReCheck", "0"};

// Other windows.
inline constexpr TSettingKey ValidateAChip{"frmFltValidate", "edtAChip", "01230123"};
// The accuracy ranges of the hit-count dialog: margins below and above the expected hits.
inline constexpr TSettingKey ShotAccuracyMin{"FltSet", "zqd_min", "2.0"};
inline constexpr TSettingKey ShotAccuracyMax{"FltSet", "zqd_max", "2.0"};
inline constexpr TSettingKey DefaultIssues{"LotStat", "DefaultIssues", "30"};
inline constexpr TSettingKey LineWide{"LotStat", "LineWide", "1"};
inline constexpr TSettingKey GraphBgColor{"LotStat", "GraphBgColor", "16777215"};
inline constexpr TSettingKey LineColor1{"LotStat", "LineColor1", "255"};
inline constexpr TSettingKey GraphAdSize{"LotStat", "GraphAdSize", "16"};
// The batch assistant: coverage in percent and the outlier box.
inline constexpr TSettingKey OverlayRate{"BatFltSet", "OverlayRate", "100"};
inline constexpr TSettingKey DeleteSup{"BatFltSet", "DeleteSup", "0"};
inline constexpr TSettingKey MtTzRange{"frmMTTZ", "Range", "100"};
inline constexpr TSettingKey MtEditAutoCount{"MtEdit", "AutoCount", "1"};

// Plug-in registries: one key per plug-in.
inline constexpr const char* kFilterPlugins = "过滤插件";
inline constexpr const char* kFunctionPlugins = "功能插件";

} // namespace keys
} // namespace qdg
