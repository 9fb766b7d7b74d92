#include "controls/NValEdit.h"

// Placeholder until the value model lands: holds the number and shows it plainly.
TNValEdit::TNValEdit(QWidget* parent) : QLineEdit(parent) { setAlignment(Qt::AlignRight); }
long double TNValEdit::Value() const { return FValue; }
void TNValEdit::SetValue(long double A) { FValue = A; setText(QString::number(static_cast<double>(A), 'f', 0)); }
long double TNValEdit::TextToValue(std::string_view) const { return 0; }
void TNValEdit::Loaded() { SetValue(FValue); }
bool TNValEdit::DesignMode() const { return FDesignMode; }
void TNValEdit::SetDesignMode(bool on) { FDesignMode = on; }
void TNValEdit::SetMaxDigits(int M) { FMaxDigits = M; }
void TNValEdit::SetPrmtNegative(bool B) { FPrmtNegative = B; }
void TNValEdit::SetFixDecimal(int n) { FFixDecimal = n; }
void TNValEdit::SetLeadingChar(char c) { FLeadingChar = c; }
void TNValEdit::SetZeroDisplay(bool on) { FZeroDisplay = on; }
void TNValEdit::SetPutAComma(bool on) { FPutAComma = on; }
void TNValEdit::SetMinusColor(const QColor& c) { FMinusColor = c; }
