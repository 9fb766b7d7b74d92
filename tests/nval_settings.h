#pragma once
// The settings an entry-field case starts from, for the widget and the model
// alike; the defaults are the field's own.

struct NValSettings {
    int MaxDigits = 9;
    int FixDecimal = -1;
    bool PrmtNegative = true;
    bool PutAComma = true;
    bool ZeroDisplay = false;
    char LeadingChar = ' ';
};

// Writes the settings to a TNValEdit or an NValModel, at run time.
template <class Field>
void ApplySettings(Field& f, const NValSettings& s)
{
    f.SetMaxDigits(s.MaxDigits);
    f.SetFixDecimal(s.FixDecimal);
    f.SetPrmtNegative(s.PrmtNegative);
    f.SetPutAComma(s.PutAComma);
    f.SetZeroDisplay(s.ZeroDisplay);
    f.SetLeadingChar(s.LeadingChar);
}
