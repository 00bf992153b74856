#pragma once
// A label that names its field: the label's buddy is the field, so that a screen reader hears
// the label when the field has the focus (on Linux a list's own name is its current entry, and
// only this relation reaches the reader), and the field's accessible name is the label's text.

class QLabel;
class QWidget;

// Sets the buddy unless the label has one. A buddy makes an ampersand of the label's text a
// shortcut's mark; each is doubled first, so the label still shows its text as it stands.
void LinkLabelToField(QLabel& label, QWidget& field);
