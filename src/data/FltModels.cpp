/*
 * TFltModels stores named filter-model texts in Sys_FltModel and lists, finds, reads, adds and
 * deletes them by RecID. Lookups by name trim the name, while AddModel stores it as given.
 */
#include "data/FltModels.h"

#include "core/TextUtil.h"

namespace qdg {

TArrFltModel TFltModels::GetModelList() {
    const std::vector<std::vector<TDbValue>> rows =
        dm_.QueryList("SELECT RecID, ModelName, ModelTime FROM Sys_FltModel ORDER BY RecID", {});
    TArrFltModel models;
    for (const auto& row : rows) {
        TFltModel m;
        // Id and time are taken only when the driver returned them as int64 or double; otherwise
        // they stay 0.
        if (const auto* id = std::get_if<std::int64_t>(&row[0])) m.RecID = static_cast<std::int32_t>(*id);
        m.ModelName = TdmLottery::ValueText(row[1]);
        if (const auto* t = std::get_if<double>(&row[2])) m.ModelTime = *t;
        models.push_back(std::move(m));
    }
    return models;
}

std::int32_t TFltModels::GetModelID(const std::string& name) {
    return static_cast<std::int32_t>(
        dm_.QueryInt("SELECT RecID FROM Sys_FltModel WHERE ModelName = ?", 0, {Trim(name)}));
}

std::string TFltModels::GetModelText(std::int32_t recId) {
    return dm_.QueryStr("SELECT ModelText FROM Sys_FltModel WHERE RecID = ?", "", {std::int64_t{recId}});
}

// The change count of the delete tells whether a row went: 0 changes means no model had that id.
TStatus TFltModels::DeleteModel(std::int32_t recId) {
    if (TStatus st = dm_.Exec("DELETE FROM Sys_FltModel WHERE RecID = ?", {std::int64_t{recId}}); !st) return st;
    if (dm_.Db().Changes() == 0) return TStatus::NotFound("模型已不存在（可能已被删除）");
    return {};
}

TStatus TFltModels::AddModel(const std::string& name, const std::string& text) {
    // NOW() is evaluated by the database, so ModelTime is its clock's day number.
    return dm_.Exec("INSERT INTO Sys_FltModel (ModelName, ModelText, ModelTime) VALUES (?, ?, NOW())", {name, text});
}

} // namespace qdg
