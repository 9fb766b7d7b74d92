#include "controls/NValEdit.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <utility>

#include "rtl/Cp932.h"
#include "widgets/Beep.h"
#include "widgets/Clipboard.h"
#include "widgets/KeyChar.h"
#include "widgets/MessageBox.h"

namespace {

// Key sequences with which the base edit would change its text or copy.
constexpr QKeySequence::StandardKey TextEditingKeys[] = {
    QKeySequence::Copy,
    QKeySequence::Cut,
    QKeySequence::Paste,
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteCompleteLine,
};

// A context menu over the field, a dialog or box the program opens, or
// another window of it takes the focus only for a while: for the user it
// never left the field, which keeps a half-typed amount as it was (its
// text, caret and selection, and the amount Escape returns to).
bool FocusStaysInField(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

}  // namespace

TNValEdit::TNValEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);  // a dropped text would be inserted by the base edit
    FNormalColor = FMinusColor = TextColour();
    FModel.SetHooks({[this] { ShowValue(); }, [] { rtl::MessageBeep(); },
                     [this](bool beep, const char* message) { ReportInDesign(beep, message); }});
    connect(this, &QLineEdit::textChanged, this, &TNValEdit::TextWritten);
}

long double TNValEdit::Value() const { return FModel.Value(); }
void TNValEdit::SetValue(long double A) { FModel.SetValue(A); }
long double TNValEdit::TextToValue(std::string_view Text) const { return FModel.TextToValue(Text); }

bool TNValEdit::DesignMode() const { return FModel.DesignMode(); }
void TNValEdit::SetDesignMode(bool on) { FModel.SetDesignMode(on); }

void TNValEdit::BeginReading() { FModel.BeginReading(); }

void TNValEdit::Loaded()
{
    FMouseActivated = FDblClicked = FParseSetText = false;
    FModel.Loaded();
}

// Paints the model's state: the colour, then the text (written only when it
// changes), the caret at the end.
void TNValEdit::ShowValue()
{
    if (FMinusColor != FNormalColor) PaintTextColour(FModel.ShowsNegative() ? FMinusColor : FNormalColor);
    const QString shown = rtl::FromCp932(FModel.Display());
    FParseSetText = false;
    if (shown != text()) setText(shown);
    FParseSetText = true;
    setCursorPosition(static_cast<int>(text().size()));
}

// Every text written marks the control modified, as typing would. A text
// set from outside is read back as a number once the control has shown its
// own text; ShowValue and the base edit's own edits clear FParseSetText
// while they write.
void TNValEdit::TextWritten()
{
    if (FModel.Reading()) return;
    setModified(true);
    if (!FParseSetText || parentWidget() == nullptr) return;
    FModel.SetValue(FModel.TextToValue(rtl::ToCp932(text())));
    setCursorPosition(static_cast<int>(text().size()));
}

void TNValEdit::ReportInDesign(bool beep, const char* message) const
{
    if (beep) rtl::MessageBeep();
    rtl::ShowMessage(QString::fromUtf8(message));
}

void TNValEdit::SetLeadingChar(char c)
{
    FModel.SetLeadingChar(c);
    if (parentWidget() != nullptr) FModel.SetValue(FModel.Value());
}

void TNValEdit::SetMinusColor(const QColor& c)
{
    FMinusColor = c;
    FModel.ShowAgain();
}

// The font colour of the box: the palette's text colour.
QColor TNValEdit::TextColour() const { return palette().color(QPalette::Active, QPalette::Text); }

void TNValEdit::PaintTextColour(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::Text, colour);
    p.setColor(QPalette::Inactive, QPalette::Text, colour);
    FColorChanging = true;
    setPalette(p);
    FColorChanging = false;
}

void TNValEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) TrackTextColour();
}

// A colour given from outside becomes the colour of numbers that are not
// negative; while a negative is shown the box keeps MinusColor.
void TNValEdit::TrackTextColour()
{
    if (FColorChanging) return;
    const QColor colour = TextColour();
    const bool negativeShown = FModel.ShowsNegative();
    if (colour == FNormalColor && !negativeShown) return;
    if (FNormalColor == FMinusColor) {  // no colour of their own for negatives: both follow
        FNormalColor = FMinusColor = colour;
        if (FModel.DesignMode()) FModel.ShowAgain();
        return;
    }
    if (!negativeShown) {
        FNormalColor = colour;
        return;
    }
    if (colour == FMinusColor) return;
    FNormalColor = colour;
    PaintTextColour(FMinusColor);
}

// ---- keyboard ----

// A key press is first a key-down (Backspace, Delete, Escape, Enter, arrows,
// Home), then the character it types, which OnKeyPress sees before the rules.
void TNValEdit::keyPressEvent(QKeyEvent* e)
{
    const bool handled = KeyDown(e->key());
    if (handled) e->accept();
    else PassKeyOn(e);

    const auto typed = rtl::TypedCharacter(*e);
    if (!typed) return;
    KeyPress(*typed);
    // The character was consumed here; an Enter passed on stays as the base
    // edit left it, so that a dialog's default button can still take it.
    if (*typed != '\r') e->accept();
}

// The key-down rules; Shift and Ctrl are not examined. True when the key was
// handled here and goes no further.
bool TNValEdit::KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
        if (!isReadOnly()) FModel.BackspaceKey(hasSelectedText());
        return true;
    case Qt::Key_Delete:
        if (!isReadOnly()) FModel.DeleteKey(hasSelectedText());
        return true;
    case Qt::Key_Escape:
        if (!isReadOnly()) FModel.EscapeKey();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!FEnterNext) return false;
        MoveFocus(true);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!FArrowNext) return false;
        MoveFocus(key == Qt::Key_Down);
        return true;
    case Qt::Key_Home: selectAll(); return true;
    case Qt::Key_Left:  // the caret never moves left into the number
        return true;
    default: return false;
    }
}

