#pragma once

#include <string_view>

namespace qdg {

// What the compound-bet input field does with a typed key.
enum class TInputKeyAction {
    Pass,        // the key goes into the field as typed
    InsertComma, // the key is replaced by ","
    Confirm,     // the key confirms the dialog as OK does
    Swallow,     // the key is dropped
};

// Key rules of the input field: Ctrl+C/V/W/X pass; Enter, blank, ",", "-"
// and "_" become "," while the text holds fewer than `maxCommas` commas and
// confirm otherwise; backspace, "#", "(", ")", "*" and "0".."3" pass; every
// other key is dropped. Enter is '\r' or '\n', backspace '\b'.
TInputKeyAction InputKeyAction(std::string_view editText, char key, bool ctrl, int maxCommas = 7);

} // namespace qdg
