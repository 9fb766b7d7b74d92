#pragma once
// TNValEdit: a one-line edit box that holds a number rather than text.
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

signals:
    // Every character, before the control's own rules; a handler may change
    // Key or cancel it with '\0'. Direct connections only.
    void OnKeyPress(QObject* Sender, char& Key);

private:
    bool FPrmtNegative = true;
    char FLeadingChar = ' ';
    bool FZeroDisplay = false;
    int FMaxDigits = 9;
    int FFixDecimal = -1;
    long double FValue = 0;
    bool FPutAComma = true;
    bool FEnterNext = false;
    bool FArrowNext = false;
    bool FDelAllClear = false;
    QColor FMinusColor;
    bool FDesignMode = false;
};
