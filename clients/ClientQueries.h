#pragma once

#include <QString>

// The statements the client screens and their lookup dialogs read with. Texts typed by the
// user go in through likepattern (quotes doubled, wildcards taken literally) and searches
// ignore letter case; numbers are numbers before they reach a text.
namespace orv {

class Dialect;

namespace clientqueries {

// What the client search lists.
struct ClientSearchFilter {
    QString text;         // found in the name or PAN, in any letter case; empty: every row
    QString due;          // "YES": the contract rows with unpaid invoices only
    QString clientStatus; // the caller's status; empty: any
    int sn1 = 0;          // > 0: that contract row only
    QString listStatus;   // "Active" or "Deactive" keeps that status; anything else: any
};
// The search's columns of the rows a filter keeps, at most `limit` of them from row `offset`
// (from 0), in name order or by one of its columns (`orderColumn`, unknown ones ignored).
QString clientSearchPage(const Dialect& d, const ClientSearchFilter& f, int offset, int limit,
                         const QString& orderColumn = {}, bool descending = false);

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
