#pragma once

#include "data/DataModule.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qdg {

struct TFltModel {
    std::int32_t RecID = 0;
    std::string ModelName;
    double ModelTime = 0; // day number
};
using TArrFltModel = std::vector<TFltModel>;

// Saved filter models in Sys_FltModel.
class TFltModels {
public:
    explicit TFltModels(TdmLottery& dm) : dm_(dm) {}

    TArrFltModel GetModelList();
    // 0 when there is no model of that (trimmed) name.
    std::int32_t GetModelID(const std::string& name);
    bool ModelExists(const std::string& name) { return GetModelID(name) > 0; }
    std::string GetModelText(std::int32_t recId);
    // NotFound when no model has that id.
    TStatus DeleteModel(std::int32_t recId);
    // Stores the text with the current time; a name's uniqueness is the caller's check.
    TStatus AddModel(const std::string& name, const std::string& text);

private:
    TdmLottery& dm_;
};

} // namespace qdg
