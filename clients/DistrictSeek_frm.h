#pragma once

#include "LookupDialog.h"

namespace orv {

struct Session;

// Chooses a district. Esc in the search field moves into the grid; a double-click copies
// the district into the search field and closes.
class TDistrictSeek_frm : public LookupDialog {
    Q_OBJECT
public:
    TDistrictSeek_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    int dis_id = 0;
    QString District;

protected:
    void search(const QString& text) override;
    void takeResult() override;
    bool searchKeyPressed(QKeyEvent* event) override;
    void gridDoubleClicked() override;

private:
    void showGrid();

    Session& m_session;
};

} // namespace orv
