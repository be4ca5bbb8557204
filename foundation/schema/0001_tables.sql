-- Tables, views and indexes.
--
-- Conventions that the program's SQL relies on:
--  * yes/no columns are smallint 0/1 (texts such as "active=1" and
--    "set distribute=1" run unchanged); they default to 0;
--  * a column holding a day is a date, one holding a moment (log-in and
--    log-out, creation stamps) a timestamp;
--  * amounts are numeric(12,2), hours/rates/percentages double precision;
--  * names are never quoted, so the mixed-case names the program writes
--    (FiscalYr, NepaliMonth, Ledger, Tbl_AttendanceLog, USERID ...) fold to
--    lower case; the one exception is userlog."user" (reserved word).
-- Several tables are shared with the house's pharmacy and hospital products
-- and may carry more columns than this program uses.

-- ---------------------------------------------------------------------------
-- Reference tables
-- ---------------------------------------------------------------------------

create table firms (
    firm        integer primary key check (firm between 1 and 26),
    firmname    varchar(200),
    shortfirm   varchar,
    active      smallint default 0 check (active in (0, 1)),
    RegNo       varchar,
    firm_pan    varchar(9),
    firmtype    varchar(1),
    store       smallint default 0 check (store in (0, 1)),
    ac_code     integer default 0
);

create table config (
    sn          integer,
    item        varchar(50) primary key,
    value       varchar,
    description varchar,
    edited      integer default 0
);

create table FiscalYr (
    prefix        varchar(1) primary key,
    fiscalyear    varchar(10),
    startdate     varchar(10),
    account_close varchar(5) default 'FALSE' check (account_close in ('TRUE', 'FALSE'))
);
create unique index fiscalyr_startdate on FiscalYr (startdate);

create table calendar (
    bs_date varchar(10) primary key,
    ad_date date not null
);
create unique index calendar_ad_date on calendar (ad_date);

create table NepaliMonth (
    serial    varchar(2) primary key,
    MonthName varchar(20),
    EngMonth  varchar(20)
);

create table emplist (
    id         integer primary key,
    empname    varchar,
    status     integer default 1,
    department integer,
    team_id    integer,
    userid     integer,
    email      varchar,
    mobileno   varchar
);

create table team (
    team_id   integer primary key,
    team_name varchar
);

create table district (
    dis_id integer primary key,
    detail varchar
);

create table sector (
    sect_code integer primary key,
    sector    varchar,
    local_id  integer
);

-- id is text: it is joined to clientinfo.category, a one-letter text.
create table category_type (
    id       varchar(1) primary key,
    category varchar
);

create table clientgroup (
    grpid     integer primary key,
    groupname varchar
);

create table client_area (
    area_id   integer primary key,
    area_name varchar
);

-- The client screen stores sn, the reports join on platform_id: keep them equal.
create table platform_type (
    sn            integer primary key,
    platform_id   integer,
    platform_type varchar,
    check (platform_id = sn)
);

create table program_type (
    sn           integer primary key,
    program_type varchar,
    platform_id  integer
);

create table program_version (
    sn              integer primary key,
    version_name    varchar,
    rate            numeric(12,2) default 0,
    program_type_id integer
);

create table compile_type (
    sn              integer primary key,
    compile_type    varchar,
    platform_id     integer,
    compile_type_id integer
);

create table SERVICE_TYPE (
    SN           integer primary key,
    SERVICE_TYPE varchar,
    salestype    varchar(2)
);
create unique index service_type_salestype on SERVICE_TYPE (salestype);

create table referer (
    refid   integer primary key,
    referer varchar
);

create table servgroup (
    grpid     integer primary key,
    groupname varchar
);

create table division (
    dp_id     integer primary key,
    groupname varchar
);

create table menusys (
    menuid   integer primary key,
    menuname varchar
);

create table userlists (
    emp_code integer primary key,
    username varchar,
    active   integer default 1
);

-- ---------------------------------------------------------------------------
-- Users and rights
-- ---------------------------------------------------------------------------

