/*
 * Maps a key typed into the compound-bet input field to an action. With Ctrl held, only A, Z, C,
 * V, W and X of either case pass; without it, separators become commas up to maxCommas and a few
 * symbols and digits pass.
 */
#include "core/InputRules.h"

#include <algorithm>

namespace qdg {

TInputKeyAction InputKeyAction(std::string_view editText, char key, bool ctrl, int maxCommas) {
    if (ctrl) {
        switch (key) {
        case 'a': // select all, as in every edit
        case 'A':
        case 'z': // undo typing
        case 'Z':
        case 'c':
        case 'C':
        case 'v':
        case 'V':
        case 'w':
        case 'W':
        case 'x':
        case 'X':
            return TInputKeyAction::Pass;
        default:
            return TInputKeyAction::Swallow;
        }
    }
    switch (key) {
    case '\r':
    case '\n':
    case ' ':
    case ',':
    case '-':
    case '_': {
        // With the default 7, a text already holding 7 commas makes any separator confirm the
        // dialog.
        long commas = std::count(editText.begin(), editText.end(), ',');
        return commas < maxCommas ? TInputKeyAction::InsertComma : TInputKeyAction::Confirm;
    }
    case '\b':
    case '#':
    case '(':
    case ')':
    case '*':
    case '0':
    case '1':
    case '2':
    case '3':
        return TInputKeyAction::Pass;
    default:
        return TInputKeyAction::Swallow;
    }
}

} // namespace qdg
