/*
 * Checks InputKeyAction, which uses the field's current text, the key and the Ctrl state to decide
 * whether a keystroke passes, is swallowed, becomes a comma or confirms the entry.
 */
#include "core/InputRules.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

TEST(InputRulesTest, KeysOfTheInputField) {
    using A = TInputKeyAction;
    struct {
        const char* Text;
        char Key;
        bool Ctrl;
        A Action;
    } cases[] = {
        {"", 'v', true, A::Pass},
        {"", 'X', true, A::Pass},
        {"", 'a', true, A::Pass}, // Ctrl+A selects all (it used to be swallowed)
        {"", 'z', true, A::Pass},
        {"", 'q', true, A::Swallow},
        {"3", ' ', false, A::InsertComma},
        {"3,1", '\r', false, A::InsertComma},
        {"3", '_', false, A::InsertComma},
        {"0,1,2,3,0,1,2,3", '-', false, A::Confirm},   // 7 commas: the separator confirms
        {"0,1,2,3,0,1,2", ',', false, A::InsertComma}, // 6 commas
        {"", '\b', false, A::Pass},
        {"", '(', false, A::Pass},
        {"", '3', false, A::Pass},
        {"", '*', false, A::Pass},
        {"", '4', false, A::Swallow},
        {"", 'a', false, A::Swallow},
    };
    // Separator keys insert a comma until the text holds seven, the number between eight
    // positions; after that the same key confirms.
    for (const auto& c : cases)
        EXPECT_EQ(InputKeyAction(c.Text, c.Key, c.Ctrl), c.Action) << c.Text << " " << c.Key;
}

} // namespace
} // namespace qdg