create table userlist (
    USERID            integer primary key,
    loginid           varchar,
    USERNAME          varchar,
    PASSWORD          varchar,
    LOGEDIN           smallint default 0 check (LOGEDIN in (0, 1)),
    status            varchar(10) default 'Active',
    SUPERVISOR        smallint default 0 check (SUPERVISOR in (0, 1)),
    DISCOUNT          smallint default 0 check (DISCOUNT in (0, 1)),
    C_PRICE           smallint default 0 check (C_PRICE in (0, 1)),
    opdcredit         smallint default 0 check (opdcredit in (0, 1)),
    ipdcredit         integer default 0,
    gencredit         integer default 0,
    salreturn         integer default 0,
    opensales         integer default 0,
    blocklastyr       smallint default 0 check (blocklastyr in (0, 1)),
    user_inv_return   integer default 0,
    refund            integer default 0,
    opddisc           double precision default 0,
    UserPharmaDisc    double precision default 0,
    sample_collection smallint default 0 check (sample_collection in (0, 1)),
    testresult        smallint default 0 check (testresult in (0, 1)),
    verify            smallint default 0 check (verify in (0, 1)),
    report            smallint default 0 check (report in (0, 1)),
    setup             smallint default 0 check (setup in (0, 1)),
    ipdcash           smallint default 0 check (ipdcash in (0, 1)),
    gencash           smallint default 0 check (gencash in (0, 1)),
    bimaid            varchar,
    bimapw            varchar,
    designation       varchar(50),
    nmcno             varchar(20),
    auto_backup       smallint default 0 check (auto_backup in (0, 1)),
    memberedit        smallint default 0 check (memberedit in (0, 1)),
    refid             integer default 0,
    cashreport        smallint default 0 check (cashreport in (0, 1)),
    created_userid    integer,
    create_datetime   timestamp,
    dpid              integer default 0,
    online_user       integer default 0
);
create index userlist_username on userlist (upper(USERNAME));

-- One row per grant; the same user and menu may appear once per firm.
create table usermenu (
    nouseid          integer primary key,
    userid           integer,
    menuid           integer,
    firm             integer,
    create_userid    integer,
    created_datetime timestamp
);
create index usermenu_userid_menuid on usermenu (userid, menuid);

create table userlog (
    sno       integer primary key,
    userid    integer,
    indate    timestamp,
    OutDate   timestamp,
    Station   varchar,
    LOGINUSER varchar,
    "user"    integer
);
create index userlog_userid on userlog (userid);
create index userlog_user on userlog ("user");
create index userlog_indate on userlog (indate);

-- The log-in writes userid only; the user-log export joins on "user".
create function userlog_fill_user() returns trigger
language plpgsql as $$
begin
    if new."user" is null then
        new."user" := new.userid;
    end if;
    return new;
end
$$;
create trigger userlog_fill_user before insert on userlog
    for each row execute function userlog_fill_user();

create table userdepart (
    grpid  integer not null,
    userid integer not null,
    primary key (grpid, userid)
);
create index userdepart_userid on userdepart (userid);

create table userdivision (
    dp_id  integer not null,
    userid integer not null,
    primary key (dp_id, userid)
);
create index userdivision_userid on userdivision (userid);

create table password_bank (
    particular varchar primary key,
    password   varchar
);

-- ---------------------------------------------------------------------------
-- Clients
-- ---------------------------------------------------------------------------

create table clientinfo (
    id                 integer primary key,
    staff              integer,
    sector             integer,
    dis_id             integer,
    firm               integer,
    compile_type_id    integer,
    program_type_id    integer,
    program_version_id integer,
    platform_id        integer,
    supervisor         varchar,
    address            varchar(100),
    telephone          varchar,
    mobile             varchar(10),
    email              varchar,
    category           varchar(1),
    grpid              integer,
    dos2visual         smallint default 0 check (dos2visual in (0, 1)),
    clienttype         varchar(10),
    remarks            varchar,
    milage             double precision default 0,
    prog_rate          numeric(12,2) default 0,
    area_id            integer
);
create index clientinfo_staff on clientinfo (staff);
create index clientinfo_grpid on clientinfo (grpid);

create table client (
    sn        integer primary key,
    id        integer,
    firmname  varchar(200),
    grpid     integer default 0,
    annualfee numeric(12,2) default 0,
    status    varchar(10),
    ddate     date,
    firm      integer,
    regno     varchar,
    remarks   varchar(50),
    dda       varchar,
    ac_code   integer
);
create index client_id on client (id);
create index client_firm on client (firm);
create index client_firmname on client (firmname);
create index client_firmname_lower on client (lower(firmname) text_pattern_ops);
create index client_ac_code on client (ac_code);

create table telephone (
    sn      integer primary key,
    name    varchar,
    address varchar(100),
    telno   varchar,
    note    text,
    email   varchar
);
create index telephone_name_lower on telephone (lower(name) text_pattern_ops);

