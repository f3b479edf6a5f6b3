// The Workshop's test tools: a button that opens a panel with the save's gold and gems, a grant
// of gold through the save's ordinary (asking) path, a grant of the starter units, every owned
// unit's upgrade level set at once, the attendance calendar's and the quest record's inspector
// commands, and a beginner package posted to the mailbox.
#pragma once

#include "scenes/kit/widget.h"

namespace keg {

// Needs the save store, which it places when the scene has none.
void BuildTestTools(kit::Widget screen);

}  // namespace keg