// Keys passed on move the base edit's caret and selection; the base edit
// never changes the text by itself. Shift+Insert and Ctrl+Insert are the
// edit's paste and copy.
void TNValEdit::PassKeyOn(QKeyEvent* e)
{
    const auto modifiers = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (e->key() == Qt::Key_Insert && modifiers == Qt::ShiftModifier) {
        if (!isReadOnly()) PasteValue();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Insert && modifiers == Qt::ControlModifier) {
        copy();
        e->accept();
        return;
    }
    for (const auto editing : TextEditingKeys) {
        if (e->matches(editing)) return;  // its character, if any, takes the control's own route
    }
    QKeyEvent withoutText(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                          e->nativeModifiers(), QString(), e->isAutoRepeat(), static_cast<quint16>(e->count()),
                          e->device());
    QLineEdit::keyPressEvent(&withoutText);
    e->setAccepted(withoutText.isAccepted());
}

// The character rules, on what OnKeyPress leaves of the character.
void TNValEdit::KeyPress(char Key)
{
    emit OnKeyPress(this, Key);
    if (Key == '\x03') {
        copy();
        return;
    }
    if (isReadOnly()) return;
    switch (Key) {
    case '\x16': PasteValue(); break;
    case '\x18': CutValue(); break;
    case '\x1a': UndoValue(); break;
    case '-': FModel.MinusKey(hasSelectedText()); break;
    case '.': FModel.PointKey(hasSelectedText()); break;
    default:
        if (Key >= '0' && Key <= '9') FModel.DigitKey(Key - '0', hasSelectedText());
        break;  // any other character means nothing here
    }
}

void TNValEdit::MoveFocus(bool next) { focusNextPrevChild(next); }

int TNValEdit::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

// ---- clipboard, undo, input methods ----

// Lets the base edit change the text without the change being read back as
// a text set from outside.
void TNValEdit::BaseEdit(void (QLineEdit::*operation)())
{
    const bool parse = std::exchange(FParseSetText, false);
    (this->*operation)();
    FParseSetText = parse;
}

// Whatever part was selected, the whole number goes.
void TNValEdit::CutValue()
{
    BaseEdit(&QLineEdit::cut);
    SetValue(0);
}

// The clipboard text is never inserted: it replaces the number when it is one.
void TNValEdit::PasteValue()
{
    const auto pasted = rtl::ClipboardText();
    SetValue(pasted ? TextToValue(*pasted) : 0);
}

void TNValEdit::ClearValue()
{
    if (hasSelectedText()) BaseEdit(&QLineEdit::del);
    SetValue(0);
}

void TNValEdit::UndoValue()
{
    BaseEdit(&QLineEdit::undo);
    SetValue(TextToValue(rtl::ToCp932(text())));
}

QVariant TNValEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled) return false;
    return QLineEdit::inputMethodQuery(query);
}

void TNValEdit::inputMethodEvent(QInputMethodEvent* e) { e->accept(); }

void TNValEdit::contextMenuEvent(QContextMenuEvent* e)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    menu->addAction(QStringLiteral("元に戻す"), this, &TNValEdit::UndoValue)->setEnabled(editable && isUndoAvailable());
    menu->addSeparator();
    menu->addAction(QStringLiteral("切り取り"), this, &TNValEdit::CutValue)->setEnabled(editable && selected);
    menu->addAction(QStringLiteral("コピー"), this, &QLineEdit::copy)->setEnabled(selected);
    menu->addAction(QStringLiteral("貼り付け"), this, &TNValEdit::PasteValue)
        ->setEnabled(editable && rtl::ClipboardHasText());
    menu->addAction(QStringLiteral("削除"), this, &TNValEdit::ClearValue)->setEnabled(editable && selected);
    menu->addSeparator();
    menu->addAction(QStringLiteral("すべて選択"), this, &QLineEdit::selectAll)
        ->setEnabled(!text().isEmpty() && selectedText() != text());
    menu->popup(e->globalPos());
}

// ---- focus and mouse ----

void TNValEdit::focusInEvent(QFocusEvent* e)
{
    // The base edit would select all on a Tab focus by itself; AutoSelect decides here.
    const Qt::FocusReason reason = e->reason();
    const bool baseSelects =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QFocusEvent forBase(e->type(), baseSelects ? Qt::OtherFocusReason : reason);
    QLineEdit::focusInEvent(&forBase);
    if (FocusStaysInField(reason)) return;

    FModel.SaveValue();
    setAttribute(Qt::WA_InputMethodEnabled, false);
    if (FAutoSelect && !FMouseActivated && reason != Qt::MouseFocusReason) selectAll();
    FMouseActivated = false;
}

void TNValEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (FocusStaysInField(e->reason())) return;
    FModel.SaveValue();
    FMouseActivated = false;
    FModel.SetValue(FModel.Value());
}

void TNValEdit::mousePressEvent(QMouseEvent* e)
{
    FMouseActivated = true;
    QLineEdit::mousePressEvent(e);
}

void TNValEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    FDblClicked = true;
}

// A click never leaves the caret or a partial selection inside the number:
// only a selection of the whole text survives it. A double-click keeps the
// base edit's selection.
void TNValEdit::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton)
        QWidget::mouseReleaseEvent(e);  // NOLINT(bugprone-parent-virtual-call): the base edit would paste the selection
    else QLineEdit::mouseReleaseEvent(e);
    if (!FDblClicked) {
        const int length = static_cast<int>(text().size());
        const bool wholeSelected = SelStart() == 0 && selectionLength() == length;
        setCursorPosition(length);
        if (wholeSelected) selectAll();
    }
    FDblClicked = false;
}
