/*
 * Declares the Qt widget implementation of the Prompter interface, which holds the one parent
 * widget that its dialogs open over.
 */
#pragma once

#include "Prompter.h"

// A forward declaration is enough because only a pointer to QWidget is stored.
class QWidget;

namespace orv {

// The prompter of the running program: message boxes, file dialogs and the desktop.
class WidgetPrompter : public Prompter {
public:
    explicit WidgetPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    // Only dialogs opened after this call use the new parent, so a window created after the
    // prompter can still own its dialogs.
    void setParent(QWidget* parent) { m_parent = parent; }

    void information(const QString& text, const QString& caption = {}) override;
    void warning(const QString& text, const QString& caption = {}) override;
    Answer question(const QString& text, const QString& caption, Buttons buttons,
                    Answer defaultAnswer) override;
    QString saveFileName(const QString& caption, const QString& suggested,
                         const QString& filter) override;
    QString saveFileNameEntry(const QString& caption, const QString& suggested,
                              const QString& filter, int* entry) override;
    QString openFileName(const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString folderName(const QString& caption, const QString& dir) override;
    QString password(const QString& caption, const QString& label, bool* ok) override;
    QString text(const QString& caption, const QString& label, bool* ok) override;
    bool openWithSystem(const QUrl& url) override;

private:
    // Not owned, since nothing here deletes it, and it may be null.
    QWidget* m_parent;
};

} // namespace orv