create table ac_code (
    ac_code    integer primary key,
    gr_code    integer,
    sb_code    integer,
    ref_code   varchar,
    particular varchar(50),
    reg_no     varchar,
    address    varchar(100),
    c_person   varchar,
    telephone  varchar,
    cr_limit   numeric(12,2) default 0,
    cr_days    integer default 0,
    sect_code  integer,
    locked     smallint default 0 check (locked in (0, 1)),
    withheld   smallint default 0 check (withheld in (0, 1)),
    boss       varchar,
    fixed      smallint default 0 check (fixed in (0, 1)),
    tds_code   integer,
    dep_code   integer,
    main_code  integer,
    firm       integer default 0,
    serial     integer,
    dp_id      integer,
    tds        double precision default 0,
    disc       double precision default 0,
    bank_code  integer,
    bankno     varchar,
    paymode    varchar,
    category   integer,
    u_category varchar,
    debtor     smallint default 0 check (debtor in (0, 1)),
    supplier   varchar,
    ShortName  varchar,
    bank       smallint default 0 check (bank in (0, 1)),
    CrCard     smallint default 0 check (CrCard in (0, 1)),
    term       integer,
    mobileno   varchar,
    pan        integer,
    dda        varchar,
    ncda       varchar,
    email      varchar,
    email1     varchar,
    mobile1    varchar,
    sect_code1 integer
);
create index ac_code_gr_sb on ac_code (gr_code, sb_code);
create index ac_code_bank on ac_code (bank) where bank = 1;

-- Account groups and sub-groups of the chart; ac_code.gr_code and
-- ac_code.sb_code point here. Clients' accounts are group 101, sub-group 102.
create table ac_group (
    gr_code integer primary key,
    grname  varchar,
    ac_type varchar,
    serial  integer
);

create table ac_subgroup (
    sb_code integer primary key,
    gr_code integer,
    sbname  varchar,
    serial  integer
);

-- Account list of the account-code dialog. Firm 0 marks accounts shared
-- by every firm; the sn* columns give the chart's order.
create view ac_code_view as
select coalesce(g.ac_type, '')              as ac_type,
       a.ac_code,
       a.particular,
       a.ref_code,
       s.sbname,
       a.sb_code,
       a.address,
       coalesce(a.firm, 0)                  as firm,
       coalesce(g.serial, a.gr_code, 0)     as sngr,
       coalesce(s.serial, a.sb_code, 0)     as snsb,
       coalesce(a.serial, a.ac_code)        as snac,
       coalesce(a.disc, 0)                  as disc,
       coalesce(a.cr_days, 0)               as cr_days,
       coalesce(a.locked, 0)                as locked,
       coalesce(a.debtor, 0)                as debtor,
       a.supplier,
       coalesce(a.cr_limit, 0)              as cr_limit,
       coalesce(a.pan, 0)                   as pan,
       a.reg_no,
       a.mobileno,
       a.telephone,
       a.paymode                            as billmode,
       coalesce(a.withheld, 0)              as inactive
from ac_code a
left join ac_group g on a.gr_code = g.gr_code
left join ac_subgroup s on a.sb_code = s.sb_code;

-- ---------------------------------------------------------------------------
-- Transactions
-- ---------------------------------------------------------------------------

create table invoice (
    inv_no         varchar(11) not null,
    fy             varchar(1),
    firm           integer,
    ddate          date,
    billtime       varchar(15),
    id             integer,
    sn             integer,
    naration       varchar(100),
    period         varchar,
    amount         numeric(12,2) default 0,
    staff          integer,
    remarks        varchar(50),
    paid           numeric(12,2) default 0,
    salestype      varchar(2),
    distribute     smallint default 0 check (distribute in (0, 1)),
    original_inv   smallint default 0 check (original_inv in (0, 1)),
    issue_date     date,
    payment_date   date,
    pay_day        integer,
    pay_id         integer,
    pay_date_entry date
);
create unique index invoice_inv_no on invoice (inv_no);
create index invoice_sn on invoice (sn);
create index invoice_id on invoice (id);
create index invoice_ddate on invoice (ddate);
create index invoice_staff on invoice (staff);
create index invoice_fy_firm on invoice (fy, firm);

