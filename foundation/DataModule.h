#pragma once

#include "Workstation.h"

#include <QSqlDatabase>
#include <QString>

namespace orv {

class Prompter;

// The three connections of the program: dKoriva (main; every transaction runs on it),
// aKoriva (grids and procedure results) and dKoriva_Login (the user-account screen's own).
// Each is opened on an alias, a service of the workstation's service file, with the logon
// of the alias's connection file.
class DataModule {
public:
    static inline const QString Main = QStringLiteral("dKoriva");
    static inline const QString Ado = QStringLiteral("aKoriva");
    static inline const QString Login = QStringLiteral("dKoriva_Login");

    DataModule(const Workstation& workstation, Prompter& prompter);
    ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    bool opendatabase(const QString& connection, const QString& alias);
    bool opendatabasequiet(const QString& connection, const QString& alias);
    // messageSwitch "NO" keeps a failure silent.
    bool openadoconnection(const QString& connection, const QString& alias, const QString& dialect,
                           const QString& messageSwitch);

    QSqlDatabase database(const QString& connection) const;
    void closeAll();

    // The connection text the original providers would be given, per dialect; kept for
    // the report program and for diagnostics.
    static QString adoConnectionString(const QString& dialect, const QString& auth,
                                       const QString& user, const QString& password,
                                       const QString& server, const QString& databaseName,
                                       const QString& instance, const QString& alias);

    const Workstation& workstation() const { return m_workstation; }

private:
    // Throws DbError, ConversionError or FileError.
    void open(const QString& connection, const QString& alias);

    const Workstation& m_workstation;
    Prompter& m_prompter;
};

} // namespace orv
