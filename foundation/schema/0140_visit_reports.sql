-- The visit reports' procedures. Each reads clientvisit, client and clientinfo as the
-- visit and client screens write them; a visit names its contract row (sn) and site (id).
-- A BS month is the two digits after the year in calendar.bs_date; a fiscal year runs
-- from its FiscalYr.startdate to the day before the next BS year's 04/01.

-- The AD bounds of a fiscal year named as FiscalYr.fiscalyear ('FY8081').
create or replace function fiscalyearbounds(p_fy varchar, out fy_start date, out fy_end date)
language sql stable as $$
    select s.ad_date,
           (select min(n.ad_date) - 1 from calendar n
            where n.bs_date = (left(f.startdate, 4)::integer + 1)::text || '/04/01')
    from FiscalYr f
    join calendar s on s.bs_date = f.startdate
    where f.fiscalyear = p_fy
$$;

-- Visits of each contract row against its annual fee; every contract row with an annual
-- fee or a visit in the chosen fiscal year, whose name holds the search text.
--   sn, id, firmname, address, telephone, mobile: the contract row and its site
--   due: invoiced less paid over all the row's invoices
--   annualfee: the row's annual fee
--   visit_amt: visit charges of the row's visits in the range
--   max_yearly_visit: visits the fee pays for in a year, one a month: 12 with a fee, else 0
--   upto_visit: visits from the fiscal year's start to the range's end
--   remaining_visit: max_yearly_visit less upto_visit, never below 0
--   periodic_visit: visits in the range
create or replace function sp_VisitAnalysisByAnnualFee(p_from date, p_to date, p_fystart date,
                                                       p_fyend date, p_search varchar)
returns table (
    sn integer, id integer, firmname varchar, address varchar, telephone varchar,
    mobile varchar, due numeric, annualfee numeric, visit_amt numeric,
    max_yearly_visit integer, upto_visit integer, remaining_visit integer,
    periodic_visit integer)
language sql stable as $$
    with v as (
        select cv.sn,
               count(*) filter (where cv.ddate between p_fystart and p_to)::integer as upto,
               count(*) filter (where cv.ddate between p_from and p_to)::integer as periodic,
               coalesce(sum(cv.visitcharge) filter (where cv.ddate between p_from and p_to),
                        0) as amt,
               count(*) filter (where cv.ddate between p_fystart and p_fyend) as in_year
        from clientvisit cv
        where cv.ddate between least(p_from, p_fystart) and greatest(p_to, p_fyend)
        group by cv.sn),
    d as (
        select i.sn, round(sum(i.amount - i.paid), 2) as due
        from invoice i group by i.sn)
    select c.sn, c.id, c.firmname::varchar, ci.address::varchar, ci.telephone::varchar,
           ci.mobile::varchar, coalesce(d.due, 0.00), coalesce(c.annualfee, 0.00),
           coalesce(v.amt, 0.00), m.mx, coalesce(v.upto, 0), greatest(m.mx - coalesce(v.upto, 0), 0),
           coalesce(v.periodic, 0)
    from client c
    left join clientinfo ci on ci.id = c.id
    left join v on v.sn = c.sn
    left join d on d.sn = c.sn
    cross join lateral (select case when coalesce(c.annualfee, 0) > 0 then 12 else 0 end as mx) m
    where (coalesce(c.annualfee, 0) > 0 or coalesce(v.in_year, 0) > 0)
      and (coalesce(p_search, '') = '' or strpos(lower(c.firmname), lower(p_search)) > 0)
    order by c.firmname, c.sn
$$;

-- Visits per contract row in each BS month of a fiscal year, as an outline. SN is the row
-- kind: 1 platform, 2 program type, 3 version, 4 staff member (headings, carrying the
-- visit counts of their group), 5 a site's main contract row (its lowest sn), 6 the site's
-- other rows. Filters of 0 take all; the search text filters the firm names.
--   EMPNAME, PROGRAM_TYPE, VERSION_NAME, SECTOR, platform_type, compile_type: the site's
--   firmname, address, status, ANNUALFEE, ddate: the contract row (null on headings)
--   due: invoiced less paid of the row, or of the group on headings
--   TotalVisit: the visits of the fiscal year; one column per BS month, "04 SHRAWAN" first
--   sn, id: the contract row and its site (null on headings)
create or replace function sp_ClientVisitMonthly(p_fy varchar, p_sector integer,
                                                 p_program_type integer, p_version integer,
                                                 p_staff integer, p_search varchar)