create table cashreceipt (
    r_no         varchar(11) not null,
    fy           varchar(1),
    firm         integer,
    id           integer,
    sn           integer,
    inv_no       varchar(11),
    amount       numeric(12,2) default 0,
    staff        integer,
    cash         integer,
    bankname     varchar(50),
    chequeno     varchar(50),
    cheque_date  date,
    ac_code      integer,
    userid       integer,
    deposit_date date,
    ddate        date,
    total        numeric(12,2) default 0,
    discount     numeric(12,2) default 0,
    tds          numeric(12,2) default 0,
    new          smallint default 1 check (new in (0, 1)),
    remarks      varchar(100),
    mobileno     varchar,
    docno        varchar(11),
    staff1       integer,
    ledgerpost   smallint default 0 check (ledgerpost in (0, 1)),
    bs_month     varchar(7)
);
create unique index cashreceipt_r_no on cashreceipt (r_no);
create index cashreceipt_inv_no on cashreceipt (inv_no);
create index cashreceipt_sn on cashreceipt (sn);
create index cashreceipt_id on cashreceipt (id);
create index cashreceipt_ddate on cashreceipt (ddate);
create index cashreceipt_staff on cashreceipt (staff);
create index cashreceipt_fy_firm on cashreceipt (fy, firm);

create table clientvisit (
    inv_no                   varchar(11) not null,
    ddate                    date,
    fy                       varchar(1),
    firm                     integer,
    userid                   integer,
    sn                       integer,
    id                       integer,
    service                  varchar,
    hrs                      double precision default 0,
    amc                      numeric(12,2) default 0,
    visitcharge              numeric(12,2) default 0,
    staff                    integer,
    staff1                   integer default 0,
    invoiceissue             smallint default 0 check (invoiceissue in (0, 1)),
    paymentfollowup          smallint default 0 check (paymentfollowup in (0, 1)),
    paymentcollection        smallint default 0 check (paymentcollection in (0, 1)),
    originalinvoiceissue     smallint default 0 check (originalinvoiceissue in (0, 1)),
    windowsinstall           smallint default 0 check (windowsinstall in (0, 1)),
    viruscleaning            smallint default 0 check (viruscleaning in (0, 1)),
    partsreplacement         smallint default 0 check (partsreplacement in (0, 1)),
    networking               smallint default 0 check (networking in (0, 1)),
    systemrequirementmeeting smallint default 0 check (systemrequirementmeeting in (0, 1)),
    proposalsubmit           smallint default 0 check (proposalsubmit in (0, 1)),
    contractsign             smallint default 0 check (contractsign in (0, 1)),
    installationtraining     smallint default 0 check (installationtraining in (0, 1)),
    lackofbasictraining      smallint default 0 check (lackofbasictraining in (0, 1)),
    indexproblem             smallint default 0 check (indexproblem in (0, 1)),
    mapping                  smallint default 0 check (mapping in (0, 1)),
    closing                  smallint default 0 check (closing in (0, 1)),
    virusproblem             smallint default 0 check (virusproblem in (0, 1)),
    softwareproblem          smallint default 0 check (softwareproblem in (0, 1)),
    other                    smallint default 0 check (other in (0, 1)),
    telsupport               smallint default 0 check (telsupport in (0, 1)),
    SOLVED                   smallint default 0 check (SOLVED in (0, 1)),
    billtime                 varchar,
    online                   smallint default 0 check (online in (0, 1)),
    service_type             varchar,
    service_method           integer,
    further_detail           varchar,
    attendance               integer,
    in_time                  varchar
);
create unique index clientvisit_inv_no on clientvisit (inv_no);
create index clientvisit_sn on clientvisit (sn);
create index clientvisit_id on clientvisit (id);
create index clientvisit_ddate on clientvisit (ddate);
create index clientvisit_staff on clientvisit (staff);

create table hardwarebill (
    entryid    integer,
    serial     integer not null,
    firm       integer,
    fy         varchar(1),
    billtime   varchar,
    ddate      date,
    inv_no     varchar(11) not null,
    clid       integer,
    sn         integer,
    clientname varchar,
    particular varchar(50),
    type       varchar(1),
    qty        integer default 0,
    rate       numeric(12,2) default 0,
    amount     numeric(12,2) default 0,
    inhouse    numeric(12,2) default 0,
    cost       numeric(12,2) default 0,
    margin     numeric(12,2) default 0,
    income     numeric(12,2) default 0,
    expenses   numeric(12,2) default 0
);
create unique index hardwarebill_inv_no_serial on hardwarebill (inv_no, serial);
create index hardwarebill_sn on hardwarebill (sn);
create index hardwarebill_entryid on hardwarebill (entryid);
create index hardwarebill_ddate on hardwarebill (ddate);

