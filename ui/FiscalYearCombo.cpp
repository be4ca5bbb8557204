/*
 * Loads the fiscal years into the FiscalYearList, shows their labels in the combo box, and selects
 * the requested label.
 */
#include "FiscalYearCombo.h"

#include <QComboBox>

namespace orv {

void loadfiscalyears(QComboBox* list, FiscalYearList& years, const QString& finalDate,
                     const QString& selectedLabel, bool includeClosed, const QSqlDatabase& db) {
    years.load(finalDate, includeClosed, db);
    list->clear();
    list->addItems(years.labels());
    list->setCurrentIndex(years.indexOfLabel(selectedLabel));
}

} // namespace orv
