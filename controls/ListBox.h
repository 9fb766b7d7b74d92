#pragma once
// TListBox: the list widget with the two events a window binds by name: a
// double-click anywhere on it, and each typed character before the list
// handles the key. A row may carry a name beside its text, painted at the
// left of the row in a quieter colour, cut short before the row's text.
#include <QListWidget>

class TListBox : public QListWidget {
    Q_OBJECT
public:
    // A row's name (QString) is kept in this role, never in its text.
    static constexpr int NameRole = Qt::UserRole + 1;
    static constexpr int RowHeight = 15;

    explicit TListBox(QWidget* parent = nullptr);

signals:
    // A left double-click anywhere in the list, on a row or below the rows.
    void OnDblClick();
    // Every typed character (Enter is 13); a handler may cancel it with
    // '\0', and then the list does not see the key. Direct connections only.
    void OnKeyPress(QObject* Sender, char& Key);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
};
