-- The monthly visit counts take each contract row's due from the balances the dashboards
-- keep, instead of summing every open invoice on each refresh: the same figure, read from a
-- row per owing contract row.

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
    fy as (
        select left(f.startdate, 4)::integer as fyear,
               substr(f.startdate, 5) = '/04/01' as whole_months
        from FiscalYr f
        where f.fiscalyear = p_fy),
    kept as (
        select vm.sn, vm.visits[4] as m04, vm.visits[5] as m05, vm.visits[6] as m06,
               vm.visits[7] as m07, vm.visits[8] as m08, vm.visits[9] as m09,
               vm.visits[10] as m10, vm.visits[11] as m11, vm.visits[12] as m12,
               vm.visits[1] as m01, vm.visits[2] as m02, vm.visits[3] as m03
        from fy
        join visit_months vm on vm.fyear = fy.fyear
        where fy.whole_months),
    -- A year that does not start on a month's first day is counted from its own days.
    days as materialized (
        select k.ad_date, substr(k.bs_date, 6, 2)::integer as m
        from b join calendar k on k.ad_date between b.fy_start and b.fy_end
        where not coalesce((select fy.whole_months from fy), false)),
    counted as (
        select cv.sn,
               count(*) filter (where d.m = 4)::integer as m04,
               count(*) filter (where d.m = 5)::integer as m05,
               count(*) filter (where d.m = 6)::integer as m06,
               count(*) filter (where d.m = 7)::integer as m07,
               count(*) filter (where d.m = 8)::integer as m08,
               count(*) filter (where d.m = 9)::integer as m09,
               count(*) filter (where d.m = 10)::integer as m10,
               count(*) filter (where d.m = 11)::integer as m11,
               count(*) filter (where d.m = 12)::integer as m12,
               count(*) filter (where d.m = 1)::integer as m01,
               count(*) filter (where d.m = 2)::integer as m02,
               count(*) filter (where d.m = 3)::integer as m03
        from clientvisit cv
        join days d on d.ad_date = cv.ddate
        where cv.ddate between (select b.fy_start from b) and (select b.fy_end from b)
          and not coalesce((select fy.whole_months from fy), false)
        group by cv.sn),
    visits as (
        select * from kept
        union all
        select * from counted),
    -- What each row owes less what it paid ahead, as kept for the dashboards.
    dues as (
        select k.sn, round(k.due - k.advance, 2) as due
        from dash_client_due k),
    detail as (
        select c.sn, c.id, c.firmname, ci.address, c.status, c.annualfee, c.ddate,
               s.sector, ct.compile_type,
               array[ci.platform_id, ci.program_type_id, ci.program_version_id, ci.staff] as grp,
               row_number() over w = 1 as main_row,
               first_value(c.firmname) over w as site_name,
               coalesce(u.due, 0) as due,
               coalesce(v.m04, 0) as m04, coalesce(v.m05, 0) as m05,
               coalesce(v.m06, 0) as m06, coalesce(v.m07, 0) as m07,
               coalesce(v.m08, 0) as m08, coalesce(v.m09, 0) as m09,
               coalesce(v.m10, 0) as m10, coalesce(v.m11, 0) as m11,
               coalesce(v.m12, 0) as m12, coalesce(v.m01, 0) as m01,
               coalesce(v.m02, 0) as m02, coalesce(v.m03, 0) as m03
        from client c
        join clientinfo ci on ci.id = c.id
        left join visits v on v.sn = c.sn
        left join dues u on u.sn = c.sn
        left join compile_type ct on ct.sn = ci.compile_type_id
        left join sector s on s.sect_code = ci.sector
        where (coalesce(p_sector, 0) = 0 or ci.sector = p_sector)
          and (coalesce(p_program_type, 0) = 0 or ci.program_type_id = p_program_type)
          and (coalesce(p_version, 0) = 0 or ci.program_version_id = p_version)
          and (coalesce(p_staff, 0) = 0 or ci.staff = p_staff)
          and (coalesce(p_search, '') = '' or strpos(lower(c.firmname), lower(p_search)) > 0)
        window w as (partition by c.id order by c.sn)),
    sums as (
        select d.grp, sum(d.due) as due,
               sum(d.m04) as m04, sum(d.m05) as m05, sum(d.m06) as m06, sum(d.m07) as m07,
               sum(d.m08) as m08, sum(d.m09) as m09, sum(d.m10) as m10, sum(d.m11) as m11,
               sum(d.m12) as m12, sum(d.m01) as m01, sum(d.m02) as m02, sum(d.m03) as m03
        from detail d group by d.grp),
    groups as (
        select g.*, g.grp[1] as platform_id, pt.platform_type, g.grp[2] as program_type_id,
               pg.program_type, g.grp[3] as program_version_id, pv.version_name,
               g.grp[4] as staff, e.empname
        from sums g
        left join platform_type pt on pt.sn = g.grp[1]
        left join program_type pg on pg.sn = g.grp[2]
        left join program_version pv on pv.sn = g.grp[3]
        left join emplist e on e.id = g.grp[4]),
    heads as (
        select case grouping(g.program_type_id, g.program_version_id, g.staff)
                   when 7 then 1 when 3 then 2 when 1 then 3 else 4 end as kind,
               min(g.grp) as grp,
               g.platform_id, min(g.platform_type) as platform_type,
               g.program_type_id, min(g.program_type) as program_type,
               g.program_version_id, min(g.version_name) as version_name,
               g.staff, min(g.empname) as empname, sum(g.due) as due,
               sum(g.m04) as m04, sum(g.m05) as m05, sum(g.m06) as m06, sum(g.m07) as m07,
               sum(g.m08) as m08, sum(g.m09) as m09, sum(g.m10) as m10, sum(g.m11) as m11,
               sum(g.m12) as m12, sum(g.m01) as m01, sum(g.m02) as m02, sum(g.m03) as m03
        from groups g
        group by grouping sets (
            (g.platform_id),
            (g.platform_id, g.program_type_id),
            (g.platform_id, g.program_type_id, g.program_version_id),
            (g.platform_id, g.program_type_id, g.program_version_id, g.staff))),
    ranked as (
        select h.*,
               row_number() over (
                   order by h.platform_type nulls first, h.platform_id nulls first,
                            h.kind >= 2, h.program_type nulls first, h.program_type_id nulls first,
                            h.kind >= 3, h.version_name nulls first,
                            h.program_version_id nulls first,
                            h.kind >= 4, h.empname nulls first, h.staff nulls first) as place
        from heads h),
    outline as (
        select r.place, null::varchar as site_name, r.kind,
               case when r.kind >= 4 then r.empname end::varchar as empname,
               case when r.kind >= 2 then r.program_type end::varchar as program_type,
               case when r.kind >= 3 then r.version_name end::varchar as version_name,
               null::varchar as sector, r.platform_type::varchar, null::varchar as compile_type,
               case r.kind when 1 then r.platform_type when 2 then r.program_type
                           when 3 then r.version_name else r.empname end::varchar as firmname,
               null::varchar as address, null::varchar as status, null::numeric as annualfee,
               null::date as ddate, round(r.due, 2) as due,
               (r.m04 + r.m05 + r.m06 + r.m07 + r.m08 + r.m09 + r.m10 + r.m11 + r.m12 + r.m01
                + r.m02 + r.m03)::integer as total,
               r.m04::integer, r.m05::integer, r.m06::integer, r.m07::integer, r.m08::integer,
               r.m09::integer, r.m10::integer, r.m11::integer, r.m12::integer, r.m01::integer,
               r.m02::integer, r.m03::integer, null::integer as sn, null::integer as id
        from ranked r
        union all
        select r.place, d.site_name::varchar, case when d.main_row then 5 else 6 end,
               r.empname::varchar, r.program_type::varchar, r.version_name::varchar,
               d.sector::varchar, r.platform_type::varchar, d.compile_type::varchar,
               d.firmname::varchar, d.address::varchar, d.status::varchar, d.annualfee::numeric,
               d.ddate, round(d.due, 2),
               d.m04 + d.m05 + d.m06 + d.m07 + d.m08 + d.m09 + d.m10 + d.m11 + d.m12 + d.m01
               + d.m02 + d.m03,
               d.m04, d.m05, d.m06, d.m07, d.m08, d.m09, d.m10, d.m11, d.m12, d.m01, d.m02, d.m03,
               d.sn, d.id
        from detail d
        join ranked r on r.kind = 4 and r.grp = d.grp)
    select o.kind, o.empname, o.program_type, o.version_name, o.sector, o.platform_type,
           o.compile_type, o.firmname, o.address, o.status, o.annualfee, o.ddate, o.due,
           o.total, o.m04, o.m05, o.m06, o.m07, o.m08, o.m09, o.m10, o.m11, o.m12, o.m01,
           o.m02, o.m03, o.sn, o.id
    from outline o
    order by o.place, o.site_name nulls first, o.id nulls first, o.kind, o.sn
$$;
