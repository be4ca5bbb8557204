-- The staff due summary joins its parts on a key no staff has in place of none, so that
-- they join by hashing: matching them "is not distinct from" compared every staff with every
-- other, which grew with the square of the staff.

create or replace function sp_StaffDueSummary()
returns table (
    empname        varchar,
    cnt            integer,
    amt            numeric,
    r_cnt          integer,
    discount       numeric,
    receipt        numeric,
    target         numeric,
    remaing_target numeric,
    daily_target   numeric,
    twodays        numeric,
    staff          integer)
language plpgsql stable
set max_parallel_workers_per_gather = 0
set random_page_cost = 1.1 as $$
declare
    v_today date := getdate()::date;
    v_month varchar(7);
    v_first date;
    v_last  date;
begin
    select substring(c.bs_date, 1, 7) into v_month
    from calendar c
    where c.ad_date = v_today;
    if v_month is not null then
        select min(c.ad_date), max(c.ad_date) into v_first, v_last
        from calendar c
        where c.bs_date >= v_month || '/01'
          and c.bs_date <= v_month || '/32';
    end if;
    v_first := coalesce(v_first, date_trunc('month', v_today)::date);
    v_last := coalesce(v_last, (date_trunc('month', v_today) + interval '1 month - 1 day')::date);

    return query
    with dues as (
        select coalesce(k.staff, -2147483648) as key, k.cnt, k.amt
        from dash_staff_due k
        where k.cnt <> 0
    ),
    receipts as (
        select coalesce(r.staff, -2147483648) as key,
               count(*) filter (where r.ddate >= v_first) as r_cnt,
               sum(r.discount) filter (where r.ddate >= v_first) as discount,
               sum(r.total) filter (where r.ddate >= v_first) as receipt,
               sum(r.total) filter (where r.ddate >= v_today - 1) as twodays
        from cashreceipt_live r
        where r.ddate between least(v_first, v_today - 1) and v_today
        group by 1
    ),
    targets as (
        select coalesce(t.staff, -2147483648) as key, t.target
        from staff_target t
        where t.bs_month = v_month
    ),
    staff_ids as (
        select d.key from dues d
        union
        select r.key from receipts r
        union
        select t.key from targets t
    )
    select coalesce(e.empname, '')::varchar,
           coalesce(d.cnt, 0)::integer,
           round(coalesce(d.amt, 0), 2),
           coalesce(r.r_cnt, 0)::integer,
           round(coalesce(r.discount, 0), 2),
           round(coalesce(r.receipt, 0), 2),
           round(coalesce(t.target, 0), 2),
           round(greatest(coalesce(t.target, 0) - coalesce(r.receipt, 0), 0), 2),
           round(greatest(coalesce(t.target, 0) - coalesce(r.receipt, 0), 0)
                 / greatest(v_last - v_today + 1, 1), 2),
           round(coalesce(r.twodays, 0), 2),
           nullif(s.key, -2147483648)
    from staff_ids s
    left join emplist e on e.id = s.key
    left join dues d on d.key = s.key
    left join receipts r on r.key = s.key
    left join targets t on t.key = s.key
    order by coalesce(e.empname, ''), s.key = -2147483648, s.key;
end
$$;