returns table (
    "SN" integer, "EMPNAME" varchar, "PROGRAM_TYPE" varchar, "VERSION_NAME" varchar,
    "SECTOR" varchar, platform_type varchar, compile_type varchar, firmname varchar,
    address varchar, status varchar, "ANNUALFEE" numeric, ddate date, due numeric,
    "TotalVisit" integer,
    "04 SHRAWAN" integer, "05 BHADRA" integer, "06 ASHWIN" integer, "07 KARTIK" integer,
    "08 MANGSIR" integer, "09 POUSH" integer, "10 MAGH" integer, "11 FALGUN" integer,
    "12 CHAITRA" integer, "01 BAISAKH" integer, "02 JESTHA" integer, "03 ASHAD" integer,
    sn integer, id integer)
language sql stable as $$
    with b as (select * from fiscalyearbounds(p_fy)),
    rows as (
        select c.sn, c.id, c.firmname, ci.address, c.status, c.annualfee, c.ddate,
               ci.platform_id, pt.platform_type, ci.program_type_id, pg.program_type,
               ci.program_version_id, pv.version_name, ci.staff, e.empname, s.sector,
               ct.compile_type,
               c.sn = min(c.sn) over (partition by c.id) as main_row,
               first_value(c.firmname) over (partition by c.id order by c.sn) as site_name,
               coalesce((select round(sum(i.amount - i.paid), 2) from invoice i
                         where i.sn = c.sn), 0) as due
        from client c
        join clientinfo ci on ci.id = c.id
        left join platform_type pt on pt.sn = ci.platform_id
        left join program_type pg on pg.sn = ci.program_type_id
        left join program_version pv on pv.sn = ci.program_version_id
        left join compile_type ct on ct.sn = ci.compile_type_id
        left join emplist e on e.id = ci.staff
        left join sector s on s.sect_code = ci.sector
        where (coalesce(p_sector, 0) = 0 or ci.sector = p_sector)
          and (coalesce(p_program_type, 0) = 0 or ci.program_type_id = p_program_type)
          and (coalesce(p_version, 0) = 0 or ci.program_version_id = p_version)
          and (coalesce(p_staff, 0) = 0 or ci.staff = p_staff)
          and (coalesce(p_search, '') = '' or strpos(lower(c.firmname), lower(p_search)) > 0)),
    months as (
        select cv.sn, substr(k.bs_date, 6, 2) as m, count(*)::integer as n
        from clientvisit cv
        join b on cv.ddate between b.fy_start and b.fy_end
        join calendar k on k.ad_date = cv.ddate
        group by cv.sn, substr(k.bs_date, 6, 2)),
    detail as (
        select r.*,
               coalesce(sum(m.n) filter (where m.m = '04'), 0)::integer as m04,
               coalesce(sum(m.n) filter (where m.m = '05'), 0)::integer as m05,
               coalesce(sum(m.n) filter (where m.m = '06'), 0)::integer as m06,
               coalesce(sum(m.n) filter (where m.m = '07'), 0)::integer as m07,
               coalesce(sum(m.n) filter (where m.m = '08'), 0)::integer as m08,
               coalesce(sum(m.n) filter (where m.m = '09'), 0)::integer as m09,
               coalesce(sum(m.n) filter (where m.m = '10'), 0)::integer as m10,
               coalesce(sum(m.n) filter (where m.m = '11'), 0)::integer as m11,
               coalesce(sum(m.n) filter (where m.m = '12'), 0)::integer as m12,
               coalesce(sum(m.n) filter (where m.m = '01'), 0)::integer as m01,
               coalesce(sum(m.n) filter (where m.m = '02'), 0)::integer as m02,
               coalesce(sum(m.n) filter (where m.m = '03'), 0)::integer as m03
        from rows r
        left join months m on m.sn = r.sn
        group by r.sn, r.id, r.firmname, r.address, r.status, r.annualfee, r.ddate,
                 r.platform_id, r.platform_type, r.program_type_id, r.program_type,
                 r.program_version_id, r.version_name, r.staff, r.empname, r.sector,
                 r.compile_type, r.main_row, r.site_name, r.due),
    -- Grouping sets give each heading the sums of its group; the detail rows come from
    -- the finest set. The level says how deep a row sits, for the row kind and the order.
    outline as (
        select grouping(d.program_type_id, d.program_version_id, d.staff, d.sn) as g,
               d.platform_id, min(d.platform_type) as platform_type,
               d.program_type_id, min(d.program_type) as program_type,
               d.program_version_id, min(d.version_name) as version_name,
               d.staff, min(d.empname) as empname,
               d.sn, min(d.id) as id, min(d.firmname) as firmname,
               min(d.address) as address, min(d.status) as status,
               min(d.annualfee) as annualfee, min(d.ddate) as ddate,
               bool_and(d.main_row) as main_row, min(d.site_name) as site_name,
               min(d.sector) as sector, min(d.compile_type) as compile_type,
               sum(d.due) as due,
               sum(d.m04)::integer as m04, sum(d.m05)::integer as m05,
               sum(d.m06)::integer as m06, sum(d.m07)::integer as m07,
               sum(d.m08)::integer as m08, sum(d.m09)::integer as m09,
               sum(d.m10)::integer as m10, sum(d.m11)::integer as m11,
               sum(d.m12)::integer as m12, sum(d.m01)::integer as m01,
               sum(d.m02)::integer as m02, sum(d.m03)::integer as m03
        from detail d
        group by grouping sets (
            (d.platform_id),
            (d.platform_id, d.program_type_id),
            (d.platform_id, d.program_type_id, d.program_version_id),
            (d.platform_id, d.program_type_id, d.program_version_id, d.staff),
            (d.platform_id, d.program_type_id, d.program_version_id, d.staff, d.sn))),
    kinds as (
        select o.*,
               case o.g when 15 then 1 when 7 then 2 when 3 then 3 when 1 then 4
                        else case when o.main_row then 5 else 6 end end as kind
        from outline o)
    select k.kind,
           case when k.kind >= 4 then k.empname end::varchar,
           case when k.kind >= 2 then k.program_type end::varchar,
           case when k.kind >= 3 then k.version_name end::varchar,
           case when k.kind >= 5 then k.sector end::varchar,
           k.platform_type::varchar,
           case when k.kind >= 5 then k.compile_type end::varchar,
           case when k.kind >= 5 then k.firmname
                when k.kind = 1 then k.platform_type
                when k.kind = 2 then k.program_type
                when k.kind = 3 then k.version_name
                else k.empname end::varchar,
           case when k.kind >= 5 then k.address end::varchar,
           case when k.kind >= 5 then k.status end::varchar,
           case when k.kind >= 5 then k.annualfee end,
           case when k.kind >= 5 then k.ddate end,
           round(k.due, 2),
           (k.m04 + k.m05 + k.m06 + k.m07 + k.m08 + k.m09 + k.m10 + k.m11 + k.m12 + k.m01
            + k.m02 + k.m03)::integer,
           k.m04, k.m05, k.m06, k.m07, k.m08, k.m09, k.m10, k.m11, k.m12, k.m01, k.m02, k.m03,
           k.sn, case when k.kind >= 5 then k.id end
    from kinds k
    -- A heading's lower keys are null; "kind >= n" puts it before its group's rows, which
    -- nulls last alone would not.
    order by k.platform_type nulls first, k.platform_id nulls first,
             k.kind >= 2, k.program_type nulls first, k.program_type_id nulls first,
             k.kind >= 3, k.version_name nulls first, k.program_version_id nulls first,
             k.kind >= 4, k.empname nulls first, k.staff nulls first,
             k.kind >= 5, k.site_name nulls first, k.id nulls first, k.kind, k.sn
