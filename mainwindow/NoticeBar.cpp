/*
 * Shows a message below the window's content by making the window taller, and takes that height
 * back when the message goes. Tell shows text that a timer closes; Offer shows text with a button
 * and stays until it is used or dismissed. Both end in Show, and Dismiss undoes its work.
 */
#include "mainwindow/NoticeBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The bar reads as an alert, so that a screen reader speaks it as it shows.
QAccessibleInterface* AlertAccessible(const QString& className, QObject* object)
{
    // Qt asks the factory about other classes too; null leaves those to their usual interfaces.
    if (className != QLatin1String(NoticeBar::staticMetaObject.className()) || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
}

}  // namespace

NoticeBar::NoticeBar(QWidget& window)
    : QFrame(&window),
      window_(window),
      windowSize_(window.size()),
      text_(new QLabel(this)),
      action_(new QPushButton(this)),
      close_(new QPushButton(QStringLiteral("閉じる(&C)"), this))
{
    // A static local, so the factory is installed once however many bars are made.
    [[maybe_unused]] static const bool AlertRoleInstalled = (QAccessible::installFactory(AlertAccessible), true);
    setObjectName(QStringLiteral("NoticeBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    text_->setObjectName(QStringLiteral("NoticeText"));
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    action_->setObjectName(QStringLiteral("NoticeAction"));
    close_->setObjectName(QStringLiteral("NoticeClose"));
    // Pressed by their Alt keys or the mouse, leaving the focus where the
    // user was typing: Tab keeps going between the entry field and the list.
    for (QPushButton* button : {action_, close_}) button->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(action_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    connect(close_, &QPushButton::clicked, this, &NoticeBar::Dismiss);
    connect(action_, &QPushButton::clicked, this, [this] {
        // Taken out before Dismiss, which clears act_. It runs last because it may itself put a
        // new message in the bar, which a later Dismiss would close.
        const std::function<void()> act = std::move(act_);
        Dismiss();
        if (act) act();
    });
    closing_.setSingleShot(true);
    closing_.setInterval(ShownForMs);
    connect(&closing_, &QTimer::timeout, this, &NoticeBar::Dismiss);
    hide();
}

void NoticeBar::Tell(const QString& Text)
{
    act_ = nullptr;
    action_->hide();
    Show(Text);
    closing_.start();
}

void NoticeBar::Offer(const QString& Text, const QString& action, std::function<void()> act)
{
    act_ = std::move(act);
    action_->setText(action);
    action_->show();
    // Stops a timer still running from an earlier Tell, which would otherwise close the offer.
    closing_.stop();
    Show(Text);
}

// Read from the accessible name because the label's text may hold added joiners.
QString NoticeBar::Text() const { return isHidden() ? QString() : accessibleName(); }

void NoticeBar::Show(const QString& text)
{
    // A figure stays on one line with its counter ("30件", "772,000円").
    static const QRegularExpression FigureAndCounter(QStringLiteral("(\\d)(?=[件円行])"));
    // U+2060 forbids a line break: "30件" gets one between 0 and 件.
    text_->setText(QString(text).replace(FigureAndCounter, QStringLiteral("\\1\u2060")));
    setAccessibleName(text);
    // Measured after the text is set. Sizes start from windowSize_, so repeated messages do not
    // add up: a window 600 high with a bar of 50 becomes 650, and the bar sits at 600.
    const int height = heightForWidth(windowSize_.width());
    window_.setFixedSize(windowSize_.width(), windowSize_.height() + height);
    setGeometry(0, windowSize_.height(), windowSize_.width(), height);
    show();
    raise();
    QAccessibleEvent shown(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
}

void NoticeBar::Dismiss()
{
    closing_.stop();
    act_ = nullptr;
    if (isHidden()) return;
    hide();
    window_.setFixedSize(windowSize_);
}
