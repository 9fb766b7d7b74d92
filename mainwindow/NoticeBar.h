#pragma once
// A short message inside the window, below its controls: what the last
// import or save did, or an offer with a button of its own. The window's
// controls stay where they are; the window grows by the bar's height only
// while the bar shows. A screen reader reads the message as an alert.
#include <QFrame>
#include <QSize>
#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;

class NoticeBar : public QFrame {
    Q_OBJECT
public:
    // Placed below what window shows at its fixed size now.
    explicit NoticeBar(QWidget& window);

    // Shows Text with 閉じる; it closes itself after a while.
    void Tell(const QString& Text);
    // Shows Text with a button action that runs act (and closes the bar),
    // and 閉じる; it stays until one of them is pressed or the next message.
    void Offer(const QString& Text, const QString& action, std::function<void()> act);

    // The message shown; "" while the bar is hidden.
    QString Text() const;

public slots:
    void Dismiss();

private:
    static constexpr int ShownForMs = 10000;  // of a message without an offer

    void Show(const QString& text);

    QWidget& window_;
    QSize windowSize_;  // without the bar
    QLabel* text_;
    QPushButton* action_;
    QPushButton* close_;
    std::function<void()> act_;
    QTimer closing_;
};