$$;

-- Contract rows that started in the range, with the support they have had since.
--   serial: the row's place in the list; BS_DATE: the start date (client.ddate) in BS
--   install_day: days from the start to the range's end
--   empname: the site's staff member; sn, id, firmname, address, tel: row and site
--   support: visits to the row since its start; last_visit_date: the last one's BS date
--   bill_amount, collection_amount, due_amount: invoiced, paid and their difference
create or replace function sp_NewClientVisitSummary(p_from date, p_to date, p_sector integer,
                                                    p_staff integer, p_search varchar)
returns table (
    serial integer, "BS_DATE" varchar, install_day integer, empname varchar, sn integer,
    id integer, firmname varchar, address varchar, tel varchar, support integer,
    last_visit_date varchar, bill_amount numeric, collection_amount numeric,
    due_amount numeric)
language sql stable as $$
    select (row_number() over (order by c.ddate, c.firmname, c.sn))::integer,
           k.bs_date::varchar, (p_to - c.ddate)::integer, e.empname::varchar, c.sn, c.id,
           c.firmname::varchar, ci.address::varchar, ci.telephone::varchar,
           coalesce(v.n, 0)::integer, lk.bs_date::varchar,
           coalesce(i.billed, 0), coalesce(i.paid, 0), coalesce(i.billed - i.paid, 0)
    from client c
    left join clientinfo ci on ci.id = c.id
    left join emplist e on e.id = ci.staff
    left join calendar k on k.ad_date = c.ddate
    left join lateral (select count(*) as n, max(cv.ddate) as last
                       from clientvisit cv
                       where cv.sn = c.sn and cv.ddate >= c.ddate) v on true
    left join calendar lk on lk.ad_date = v.last
    left join lateral (select round(sum(x.amount), 2) as billed, round(sum(x.paid), 2) as paid
                       from invoice x where x.sn = c.sn) i on true
    where c.ddate between p_from and p_to
      and (coalesce(p_sector, 0) = 0 or ci.sector = p_sector)
      and (coalesce(p_staff, 0) = 0 or ci.staff = p_staff)
      and (coalesce(p_search, '') = ''
           or strpos(lower(c.firmname), lower(p_search)) > 0
           or strpos(lower(ci.address), lower(p_search)) > 0)
    order by c.ddate, c.firmname, c.sn
