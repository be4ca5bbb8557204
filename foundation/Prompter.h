#pragma once

#include <QString>
#include <QUrl>

namespace orv {

// Every message box, file dialog and hand-over to the desktop goes through this, so
// that tests can answer it. The program installs the widget-based one from ui/.
class Prompter {
public:
    enum class Answer { Ok, Yes, No, Cancel };
    enum class Buttons { YesNo, YesNoCancel };

    virtual ~Prompter() = default;

    virtual void information(const QString& text, const QString& caption = {}) = 0;
    virtual void warning(const QString& text, const QString& caption = {}) = 0;
    virtual Answer question(const QString& text, const QString& caption, Buttons buttons,
                            Answer defaultAnswer) = 0;
    // Empty when the user cancels.
    virtual QString saveFileName(const QString& caption, const QString& suggested,
                                 const QString& filter) = 0;
    // The same dialog for a filter of several entries ("Excel (*.xls);;Word (*.doc)"): also
    // reports the entry chosen, from 1, and a name typed without an extension takes that
    // entry's. A prompter that cannot tell which entry was chosen reports 0.
    virtual QString saveFileNameEntry(const QString& caption, const QString& suggested,
                                      const QString& filter, int* entry) {
        *entry = 0;
        return saveFileName(caption, suggested, filter);
    }
    virtual QString openFileName(const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    // A folder chosen by the user, its letter case kept; empty when the user cancels.
    virtual QString folderName(const QString& caption, const QString& dir) = 0;
    // A secret typed by the user; empty optional text when cancelled is reported by ok=false.
    virtual QString password(const QString& caption, const QString& label, bool* ok) = 0;
    // A line of text typed by the user (a reason); ok=false when cancelled.
    virtual QString text(const QString& caption, const QString& label, bool* ok) = 0;
    virtual bool openWithSystem(const QUrl& url) = 0;
};

} // namespace orv
