#pragma once

#include "Db.h"
#include "FiscalYears.h"

class QComboBox;

namespace orv {

// Loads the years into the list and selects the label; no selection when it is not there.
void loadfiscalyears(QComboBox* list, FiscalYearList& years, const QString& finalDate,
                     const QString& selectedLabel, bool includeClosed,
                     const QSqlDatabase& db = mainDb());

} // namespace orv
