-- The AMC invoice run: each contract row is billed its annual fee by period, and each period
-- it billed is kept, so that no period is billed twice whatever two workstations do.

-- Months per billing period: 12 yearly, 6 half-yearly, 3 quarterly, 1 monthly. Periods are
-- counted from BS month 04, where the fiscal year starts.
alter table client add column if not exists billperiod smallint not null default 12
    check (billperiod in (1, 3, 6, 12));

-- One row per period a run billed: period is the BS month the period starts with, months
-- its length when billed; fy the fiscal year of the period. An invoice taken away frees
-- its period.
create table if not exists amcrun (
    sn             integer not null,
    fy             varchar(1) not null,
    period         smallint not null check (period between 1 and 12),
    months         smallint not null check (months in (1, 3, 6, 12)),
    inv_no         varchar(11) not null references invoice (inv_no) on delete cascade,
    userid         integer,
    create_datetime timestamp default localtimestamp,
    constraint amcrun_period unique (sn, fy, period)
);
create unique index if not exists amcrun_inv_no on amcrun (inv_no);

-- The hand-made annual service invoices of a contract row by date.
create index if not exists invoice_sn_salestype_ddate on invoice (sn, salestype, ddate);

insert into menusys (menuid, menuname)
select 51, 'AMC Invoice Run'
where not exists (select 1 from menusys where menuid = 51);
