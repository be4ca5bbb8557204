#pragma once

#include <QString>

// The statements the client screens and their lookup dialogs read with. Texts typed by the
// user go in through likepattern (quotes doubled, wildcards taken literally) and searches
// ignore letter case; numbers are numbers before they reach a text.
namespace orv {

class Dialect;

namespace clientqueries {

QString clientSearchTable(int userId);
// The snapshot of the client search, made into the user's work table. due "YES" keeps the
// contract rows with unpaid invoices; a non-empty status keeps that status only; sn1 > 0
// keeps that contract row only (the list shows no other then).
QString clientSearchSnapshot(const Dialect& d, int userId, const QString& due,
                             const QString& clientStatus, int sn1 = 0);
// The snapshot rows whose name or PAN holds the text; sn1 > 0 keeps that row only; status
// "Active" or "Deactive" keeps that status.
QString clientSearchList(const Dialect& d, int userId, const QString& text, int sn1,
                         const QString& status);

QString clientGroupSearch(const Dialect& d, const QString& text);
QString districtAll();
QString districtSearch(const Dialect& d, const QString& text);
// Accounts of firm 0 and of the firm bound to :NFIRM whose code or name holds the text.
QString accountSearch(const Dialect& d, const QString& text);

// The lists of the client screen: the key column first, then the shown one.
QString sectorList();
QString staffList();
QString areaList(const Dialect& d);
QString platformList();
QString programTypeList(int platformKey);
QString versionList(int programTypeKey);
QString compileList(int platformKey);
QString firmList();

QString siteRow(int id);
QString contractRows(int id);
// The pending rows, dated today and shown as active.
QString pendingRows(const Dialect& d, int userId, int sessionNo, const QString& bsToday);
QString contractRow(int sn);
QString groupRows(int grpid);
QString groupTotal(int grpid);
QString invoices(const Dialect& d, int id);
QString visits(int id);
QString nameMatches(const Dialect& d, const QString& text);
QString clientDue(const Dialect& d, int sn);

} // namespace clientqueries
} // namespace orv
