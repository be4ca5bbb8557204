-- The staff due summary and the due list count their days from the program's clock,
-- getdate(), like every other reading of "today", so one clock serves them all.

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
        select i.staff, count(*) as cnt, sum(i.amount - i.paid) as amt
        from invoice i
        where i.amount <> i.paid
        group by i.staff
    ),
    receipts as (
        select r.staff,
               count(*) filter (where r.ddate >= v_first) as r_cnt,
               sum(r.discount) filter (where r.ddate >= v_first) as discount,
               sum(r.total) filter (where r.ddate >= v_first) as receipt,
               sum(r.total) filter (where r.ddate >= v_today - 1) as twodays
        from cashreceipt r
        where r.ddate between least(v_first, v_today - 1) and v_today
        group by r.staff
    ),
    targets as (
        select t.staff, t.target
        from staff_target t
        where t.bs_month = v_month
    ),
    staff_ids as (
        select d.staff from dues d
        union
        select r.staff from receipts r
        union
        select t.staff from targets t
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
           s.staff
    from staff_ids s
    left join emplist e on e.id = s.staff
    left join dues d on d.staff is not distinct from s.staff
    left join receipts r on r.staff is not distinct from s.staff
    left join targets t on t.staff is not distinct from s.staff
    order by coalesce(e.empname, ''), s.staff;
end
$$;

create or replace function sp_DueListFromAccount()
returns table (
    empname    varchar,
    particular varchar,
    regno      varchar,
    dy         integer,
    vatbill    numeric,
    advance    numeric,
    due        numeric,
    ac_code    integer)
language plpgsql stable as $$
begin
    return query
    with per_row as (
        select i.sn,
               sum(greatest(i.amount - i.paid, 0)) as due,
               sum(greatest(i.paid - i.amount, 0)) as advance,
               sum(case when i.original_inv = 1 then greatest(i.amount - i.paid, 0) else 0 end)
                   as vatbill,
               min(i.ddate) filter (where i.amount > i.paid) as oldest
        from invoice i
        where i.amount <> i.paid
        group by i.sn
    ),
    owed as (
        select case when coalesce(c.ac_code, 0) <> 0 then c.ac_code else -c.sn end as acc,
               c.sn, c.id, c.firmname, c.regno, p.due, p.advance, p.vatbill, p.oldest
        from per_row p
        join client c on c.sn = p.sn
    ),
    open_inv as (
        select o.acc, min(o.sn) as sn, sum(o.due) as due, sum(o.advance) as advance,
               sum(o.vatbill) as vatbill, min(o.oldest) as oldest
        from owed o
        group by o.acc
    )
    select coalesce(e.empname, '')::varchar,
           coalesce(a.particular, r.firmname)::varchar,
           r.regno::varchar,
           (getdate()::date - o.oldest)::integer,
           round(o.vatbill, 2),
           round(o.advance, 2),
           round(o.due, 2),
           greatest(o.acc, 0)
    from open_inv o
    join owed r on r.sn = o.sn
    left join clientinfo ci on ci.id = r.id
    left join emplist e on e.id = ci.staff
    left join ac_code a on a.ac_code = o.acc
    order by coalesce(e.empname, ''), o.due desc;
end
$$;
