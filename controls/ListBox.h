#pragma once
// TListBox: the list widget with the two events a window binds by name: a
// double-click anywhere on it, and each typed character before the list
// handles the key. Only a left click on a row selects; a click below the
// rows or with another button leaves the selection as it is, so that a
// double-click or Enter there still finds the row the user selected. A row
// may carry a name beside its text, painted at the left of the row in a
// quieter colour, cut short before the row's text. The number of rows shows
// in a line under them; a focus mark shows while the list has the focus,
// also when it is empty.
#include <QFont>
#include <QListWidget>
#include <string>

class QLabel;

// A row that a screen reader reads by its name and amount ("山口 花子
// 273,595円"), or by its amount alone when it has no name.
class TListBoxRow : public QListWidgetItem {
public:
    TListBoxRow(const QString& text, const QString& name);
    QVariant data(int role) const override;
};

class TListBox : public QListWidget {
    Q_OBJECT
public:
    // A row's name (QString) is kept in this role, never in its text.
    static constexpr int NameRole = Qt::UserRole + 1;
    static constexpr int RowHeight = 15;

    explicit TListBox(QWidget* parent = nullptr);
    ~TListBox() override;
    TListBox(const TListBox&) = delete;
    TListBox& operator=(const TListBox&) = delete;

    // The characters typed here that target takes instead: the focus moves
    // there and the key acts there, after OnKeyPress has seen it.
    void ForwardTyping(QWidget* target, std::string characters);
    // The row count is a caption, not a figure: it takes face's families
    // (the window's captions' face) at the height of its line, while the
    // rows keep the list's fixed-pitch face.
    void SetRowCountFace(QFont face);

signals:
    // A left double-click anywhere in the list, on a row or below the rows.
    void OnDblClick();
    // Every typed character (Enter is 13); a handler may cancel it with
    // '\0', and then the list does not see the key. Direct connections only.
    void OnKeyPress(QObject* Sender, char& Key);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowRowCount();

    QLabel* rowCount_;
    QWidget* typingTarget_ = nullptr;
    std::string typedThere_;
};
