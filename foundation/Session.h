#pragma once

#include <QDate>
#include <QString>

namespace orv {

// The values of one logged-in session, handed to every screen. Names follow the fields
// the screens know them by.
struct Session {
    // The user
    int gUserId = 0;
    QString gUserName;
    bool supervisor = false;
    int gLogNo = 0;
    int loginattempts = 0;

    // The connection
    QString alias;
    QString gDatabase; // dialect: POSTGRES here; "SQL" and "ORACLE" give the old texts
    QString gServerName;
    QString gDatabaseName;

    // Working date and fiscal years
    QDate gDate;
    QString gCurrentFiscalYear;
    QString curprefix;
    QDate fystart;
    QDate fyend;
    QDate firstfystart;

    // Report range
    QDate fromdate;
    QDate todate;
    QDate uptodate;
    QString datetype = QStringLiteral("BS");
    QString selprefix;
    QDate selfystart;
    QDate selfyend;

    // Current firm
    int curfirm = 1;
    QString curfirmname;
    QString curfirmtype;
    QString companyaddress;

    // Configuration read at login
    QString gFourDigit;
    QString decimalplaces = QStringLiteral("0000"); // places under FOUR-DIGIT
    QString gPassword_Check;
    QString GBACKPATH;
    QString gIRDURL;
    QString gCrystalServer;
    int gTdsCode = 0;
    QString gClientExport;
    QString GSMSPASSWORD;
    QString gImagePath;
    QString gBACKUP_NETWORK_SYSTEM;
    QString gBACKUP_NETWORK_DRIVE;
    QString gBACKUP_NETWORK_PATH;
    QString gBACKUP_NETWORK_USERNAME;
    QString gBACKUP_NETWORK_PASSWORD;
    QString gPrinters; // config PRINTERS
    QString gTheme;    // config THEME: the window style
    double vatpercent = 0;
    double tdspercent = 0;
    double vatfactor = 1;
    int vouchcopy = 0;
    char seekflag = 0;

    // Last grid sort
    QString orderfield;
    QString orderby;
    int ColumnIndex = 0;
};

} // namespace orv
