#pragma once
// TNValEdit: a one-line edit box that holds a number rather than text.
//
// The number (Value) is the only content: the box shows the control's own
// text of it, right-aligned, with thousands separators, an optional leading
// character and a colour of its own for negatives. In design mode
// (SetDesignMode) conflicting settings are reported (a beep and a message box,
// or an exception whose what() is the Japanese message in UTF-8); otherwise
// they are corrected silently.
//
// The number and its rules live in NValModel; the control adds the window:
// key and mouse events, focus, the text colour, the clipboard and undo.
#include <QColor>
#include <QLineEdit>
#include <string_view>

#include "core/NValModel.h"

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
    void Loaded();                                         // after the stored settings were applied
    bool DesignMode() const;                               // conflicting settings are reported, not corrected
    void SetDesignMode(bool on);
    // Stored settings are about to be applied: every property write keeps its
    // rules, but nothing is shown until Loaded().
    void BeginReading();

    int MaxDigits() const { return FModel.MaxDigits(); }
    void SetMaxDigits(int M) { FModel.SetMaxDigits(M); }
    bool PrmtNegative() const { return FModel.PrmtNegative(); }
    void SetPrmtNegative(bool B) { FModel.SetPrmtNegative(B); }
    int FixDecimal() const { return FModel.FixDecimal(); }
    void SetFixDecimal(int n) { FModel.SetFixDecimal(n); }
    bool DelAllClear() const { return FModel.DelAllClear(); }
    void SetDelAllClear(bool on) { FModel.SetDelAllClear(on); }
    char LeadingChar() const { return FModel.LeadingChar(); }
    void SetLeadingChar(char c);
    bool ZeroDisplay() const { return FModel.ZeroDisplay(); }
    void SetZeroDisplay(bool on) { FModel.SetZeroDisplay(on); }
    bool PutAComma() const { return FModel.PutAComma(); }
    void SetPutAComma(bool on) { FModel.SetPutAComma(on); }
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
    friend struct TNValEditProbe;  // tests read the entry state

    void ShowValue();
    void TextWritten();
    QColor TextColour() const;
    void PaintTextColour(const QColor& colour);
    void TrackTextColour();
    void ReportInDesign(bool beep, const char* message) const;

    bool KeyDown(int key);
    void PassKeyOn(QKeyEvent* e);
    void KeyPress(char Key);
    void MoveFocus(bool next);
    int SelStart() const;

    void BaseEdit(void (QLineEdit::*operation)());
    void CutValue();
    void PasteValue();
    void ClearValue();
    void UndoValue();

    NValModel FModel;
    bool FMouseActivated = false;
    bool FDblClicked = false;
    bool FEnterNext = false;
    bool FArrowNext = false;
    bool FParseSetText = false;  // a text set from outside is read back into the value
    QColor FMinusColor;
    QColor FNormalColor;
    bool FColorChanging = false;  // the control itself is changing the text colour
    bool FAutoSelect = true;
};
