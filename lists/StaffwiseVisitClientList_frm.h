#pragma once

#include "StaffwiseClientList_frm.h"

namespace orv {

// "Staffwise Visit Client List": the active rows of sites billed per visit.
class TStaffwiseVisitClientList_frm : public TStaffwiseClientList_frm {
    Q_OBJECT
public:
    TStaffwiseVisitClientList_frm(Session& session, Prompter& prompter,
                                  const Workstation& workstation, QWidget* parent = nullptr)
        : TStaffwiseClientList_frm(clientlists::StaffwiseKind::VisitCharge, session, prompter,
                                   workstation, parent) {}
};

} // namespace orv
