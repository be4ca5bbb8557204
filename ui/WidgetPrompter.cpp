/*
 * Implements the prompter with Qt widgets: message boxes, file and folder pickers, text and
 * password inputs, and opening URLs on the desktop. Each dialog opens over m_parent, so with a
 * null parent it is a top-level window. Message texts pass through shown() and title(). The save
 * picker that reports its filter builds its own QFileDialog so it can follow the filter the user
 * chooses.
 */
#include "WidgetPrompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

namespace orv {

namespace {

// Message texts use CR as their line break.
QString shown(const QString& text) {
    QString t = text;
    // CRLF pairs are replaced before lone CRs, so "a\r\nb" becomes "a\nb" rather than gaining an
    // empty line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString title(const QString& caption) {
    // An empty caption falls back to the application's display name, so a box never opens with a
    // blank title.
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

} // namespace

void WidgetPrompter::information(const QString& text, const QString& caption) {
    QMessageBox::information(m_parent, title(caption), shown(text));
}

void WidgetPrompter::warning(const QString& text, const QString& caption) {
    QMessageBox::warning(m_parent, title(caption), shown(text), QMessageBox::Ok);
}

Prompter::Answer WidgetPrompter::question(const QString& text, const QString& caption,
                                          Buttons buttons, Answer defaultAnswer) {
    QMessageBox::StandardButtons set = QMessageBox::Yes | QMessageBox::No;
    if (buttons == Buttons::YesNoCancel)
        set |= QMessageBox::Cancel;
    // Maps the requested default answer to its button; Answer::Ok maps to QMessageBox::Ok.
    const auto toButton = [](Answer a) {
        switch (a) {
        case Answer::Yes:
            return QMessageBox::Yes;
        case Answer::No:
            return QMessageBox::No;
        case Answer::Cancel:
            return QMessageBox::Cancel;
        case Answer::Ok:
            break;
        }
        return QMessageBox::Ok;
    };
    switch (QMessageBox::question(m_parent, title(caption), shown(text), set,
                                  toButton(defaultAnswer))) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return buttons == Buttons::YesNoCancel && defaultAnswer == Answer::Cancel ? Answer::Cancel
                                                                                  : Answer::No;
    }
}

QString WidgetPrompter::saveFileName(const QString& caption, const QString& suggested,
                                     const QString& filter) {
    return QFileDialog::getSaveFileName(m_parent, caption, suggested, filter);
}

// entry must point to writable storage. It is set to 0 first and stays 0 when the dialog is
// cancelled or returns no file.
QString WidgetPrompter::saveFileNameEntry(const QString& caption, const QString& suggested,
                                          const QString& filter, int* entry) {
    *entry = 0;
    const QStringList filters = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    // Takes the extension of the first "*.ext" pattern in an entry, e.g. "csv" from "CSV (*.csv)".
    // An entry such as "All (*)" yields an empty suffix, so no extension is appended.
    const auto suffixOf = [](const QString& f) {
        static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
        return pattern.match(f).captured(1);
    };
    QFileDialog dialog(m_parent, caption, suggested);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffixOf(filters.value(0)));
    // The default suffix follows whichever filter the user switches to, so a bare name typed under
    // "Text (*.txt)" gets ".txt".
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&](const QString& f) { dialog.setDefaultSuffix(suffixOf(f)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    *entry = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().constFirst();
}

QString WidgetPrompter::openFileName(const QString& caption, const QString& dir,
                                     const QString& filter) {
    return QFileDialog::getOpenFileName(m_parent, caption, dir, filter);
}

QString WidgetPrompter::folderName(const QString& caption, const QString& dir) {
    return QFileDialog::getExistingDirectory(m_parent, caption, dir);
}

QString WidgetPrompter::password(const QString& caption, const QString& label, bool* ok) {
    // Password echo mode hides the typed characters; ok reports whether the dialog was accepted.
    return QInputDialog::getText(m_parent, caption, label, QLineEdit::Password, {}, ok);
}

QString WidgetPrompter::text(const QString& caption, const QString& label, bool* ok) {
    return QInputDialog::getText(m_parent, caption, label, QLineEdit::Normal, {}, ok);
}

bool WidgetPrompter::openWithSystem(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace orv
