#pragma once

#include <QString>
#include <stdexcept>

class QSqlError;

namespace orv {

// The one family of errors. message() is what the user reads; detail() is kept for the
// log (a server's own text, a statement) and is never shown.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, const QString& detail = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_detail(detail) {}
    const QString& message() const { return m_message; }
    const QString& detail() const { return m_detail; }
    // The detail when there is one, else the message: for tools and logs.
    const QString& fullText() const { return m_detail.isEmpty() ? m_message : m_detail; }

private:
    QString m_message;
    QString m_detail;
};

// A statement that failed. Made by the program (its message is for the user) or from the
// server's answer (fromServer: a short text by the kind of failure; the server's text and
// the statement go to detail).
class DbError : public Error {
public:
    DbError(const QString& message, const QString& statement = {})
        : Error(message, message), m_statement(statement) {}

    static DbError fromServer(const QSqlError& error, const QString& statement);
    static DbError fromServer(const QString& serverText, const QString& sqlState,
                              const QString& statement, bool connectionError = false);

    const QString& statement() const { return m_statement; }
    // The five-character SQLSTATE of a server error; empty otherwise.
    const QString& sqlState() const { return m_sqlState; }
    // The connection went away under the statement: nothing can be known of a commit.
    bool connectionLost() const { return m_connectionLost; }
    // The server's own message (or the program's for a program-made error).
    const QString& serverText() const { return detail(); }

private:
    DbError(const QString& message, const QString& detail, const QString& statement)
        : Error(message, detail), m_statement(statement) {}

    QString m_statement;
    QString m_sqlState;
    bool m_connectionLost = false;
};

// Text that should have been a number (or a code list) and was not.
class ConversionError : public Error {
public:
    explicit ConversionError(const QString& message) : Error(message) {}
};

// A workstation file or folder that could not be read or written.
class FileError : public Error {
public:
    explicit FileError(const QString& message) : Error(message) {}
};

// A setting of orvante.conf that the program cannot use; the message names it.
class SettingError : public Error {
public:
    explicit SettingError(const QString& message) : Error(message) {}
};

} // namespace orv