create table Ledger (
    sn       integer,
    firm     integer,
    vr_no    varchar,
    ddate    date,
    ddate1   date,
    ac_code  integer,
    inv_no   varchar(11),
    naration varchar,
    debit    numeric(12,2) default 0,
    credit   numeric(12,2) default 0,
    vr_type  varchar
);
create index ledger_vr_no on Ledger (vr_no);
create index ledger_ac_code_ddate on Ledger (ac_code, ddate);

create table Tbl_AttendanceLog (
    emp_Id        integer,
    verifymode    integer,
    inoutmode     integer,
    logdate       date,
    logtime       varchar,
    ExtractedFrom integer,
    isnew         integer,
    Edited        integer,
    remarks       varchar(100),
    leave         integer default 0
);
create index tbl_attendancelog_emp_logdate on Tbl_AttendanceLog (emp_Id, logdate);
create index tbl_attendancelog_logdate on Tbl_AttendanceLog (logdate);

create table cheque_slip_print (
    ac_code            integer primary key,
    top_margin         double precision default 0,
    Left_Date_Top      double precision default 0,
    Left_Date_Left     double precision default 0,
    Left_Party_Top     double precision default 0,
    Left_Party_Left    double precision default 0,
    Left_Naration_Top  double precision default 0,
    Left_Naration_Left double precision default 0,
    Left_Amount_Top    double precision default 0,
    Left_Amount_Left   double precision default 0,
    Right_Date_Top     double precision default 0,
    Right_Date_Left    double precision default 0,
    Right_Party_Top    double precision default 0,
    Right_Party_Left   double precision default 0,
    Right_Inwords_Top  double precision default 0,
    Right_Inwords_Left double precision default 0,
    Right_Amount_Top   double precision default 0,
    Right_Amount_Left  double precision default 0,
    day1               double precision default 0,
    day2               double precision default 0,
    month1             double precision default 0,
    month2             double precision default 0,
    year1              double precision default 0,
    year2              double precision default 0,
    year3              double precision default 0,
    year4              double precision default 0,
    right_address_top  double precision default 0,
    right_address_left double precision default 0
);

-- ---------------------------------------------------------------------------
-- Storage behind the stored procedures
-- ---------------------------------------------------------------------------

-- E-mails and SMS handed over by sp_EmailSend / sp_SMSSend after a record is
-- saved; a delivery job sends them and sets sent. Gateway tokens are not kept.
create table notice_queue (
    sno           integer generated by default as identity primary key,
    kind          varchar(5) not null check (kind in ('EMAIL', 'SMS')),
    url           varchar,
    recipient     varchar,
    recipient2    varchar,
    sender        varchar,
    subject       varchar,
    body          text,
    created       timestamp not null default localtimestamp,
    sent          smallint not null default 0 check (sent in (0, 1)),
    sent_datetime timestamp,
    last_error    text
);
create index notice_queue_unsent on notice_queue (sno) where sent = 0;

-- Daily work-sheet lines (sp_staff_worksheetInsert, sp_WorkSheetselect).
create table staff_worksheet (
    sno     integer generated by default as identity primary key,
    ddate   date not null,
    staff   integer,
    sn      integer,
    id      integer,
    remarks text,
    userid  integer,
    created timestamp not null default localtimestamp
);
create index staff_worksheet_ddate on staff_worksheet (ddate, staff);

-- Reviews of a visit (sp_VisitTeamLeaderReviewUpdate); kind 'T' team leader,
-- 'C' client.
create table visit_review (
    sno     integer generated by default as identity primary key,
    inv_no  varchar(11),
    review  text,
    userid  integer,
    kind    varchar(1) default 'T' check (kind in ('T', 'C')),
    created timestamp not null default localtimestamp
);
create index visit_review_inv_no on visit_review (inv_no);

-- Monthly collection target per staff member; bs_month is BS 'YYYY/MM'.
create table staff_target (
    staff    integer not null,
    bs_month varchar(7) not null check (bs_month ~ '^[0-9]{4}/[0-9]{2}$'),
    target   numeric(12,2) not null default 0,
    primary key (staff, bs_month)
);

-- Quotations and their templates, written by the house's web application.
create table quotation (
    refno      varchar(20) primary key,
    ddate      date,
    clientname varchar,
    address    varchar,
    attn       varchar,
    detail     text,
    userid     integer
);
create index quotation_ddate on quotation (ddate);

create table quotation_template (
    sn     integer primary key,
    title  varchar,
    detail text
);
