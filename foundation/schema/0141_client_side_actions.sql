-- The client screen's side procedures.

-- The client register as the house's older system reads it: one row per contract row
-- (sn), its site's address and contacts beside it, written by sp_ClientImport.
create table if not exists oldsystem_client (
    sn          integer primary key,
    id          integer not null,
    firmname    varchar(200),
    address     varchar(100),
    telephone   varchar,
    mobile      varchar(10),
    email       varchar,
    annualfee   numeric(12,2) default 0,
    status      varchar(10),
    ddate       date,
    firm        integer,
    regno       varchar,
    ac_code     integer,
    staff       integer,
    exported_at timestamp not null default localtimestamp
);

-- Copies the contract row and its site into oldsystem_client; a repeat brings the copy
-- up to date. A serial without a contract row copies nothing.
create or replace function sp_ClientImport(p_sn integer)
returns void
language sql as $$
    insert into oldsystem_client (sn, id, firmname, address, telephone, mobile, email,
                                  annualfee, status, ddate, firm, regno, ac_code, staff)
    select c.sn, c.id, c.firmname, ci.address, ci.telephone, ci.mobile, ci.email, c.annualfee,
           c.status, c.ddate, c.firm, c.regno, c.ac_code, ci.staff
    from client c
    left join clientinfo ci on ci.id = c.id
    where c.sn = p_sn
    on conflict (sn) do update set
        id = excluded.id, firmname = excluded.firmname, address = excluded.address,
        telephone = excluded.telephone, mobile = excluded.mobile, email = excluded.email,
        annualfee = excluded.annualfee, status = excluded.status, ddate = excluded.ddate,
        firm = excluded.firm, regno = excluded.regno, ac_code = excluded.ac_code,
        staff = excluded.staff, exported_at = localtimestamp
$$;

-- New contract rows per BS month of the range, by the row's start date (client.ddate);
-- every month the range touches is listed, a month without new rows with 0. p_firm 0
-- counts every billing firm's rows, another number that firm's only.
--   bs_month: 'YYYY/MM'; monthname: the month's Nepali name
--   new_client: contract rows started in the month; annualfee: their annual fees summed
create or replace function sp_MonthlyClient(p_from date, p_to date, p_firm integer)
returns table (bs_month varchar, monthname varchar, new_client integer, annualfee numeric)
language sql stable as $$
    with months as (
        select left(k.bs_date, 7) as m
        from calendar k
        where k.ad_date between p_from and p_to
        group by left(k.bs_date, 7))
    select m.m::varchar, n.MonthName::varchar, count(c.sn)::integer,
           round(coalesce(sum(c.annualfee), 0), 2)
    from months m
    left join NepaliMonth n on n.serial = substr(m.m, 6, 2)
    left join calendar k on left(k.bs_date, 7) = m.m and k.ad_date between p_from and p_to
    left join client c on c.ddate = k.ad_date
                      and (coalesce(p_firm, 0) = 0 or c.firm = p_firm)
    group by m.m, n.MonthName
    order by m.m
$$;
