#pragma once
// The message that a converter does not take settings from the computer.

// "Please set DIP switches to "Controls-PC"." with the caption "Err" and an OK button,
// without an owner window.
void ShowDipSwitchMessage();
