#pragma once
// The settings an entry-field case starts from, for the widget and the model
// alike; the defaults are the field's own.

struct NValSettings {
    int maxDigits = 9;
    int fixDecimal = -1;
    bool prmtNegative = true;
    bool putAComma = true;
    bool zeroDisplay = false;
    char leadingChar = ' ';
};

// Writes the settings to a TNValEdit or an NValModel, at run time.
template <class Field>
void ApplySettings(Field& f, const NValSettings& s)
{
    f.SetMaxDigits(s.maxDigits);
    f.SetFixDecimal(s.fixDecimal);
    f.SetPrmtNegative(s.prmtNegative);
    f.SetPutAComma(s.putAComma);
    f.SetZeroDisplay(s.zeroDisplay);
    f.SetLeadingChar(s.leadingChar);
}
