#pragma once
// TNValEdit: a one-line edit box that holds a number rather than text.
//
// The number (Value) is the only content: the box shows the control's own
// text of it, right-aligned, with thousands separators, an optional leading
// character and a colour of its own for negatives. A form designer puts the
// control in design mode, where conflicting settings are reported (a beep and
// a message box, or an exception whose what() is the Japanese message in
// UTF-8); at run time they are corrected silently.
#include <QColor>
#include <QLineEdit>
#include <string_view>

class TNValEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int MaxDigits READ MaxDigits WRITE SetMaxDigits)
    Q_PROPERTY(bool PrmtNegative READ PrmtNegative WRITE SetPrmtNegative)
    Q_PROPERTY(int FixDecimal READ FixDecimal WRITE SetFixDecimal)
    Q_PROPERTY(bool DelAllClear READ DelAllClear WRITE SetDelAllClear)
    Q_PROPERTY(char LeadingChar READ LeadingChar WRITE SetLeadingChar)
    Q_PROPERTY(bool ZeroDisplay READ ZeroDisplay WRITE SetZeroDisplay)
    Q_PROPERTY(bool PutAComma READ PutAComma WRITE SetPutAComma)
    Q_PROPERTY(bool EnterNext READ EnterNext WRITE SetEnterNext)
    Q_PROPERTY(bool ArrowNext READ ArrowNext WRITE SetArrowNext)
    Q_PROPERTY(QColor MinusColor READ MinusColor WRITE SetMinusColor)
public:
    explicit TNValEdit(QWidget* parent = nullptr);
    long double Value() const;
    void SetValue(long double A);
    long double TextToValue(std::string_view Text) const;  // code page 932 bytes
    void Loaded();                 // after the stored settings were applied
    bool DesignMode() const;       // a form designer is editing the control
    void SetDesignMode(bool on);
    // Stored settings are about to be applied: every property write keeps its
    // rules, but nothing is shown until Loaded().
    void BeginReading();

    int MaxDigits() const { return FMaxDigits; }
    void SetMaxDigits(int M);
    bool PrmtNegative() const { return FPrmtNegative; }
    void SetPrmtNegative(bool B);
    int FixDecimal() const { return FFixDecimal; }
    void SetFixDecimal(int n);
    bool DelAllClear() const { return FDelAllClear; }
    void SetDelAllClear(bool on) { FDelAllClear = on; }
    char LeadingChar() const { return FLeadingChar; }
    void SetLeadingChar(char c);
    bool ZeroDisplay() const { return FZeroDisplay; }
    void SetZeroDisplay(bool on);
    bool PutAComma() const { return FPutAComma; }
    void SetPutAComma(bool on);
    bool EnterNext() const { return FEnterNext; }
    void SetEnterNext(bool on) { FEnterNext = on; }
    bool ArrowNext() const { return FArrowNext; }
    void SetArrowNext(bool on) { FArrowNext = on; }
    QColor MinusColor() const { return FMinusColor; }
    void SetMinusColor(const QColor& c);
    // A focus gain from the keyboard selects the whole text.
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool on) { FAutoSelect = on; }
    // Input methods are off: a composed text never enters the field.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // Every character, before the control's own rules; a handler may change
    // Key or cancel it with '\0'. Direct connections only.
    void OnKeyPress(QObject* Sender, char& Key);

protected:
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    friend struct TNValEditProbe;  // tests read the entry counters

    void StoreValue(long double V);
    void ShowValue(long double V);
    void TextWritten();
    QColor TextColour() const;
    void PaintTextColour(const QColor& colour);
    void TrackTextColour();
    int ValueDigitCount() const;
    void ReportInDesign(bool beep, const char* message) const;

    bool KeyDown(int key);
    void PassKeyOn(QKeyEvent* e);
    void KeyPress(char Key);
    void ClearEntry();
    void DigitKey(int d);
    void MinusKey();
    void PointKey();
    void BackspaceKey();
    void MoveFocus(bool next);
    int SelStart() const;

    void BaseEdit(void (QLineEdit::*operation)());
    void CutValue();
    void PasteValue();
    void ClearValue();
    void UndoValue();

    bool FPrmtNegative = true;
    char FLeadingChar = ' ';
    bool FZeroDisplay = false;
    int FMaxDigits = 9;
    int FDigitCount = 0;     // digits shown or typed, integer and decimal (a 0 before the point counts)
    int FDecimalCount = 0;   // decimals shown or typed
    int FFixDecimal = -1;
    bool FHasPoint = false;  // a point is shown, possibly with no decimal typed yet
    long double FValue = 0;
    bool FNegative = false;  // below 0, or a minus typed before any digit
    bool FMouseActivated = false;
    bool FDblClicked = false;
    bool FPutAComma = true;
    bool FEnterNext = false;
    bool FArrowNext = false;
    long double FSavedValue = 0;  // Escape goes back to it
    bool FParseSetText = false;   // a text set from outside is read back into the value
    bool FDelAllClear = false;
    QColor FMinusColor;
    QColor FNormalColor;
    bool FColorChanging = false;  // the control itself is changing the text colour
    bool FAutoSelect = true;
    bool FDesignMode = false;
    bool FReading = false;
};
