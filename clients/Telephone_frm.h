#pragma once

#include <QDialog>
#include <QSqlRecord>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace orv {

class DataGrid;
class Prompter;
class StyledQueryModel;
struct Session;

// The telephone directory: the house's own entries, which can be added, changed and
// deleted here, merged with the clients' numbers, which are kept on the client screen.
class TTelephone_frm : public QDialog {
    Q_OBJECT
public:
    TTelephone_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QToolButton* nbFirst;
    QToolButton* nbPrior;
    QToolButton* nbNext;
    QToolButton* nbLast;
    DataGrid* DBGrid1;
    QPlainTextEdit* DBMemo1;
    QPushButton* btnadd;
    QPushButton* btnedit;
    QPushButton* btnclose;
    QPushButton* btndelete;

    // Reads the list for the search text; a database error is shown and leaves it empty.
    void search(const QString& text);
    QSqlRecord current() const;
    // Puts the list cursor on the own entry sn.
    void locate(int sn);
    void add();
    void edit();
    void remove();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNote();
    void showWrappedNote();
    void move(int row);
    void openSetup(const QString& mode, const QSqlRecord& row);

    Session& m_session;
    Prompter& m_prompter;
    StyledQueryModel* m_model;
};

// Lines of at most maxCol characters where the text allows: a line is broken after its last
// tab, blank or hyphen, and the lines are joined by CR LF.
QString wraptext(const QString& text, int maxCol = 45);

} // namespace orv
