#pragma once
// NValModel: the number behind TNValEdit, without a window.
//
// It holds the entry field's settings and its entry state (the value, the
// digits and decimals counted, a point typed, a minus typed) and carries every
// rule that changes them: writing the value and the settings, and the keys
// that edit the number like a calculator display. The text of the field is
// made from the state by Display(); the widget only shows it, beeps, and in
// design mode tells about conflicting settings, through the Hooks.
//
// Invariants, outside reading and after every operation:
//   - 1 <= MaxDigits() <= 15 and -1 <= FixDecimal() < MaxDigits();
//   - DigitCount() <= MaxDigits(); with FixDecimal() n >= 0 the integer digits
//     (DigitCount() - DecimalCount()) are at most MaxDigits() - n and
//     DecimalCount() is at most n;
//   - HasPoint() implies DigitCount() >= 1; DigitCount() 0 without a point is
//     the zero display, whatever small number Value() keeps;
//   - Negative() means a minus is shown: Value() < 0, or a minus typed before
//     a digit (Value() 0); never with PrmtNegative() false after SetValue;
//   - Value() is the number as written or typed, never rounded to the
//     decimals shown; after SetValue its magnitude is at most the largest
//     that MaxDigits() and FixDecimal() allow.
// A key may leave HasPoint() with DecimalCount() 0 (a point typed, no decimal
// yet) and Negative() with Value() 0 (a minus typed, no digit yet); Display()
// shows those states as they stand.
#include <functional>
#include <string>
#include <string_view>

class NValModel {
public:
    // What the model asks of its window. Each may be left empty.
    struct Hooks {
        std::function<void()> Show;  // the state is to be shown now (Display(), ShowsNegative())
        std::function<void()> Beep;  // a key was refused
        // Design mode only: a conflicting setting, with a beep or without.
        std::function<void(bool beep, const char* message)> Tell;
    };
    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // Design mode: conflicts are told through the hooks, or thrown as
    // std::runtime_error whose what() is the Japanese message in UTF-8.
    // Otherwise they are corrected silently.
    bool DesignMode() const { return designMode_; }
    void SetDesignMode(bool on) { designMode_ = on; }
    // While stored settings are read nothing is shown and the counters are
    // not reset by the zero display; Loaded() ends it.
    bool Reading() const { return reading_; }
    void BeginReading() { reading_ = true; }
    void Loaded();

    // ---- settings ----
    int MaxDigits() const { return maxDigits_; }
    void SetMaxDigits(int limit);
    int FixDecimal() const { return fixDecimal_; }  // -1: free decimals
    void SetFixDecimal(int decimals);
    bool PrmtNegative() const { return prmtNegative_; }
    void SetPrmtNegative(bool permitted);
    char LeadingChar() const { return leadingChar_; }
    // Stored only; those below the space become the space. A shown field
    // then writes its value again.
    void SetLeadingChar(char leading);
    bool ZeroDisplay() const { return zeroDisplay_; }
    void SetZeroDisplay(bool on);
    bool PutAComma() const { return putAComma_; }
    void SetPutAComma(bool on);
    bool DelAllClear() const { return delAllClear_; }
    void SetDelAllClear(bool on) { delAllClear_ = on; }

    // ---- the value ----
    long double Value() const { return value_; }
    // Applies the sign rule and the digit limits, counts the digits, shows.
    void SetValue(long double value);
    // The number a text (code page 932 bytes) shows in one of the forms the
    // field accepts: full-width, thousands separators, the leading character
    // or "$" or the yen sign, a sign; 0 for any other text.
    long double TextToValue(std::string_view text) const;

    // ---- the entry state ----
    int DigitCount() const { return digitCount_; }      // integer and decimal; a 0 before the point counts
    int DecimalCount() const { return decimalCount_; }  // decimals shown or typed
    bool HasPoint() const { return hasPoint_; }         // a point shown, possibly with no decimal yet
    bool Negative() const { return negative_; }         // below 0, or a minus typed before any digit
    long double SavedValue() const { return savedValue_; }
    // Keeps the value for Escape (at each focus change).
    void SaveValue() { savedValue_ = value_; }

    // ---- keys; `selected`: the field has a selection, whatever its extent ----
    void DigitKey(int digit, bool selected);
    void MinusKey(bool selected);
    void PointKey(bool selected);
    void BackspaceKey(bool selected);
    void DeleteKey(bool selected);
    void EscapeKey() { SetValue(savedValue_); }

    // ---- the display ----
    // Shows the state again, as it stands (after a change of the colours).
    void ShowAgain() { ShowValue(value_); }
    // The text of the field (code page 932 bytes).
    std::string Display() const;
    // Whether the text is in the colour of negatives.
    bool ShowsNegative() const { return value_ < 0 || negative_; }

private:
    void StoreValue(long double value);
    void ShowValue(long double value);
    void ClearEntry();
    int ValueDigitCount() const;
    void Tell(bool beep, const char* message) const;
    void Beep() const;

    bool prmtNegative_ = true;
    char leadingChar_ = ' ';
    bool zeroDisplay_ = false;
    int maxDigits_ = 9;
    int digitCount_ = 0;
    int decimalCount_ = 0;
    int fixDecimal_ = -1;
    bool hasPoint_ = false;
    long double value_ = 0;
    bool negative_ = false;
    bool putAComma_ = true;
    bool delAllClear_ = false;
    long double savedValue_ = 0;
    bool designMode_ = false;
    bool reading_ = false;
    Hooks hooks_;
};
