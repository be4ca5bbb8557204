#pragma once

#include "LookupDialog.h"

namespace orv {

struct Session;

// Chooses a client group; "Add New Group" (F6) makes one.
class TClientGroupSearch_frm : public LookupDialog {
    Q_OBJECT
public:
    TClientGroupSearch_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    int grpid = 0;
    QString groupname;

protected:
    void showEvent(QShowEvent* event) override;
    void search(const QString& text) override;
    void takeResult() override;

private:
    void addNewGroup();

    Session& m_session;
};

} // namespace orv
