#pragma once

#include "BillingFixture.h"
#include "Controls.h"

#include "Amount.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "DateRangeFrm.h"
#include "PagedQueryModel.h"
#include "Workstation.h"

#include <QFile>
#include <QHeaderView>

namespace orv::test {

// The billing fixture with what the books open: a workstation whose report program never
// starts, the date range dialog (answered with 2024-04-01 to 2024-04-11 unless a test says
// otherwise) and three clients' invoices and receipts.
//
//   invoice      client              date        amount  paid  receipts (total+discount)
//   KASL0000001  Om's Pharma         2024-04-01    1000   600  200+100, 300
//   KASL0000005  Thamel 100%_Medical 2024-04-02     100     0  (distributed)
//   KASL0000002  Om's Pharma         2024-04-05    3000     0
//   KASL0000004  Thamel 100%_Medical 2024-04-10     800   800  0+800 (discount alone)
//   KASL0000003  Thamel 100%_Medical 2024-03-20     500   500  500 (original issued: no)
//   KBSL0000001  City Store (firm 2) 2023-12-01    2000     0  expected 2024-04-20
struct BookFixture : BillingFixture {
    std::unique_ptr<Workstation> workstation;
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<TDateRangeFrm> dateRange;

    BookFixture() {
        workstation = std::make_unique<Workstation>(home.path());
        workstation->prepareFolders();
        setting(QStringLiteral("report/program"),
                home.path() + QStringLiteral("/no-such-report-program"));
        dm = std::make_unique<DataModule>(*workstation, prompter);
        dateRange = std::make_unique<TDateRangeFrm>(session, *dm, prompter);
        session.curfirmname = QStringLiteral("Orvante Solutions Pvt. Ltd.");
        session.companyaddress = QStringLiteral("Putalisadak, Kathmandu");
        answer = [this](QDialog& d) {
            if (d.objectName() == QLatin1String("DateRangeFrm")) {
                session.fromdate = QDate(2024, 4, 1);
                session.todate = QDate(2024, 4, 11);
                session.datetype = QStringLiteral("BS");
            }
            return int(QDialog::Accepted);
        };
        exec(QStringLiteral(R"(
            insert into clientinfo (id, staff, address, mobile, firm) values
                (1, 2, 'patan dhoka', '9841000001', 1), (2, 1, 'Thamel', '9841000002', 1),
                (3, 2, 'New Road', '9841000003', 2);
            insert into client (sn, id, firmname, annualfee, status, ddate, firm, ac_code) values
                (11, 1, 'Om''s Pharma', 12000, 'Active', '2023-08-01', 1, 200),
                (21, 2, 'Thamel 100%_Medical', 5000, 'Active', '2023-08-01', 1, 201),
                (31, 3, 'City Store', 5000, 'Deactive', '2023-08-01', 2, 202);
            insert into invoice (inv_no, fy, firm, id, sn, amount, paid, ddate, naration, staff,
                                 salestype, distribute, original_inv, payment_date) values
                ('KASL0000001', 'K', 1, 1, 11, 1000, 600, '2024-04-01', 'ANNUAL SERVICE', 1, 'AS', 0, 0, null),
                ('KASL0000005', 'K', 1, 2, 21, 100, 0, '2024-04-02', 'VISIT CHARGE', 1, 'VC', 1, 0, null),
                ('KASL0000002', 'K', 1, 1, 11, 3000, 0, '2024-04-05', 'VISIT CHARGE', 2, 'VC', 0, 0, null),
                ('KASL0000004', 'K', 1, 2, 21, 800, 800, '2024-04-10', 'VISIT CHARGE', 1, 'VC', 0, 0, null),
                ('KASL0000003', 'K', 1, 2, 21, 500, 500, '2024-03-20', 'ANNUAL SERVICE', 1, 'AS', 0, 0, null),
                ('KBSL0000001', 'K', 2, 3, 31, 2000, 0, '2023-12-01', 'ANNUAL SERVICE', 2, 'AS', 0, 0, '2024-04-20');
            insert into cashreceipt (r_no, fy, firm, id, sn, inv_no, amount, total, discount, tds,
                                     ddate, cash, ledgerpost, staff, staff1, ac_code, deposit_date,
                                     chequeno, docno, remarks) values
                ('KARE0000001', 'K', 1, 1, 11, 'KASL0000001', 300, 200, 100, 0, '2024-04-03', 1, 1, 1, 2, 501, '2024-04-03', '', 'P-1', 'loyal'),
                ('KARE0000002', 'K', 1, 1, 11, 'KASL0000001', 300, 300, 0, 0, '2024-04-04', 1, 1, 1, 1, 501, '2024-04-04', '', 'P-2', ''),
                ('KARE0000003', 'K', 1, 2, 21, 'KASL0000003', 500, 500, 0, 0, '2024-03-25', 1, 1, 1, 1, 501, '2024-03-25', '', 'P-3', ''),
                ('KARE0000004', 'K', 1, 2, 21, 'KASL0000004', 800, 0, 800, 0, '2024-04-10', 1, 1, 1, 1, 501, '2024-04-10', '', 'P-4', 'write-off');
        )"));
    }
    ~BookFixture() {
        dateRange.reset();
        dm.reset();
    }

    // The lines of the report request file.
    QStringList reportLines() const {
        QFile request(workstation->reportFile());
        if (!request.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(request.readAll()).split(QStringLiteral("\r\n"));
    }
};

// Every row of a grid, read as far as it goes.
inline int allRows(DataGrid& grid) {
    QAbstractItemModel* m = grid.model();
    // A model that never ran a statement says there is more while giving nothing.
    for (int before = -1; m->canFetchMore({}) && m->rowCount() != before;) {
        before = m->rowCount();
        m->fetchMore({});
    }
    return m->rowCount();
}

// The column's values down the grid, as the model holds them.
inline QVariantList columnValues(DataGrid& grid, const QString& field) {
    QVariantList out;
    const int column = grid.sortModel()->columnOfField(field);
    const int rows = allRows(grid);
    for (int r = 0; r < rows; ++r)
        out << grid.model()->index(r, column).data(Qt::EditRole);
    return out;
}

inline Amount columnSum(DataGrid& grid, const QString& field) {
    Amount sum;
    for (const QVariant& v : columnValues(grid, field))
        sum = sum + Amount::fromSql(v);
    return sum;
}

// Makes the row holding the text in that field current, at the given column.
inline bool selectRow(DataGrid& grid, const QString& field, const QString& text,
                      const QString& atField = {}) {
    const QVariantList values = columnValues(grid, field);
    const int row = int(values.indexOf(QVariant(text)));
    if (row < 0)
        return false;
    const int column = grid.sortModel()->columnOfField(atField.isEmpty() ? field : atField);
    grid.setCurrentIndex(grid.model()->index(row, column));
    return true;
}

// The grid's rows as read a page at a time, with pages of that many rows.
inline void setPageSize(DataGrid& grid, int rows) {
    auto* paged = qobject_cast<PagedQueryModel*>(grid.sortModel()->sourceModel());
    QVERIFY(paged);
    paged->setPageSize(rows);
}

// A column of the rows of a statement, as texts.
inline QStringList statementColumn(BillingFixture& f, const QString& statement,
                                   const QString& field) {
    QStringList out;
    for (const QVariantMap& row : f.rows(statement))
        out << row.value(field).toString();
    return out;
}

inline QStringList columnTexts(DataGrid& grid, const QString& field) {
    QStringList out;
    for (const QVariant& v : columnValues(grid, field))
        out << v.toString();
    return out;
}

// A click on a column's title, as the mouse makes it.
inline void clickTitle(DataGrid& grid, const QString& field) {
    QHeaderView* h = grid.horizontalHeader();
    const int column = grid.sortModel()->columnOfField(field);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column) + 4, h->height() / 2));
}

} // namespace orv::test
