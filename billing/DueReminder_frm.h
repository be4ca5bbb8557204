#pragma once

#include "StyledQueryModel.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orv {

class DataGrid;
class KeyedList;
class Prompter;
struct Session;

// The reminder list under the grid: a tick per invoice, and per contract row a tick that
// stands for all its invoices. Every invoice is ticked when the list is read.
class ReminderListModel : public StyledQueryModel {
public:
    struct Choice {
        int sn = 0;
        QString client;
        QStringList invoices;
    };

    explicit ReminderListModel(QObject* parent = nullptr);

    // Reads the rows; throws DbError.
    void fill(const QString& text, const QVariantMap& binds);
    // The contract rows with at least one invoice ticked, in the list's order.
    QList<Choice> choices() const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    int kind(int row) const;
    int sn(int row) const;
    QString invNo(int row) const;

    QHash<int, QStringList> m_invoicesOf;
    QHash<int, int> m_headingOf;
    QHash<int, QString> m_clientOf;
    QList<int> m_order;
    QSet<QString> m_unticked;
};

// Overdue invoices by contract row, and reminders of them by SMS and e-mail: one message
// per contract row and channel a day, each logged per invoice.
class TDueReminder_frm : public QDialog {
    Q_OBJECT
public:
    TDueReminder_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TDueReminder_frm() override;

    // Reads the list with the filters; false when refused or failed.
    bool refresh();
    // Sends the ticked invoices' reminders after the user's Yes, says what became of each,
    // and reads the list again.
    void send();

    QLineEdit* txtdays;
    QLineEdit* txtnotreminded;
    KeyedList* cbostaff;
    KeyedList* cbofirm;
    QCheckBox* chksms;
    QCheckBox* chkemail;
    QPushButton* btnrefresh;
    QPushButton* btnsend;
    DataGrid* DBGrid1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void opening();
    bool readDays(QLineEdit* field, const QString& caption, int* days);
    void showColumns();

    Session& m_session;
    Prompter& m_prompter;
    ReminderListModel* m_rows;
    bool m_opened = false;
};

} // namespace orv
