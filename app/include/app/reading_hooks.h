// What the command side needs of the reading state machine, wired by it when it is built.
#pragma once

namespace reading_hooks {

void Set(bool (*inMenuMode)(), void (*softwareTrigger)(bool));
bool InMenuMode();
void SoftwareTrigger(bool on);

}  // namespace reading_hooks
