#pragma once

#include "Prompter.h"

#include <QHash>
#include <QQueue>
#include <QStringList>

namespace orv::test {

// Records what the program showed and answers from a script.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString kind; // information, warning, question
        QString text;
        QString caption;
    };

    QList<Shown> shown;
    QQueue<Answer> answers;        // questions take these in turn; empty -> the default
    QHash<QString, Answer> always; // a question of this text gets this answer, before the queue
    QQueue<QString> files;         // save/open dialogs take these; empty -> cancelled
    QQueue<int> fileEntries;       // saveFileNameEntry's chosen filter entry; empty -> 0
    QQueue<QString> folders;       // folder choices take these; empty -> cancelled
    QQueue<QString> passwords;     // empty -> cancelled
    QQueue<QString> inputs;        // lines of text typed; empty -> cancelled
    QList<QUrl> opened;

    void information(const QString& text, const QString& caption = {}) override {
        shown.append({QStringLiteral("information"), text, caption});
    }
    void warning(const QString& text, const QString& caption = {}) override {
        shown.append({QStringLiteral("warning"), text, caption});
    }
    Answer question(const QString& text, const QString& caption, Buttons,
                    Answer defaultAnswer) override {
        shown.append({QStringLiteral("question"), text, caption});
        if (const auto it = always.constFind(text); it != always.constEnd())
            return *it;
        return answers.isEmpty() ? defaultAnswer : answers.dequeue();
    }
    QString saveFileName(const QString&, const QString&, const QString&) override {
        return files.isEmpty() ? QString() : files.dequeue();
    }
    QString saveFileNameEntry(const QString& caption, const QString& suggested,
                              const QString& filter, int* entry) override {
        *entry = fileEntries.isEmpty() ? 0 : fileEntries.dequeue();
        return saveFileName(caption, suggested, filter);
    }
    QString openFileName(const QString&, const QString&, const QString&) override {
        return files.isEmpty() ? QString() : files.dequeue();
    }
    QString folderName(const QString&, const QString&) override {
        return folders.isEmpty() ? QString() : folders.dequeue();
    }
    QString password(const QString&, const QString&, bool* ok) override {
        *ok = !passwords.isEmpty();
        return *ok ? passwords.dequeue() : QString();
    }
    QString text(const QString&, const QString&, bool* ok) override {
        *ok = !inputs.isEmpty();
        return *ok ? inputs.dequeue() : QString();
    }
    bool openWithSystem(const QUrl& url) override {
        opened.append(url);
        return true;
    }

    QStringList texts() const {
        QStringList t;
        for (const auto& s : shown)
            t << s.text;
        return t;
    }
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

} // namespace orv::test
