#pragma once
// What assistive technology reads of the kit's controls. On this desktop
// the toolkit names a combo box by the value it holds and lets a label's
// name replace its text: a screen reader would then say "00" for the hour
// box, and "Numero della scheda" without the number. Here a combo box is
// named by its caption and reads its text as its value, and a label that
// shows a value says what it is and reads the value.
#include <QString>

class QLabel;

namespace pratelia::kit {

// Installs, once, the accessible interfaces of the kit's combo boxes and
// value labels.
void installAccessibleInterfaces();

// Makes `label` one that shows a value: `name` says what it is, its text is
// read as its value.
void readsAsValue(QLabel *label, const QString &name);

} // namespace pratelia::kit
