-- The main menu's charts: dues by age and the last thirty days' visits by support method,
-- read in one call. Collections against target come from the staff due summary's rows,
-- which the main menu already holds.

insert into menusys (menuid, menuname) values (55, 'Dashboard Charts');

-- The thirty days of visits read from the index alone.
create index if not exists clientvisit_ddate_method on clientvisit (ddate) include (service_method);

-- Rows by kind:
--   'month'  the BS month of the day: label 'YYYY/MM', slot the day's number in it, cnt its
--            number of days (the pro-rata share of a monthly target is slot / cnt);
--   'age'    slot 0..5 for dues 0-30, 31-60, 61-90, 91-180, 181-365 and over 365 days old
--            (invoices dated after the day count as 0-30, undated ones as over 365): cnt
--            open invoices, amt their open amount; all six rows always;
--   'visit'  slot 0..29 for the day 29 days before through the day itself, label its BS
--            date, method 0..4 (service_method; 0 and unknown values as 0), cnt visits; every
--            day and method, zero or not.
-- Cancelled invoices are left out; open means amount <> paid, as on the staff due summary,
-- so the ages add up to its dues.
create or replace function sp_DashboardCharts(p_day date)
returns table (
    kind   varchar,
    slot   integer,
    method integer,
    label  varchar,
    cnt    integer,
    amt    numeric)
language plpgsql stable
set max_parallel_workers_per_gather = 0
set random_page_cost = 1.1 as $$
declare
    v_month varchar(7);
    v_first date;
    v_last  date;
begin
    select substring(c.bs_date, 1, 7) into v_month
    from calendar c
    where c.ad_date = p_day;
    if v_month is not null then
        select min(c.ad_date), max(c.ad_date) into v_first, v_last
        from calendar c
        where c.bs_date >= v_month || '/01'
          and c.bs_date <= v_month || '/32';
        return query select 'month'::varchar, (p_day - v_first + 1)::integer, 0,
                            v_month::varchar, (v_last - v_first + 1)::integer, 0::numeric;
    end if;

    return query
    with open_dues as (
        select case
                   when i.ddate is null then 5
                   when p_day - i.ddate <= 30 then 0
                   when p_day - i.ddate <= 60 then 1
                   when p_day - i.ddate <= 90 then 2
                   when p_day - i.ddate <= 180 then 3
                   when p_day - i.ddate <= 365 then 4
                   else 5
               end as bucket,
               count(*) as n,
               sum(i.amount - i.paid) as due
        from invoice_live i
        where i.amount <> i.paid
        group by 1
    )
    select 'age'::varchar, a.b, 0, ''::varchar, coalesce(o.n, 0)::integer,
           round(coalesce(o.due, 0), 2)
    from generate_series(0, 5) as a(b)
    left join open_dues o on o.bucket = a.b
    order by a.b;

    return query
    with visits as (
        select v.ddate,
               case when v.service_method between 1 and 4 then v.service_method else 0 end
                   as meth,
               count(*) as n
        from clientvisit v
        where v.ddate between p_day - 29 and p_day
        group by 1, 2
    )
    select 'visit'::varchar, s.d, g.meth, coalesce(c.bs_date, '')::varchar,
           coalesce(v.n, 0)::integer, 0::numeric
    from generate_series(0, 29) as s(d)
    cross join generate_series(0, 4) as g(meth)
    left join calendar c on c.ad_date = p_day - 29 + s.d
    left join visits v on v.ddate = p_day - 29 + s.d and v.meth = g.meth
    order by s.d, g.meth;
end
$$;
