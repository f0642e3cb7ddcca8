#pragma once

// Small builders the result-tool dialogs share.
#include "core/ProgramContext.h"
#include "core/SettingsBase.h"
#include "core/TextUtil.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "workbench/Workbench.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace qdg::ui::tools {

inline TSettingsBase* Ini() {
    return Bench().Context() ? Bench().Context()->IniFile.get() : nullptr;
}

// A named radio button added to `into`.
inline QRadioButton* Radio(QWidget* parent, const char* caption, const char* name, QLayout* into) {
    auto* r = new QRadioButton(Q(caption), parent);
    r->setObjectName(Q(name));
    into->addWidget(r);
    return r;
}

// "第1场主队" .. "第4场客队".
inline QComboBox* PositionBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(Q(name));
    for (int p = 1; p <= 8; ++p)
        box->addItem(PositionName(p));
    return box;
}

// A whole number typed in an edit; an empty edit reads as 0.
inline bool ReadInt(const QLineEdit* edit, std::int64_t& value) {
    std::int32_t v = 0;
    if (!TryParseInt("0" + Trim(S(edit->text())), v)) return false;
    value = v;
    return true;
}

} // namespace qdg::ui::tools