$$;

-- Visits of the range per staff member by how the support was given (service_method
-- 1 site visit, 2 remote, 3 telephone; 4, other work, counts in Total only).
--   team_name: the staff member's team; staff, empname: the staff member
--   site_visit, Remote_Support, Tel_Support, Total: visit counts
create or replace function sp_clientvisitMethod(p_from date, p_to date)
returns table (
    team_name varchar, staff integer, empname varchar, site_visit integer,
    "Remote_Support" integer, "Tel_Support" integer, "Total" integer)
language sql stable as $$
    select t.team_name::varchar, cv.staff, e.empname::varchar,
           count(*) filter (where cv.service_method = 1)::integer,
           count(*) filter (where cv.service_method = 2)::integer,
           count(*) filter (where cv.service_method = 3)::integer,
           count(*)::integer
    from clientvisit cv
    left join emplist e on e.id = cv.staff
    left join team t on t.team_id = e.team_id
    where cv.ddate between p_from and p_to
    group by t.team_name, cv.staff, e.empname
    order by t.team_name nulls last, e.empname, cv.staff
$$;

-- Visits of the range per staff member by the hour they were entered (billtime 'HH:MM'):
-- before 10:00, 10 to 13, 13 to 16, from 16, and the hours spent.
--   empname; before_10, h10_13, h13_16, after_16, total: visit counts; hrs: hours summed
create or replace function sp_ClientVisitTimewise(p_from date, p_to date)
returns table (
    empname varchar, before_10 integer, h10_13 integer, h13_16 integer, after_16 integer,
    total integer, hrs double precision)
language sql stable as $$
    with v as (
        select cv.staff, cv.hrs,
               case when cv.billtime ~ '^[0-9]{1,2}:' then split_part(cv.billtime, ':', 1)::integer
               end as h
        from clientvisit cv
        where cv.ddate between p_from and p_to)
    select e.empname::varchar,
           count(*) filter (where v.h < 10)::integer,
           count(*) filter (where v.h >= 10 and v.h < 13)::integer,
           count(*) filter (where v.h >= 13 and v.h < 16)::integer,
           count(*) filter (where v.h >= 16)::integer,
           count(*)::integer, coalesce(sum(v.hrs), 0)
    from v
    left join emplist e on e.id = v.staff
    group by v.staff, e.empname
    order by e.empname, v.staff
$$;

-- Keeps a review of a visit (its inv_no). A team leader's review is kind 'T', a client's
-- 'C'; a later review of the same kind replaces the earlier one.
create or replace function sp_VisitTeamLeaderReviewUpdate(p_review text, p_userid integer,
                                                          p_inv_no varchar,
                                                          p_kind varchar default 'T')
returns void
language plpgsql as $$
begin
    perform pg_advisory_xact_lock(hashtext('visit_review'), hashtext(p_inv_no || p_kind));
    delete from visit_review where inv_no = p_inv_no and kind = p_kind;
    insert into visit_review (inv_no, review, userid, kind)
    values (p_inv_no, p_review, p_userid, p_kind);
end
$$;
