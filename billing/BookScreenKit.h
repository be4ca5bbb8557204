#pragma once

#include <QString>

class QCheckBox;
class QDate;
class QLineEdit;
class QWidget;

namespace orv {

class Prompter;
struct Session;

// Pieces the invoice book and the receipt book build alike.
namespace bookkit {

QCheckBox* tick(QWidget* parent, const char* name, const QString& caption);
// A read-only total, right-aligned.
QLineEdit* totalField(QWidget* parent, const char* name);
// An AD day as the workstation writes it.
QString adText(const QDate& day);
// The list as the book's statement gives it, titled with the house, today and the range;
// an empty statement (never refreshed) is said, not exported.
void exportList(Prompter& prompter, const Session& session, const QString& title,
                const QString& from, const QString& to, const QString& statement);

} // namespace bookkit
} // namespace orv
