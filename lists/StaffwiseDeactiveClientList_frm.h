#pragma once

#include "StaffwiseClientList_frm.h"

namespace orv {

// "Staffwise Deactive Client List": the deactivated rows, with their remarks.
class TStaffwiseDeactiveClientList_frm : public TStaffwiseClientList_frm {
    Q_OBJECT
public:
    TStaffwiseDeactiveClientList_frm(Session& session, Prompter& prompter,
                                     const Workstation& workstation, QWidget* parent = nullptr)
        : TStaffwiseClientList_frm(clientlists::StaffwiseKind::Deactive, session, prompter,
                                   workstation, parent) {}
};

} // namespace orv
