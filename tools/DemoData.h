#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace orv {

// The database already holds clients or transactions; nothing was written.
class DemoDataRefused : public std::runtime_error {
public:
    explicit DemoDataRefused(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

struct DemoSummary {
    QStringList fiscalYears;            // labels, oldest first
    QList<QPair<QString, qint64>> rows; // rows written, per table
    QStringList users;                  // demo logins; each one's password is its own name
};

// Fills a database made by "orvante-db init" with the clients, staff, bills, receipts,
// visits and attendance of a software house, up to today. Scale 1 is a house of about 500
// client sites over the last 3 fiscal years; scale 10 about 5,000 sites over 10 years
// (fiscal years: 3 x scale, at least 2, at most 10; everything else grows with the
// scale). The same seed on the same day gives the same data. Everything is written in
// one transaction. Throws DemoDataRefused when the database already has clients, DbError
// when the server refuses.
DemoSummary fillDemoData(const QSqlDatabase& db, double scale, quint32 seed,
                         const std::function<void(const QString&)>& progress = {});

} // namespace orv
