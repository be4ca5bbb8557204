-- The main menu's dashboard procedures. Three of them run on every workstation
-- every ten seconds, so each reads only through indexes (the day's rows by
-- date, a client's invoices by contract row, open invoices through the
-- partial indexes below) and never starts parallel workers, whose start costs
-- more than these small reads.

-- Open invoices (amount <> paid) are few against all invoices; these let the
-- due sums read them without visiting the table.
create index invoice_open_staff on invoice (staff) include (amount, paid)
    where amount <> paid;
create index invoice_open_sn on invoice (sn) include (amount, paid, ddate, original_inv)
    where amount <> paid;
create index invoice_sn_ddate on invoice (sn, ddate) include (amount, paid);
create index clientvisit_sn_ddate on clientvisit (sn, ddate);
create index cashreceipt_ddate_staff on cashreceipt (ddate, staff) include (total, discount);

-- Log-ins of one day, one row per user: the first log-in, the last log-out
-- (empty while a session is open) and cnt, the minute of the day of the first
-- log-in. The dashboard strikes out anyone who came after 10:00 (cnt > 600).
create or replace function sp_StaffLoginByDate(p_date date)
returns table (
    username varchar,
    logtime  varchar,
    outtime  varchar,
    cnt      integer,
    userid   integer)
language plpgsql stable
set max_parallel_workers_per_gather = 0 as $$
begin
    return query
    select u.username::varchar,
           to_char(min(l.indate), 'HH24:MI:SS')::varchar,
           to_char(max(l.outdate), 'HH24:MI:SS')::varchar,
           (extract(hour from min(l.indate)) * 60 + extract(minute from min(l.indate)))::integer,
           l.userid
    from userlog l
    left join userlist u on u.userid = l.userid
    where l.indate >= p_date
      and l.indate < p_date + 1
    group by l.userid, u.username
    order by min(l.indate);
end
$$;

-- Visits and work-sheet lines between two days (the dashboard asks for
-- yesterday and today), newest first, each with its client's due, the BS date
-- of the client's last invoice (ld) and the client's visits in the current
-- fiscal year up to the last day (visit_cnt). worksheet is 1 on work-sheet
-- lines; billtime_1 is a sort key of day and time.
create or replace function sp_visitwithworksheet(p_from date, p_to date)
returns table (
    dayss      varchar,
    billtime   varchar,
    empname    varchar,
    firmname   varchar,
    visit      text,
    due        numeric(12,2),
    ld         varchar,
    visit_cnt  integer,
    billtime_1 varchar,
    in_time    varchar,
    telsupport smallint,
    attendance integer,
    staff      integer,
    sn         integer,
    ddate      date,
    worksheet  smallint)
language plpgsql stable
set max_parallel_workers_per_gather = 0 as $$
declare
    v_fystart date;
begin
    select c.ad_date into v_fystart
    from config g
    join FiscalYr f on f.prefix = g.value
    join calendar c on c.bs_date = f.startdate
    where g.item = 'PREFIX';
    v_fystart := coalesce(v_fystart, p_from);

    return query
    with lines as (
        select v.ddate, v.billtime::varchar as billtime, v.staff, v.sn,
               v.service::text as visit, v.in_time::varchar as in_time,
               v.telsupport, v.attendance, 0::smallint as worksheet
        from clientvisit v
        where v.ddate between p_from and p_to
        union all
        select w.ddate, to_char(w.created, 'HH24:MI:SS')::varchar, w.staff, w.sn,
               w.remarks, null::varchar, 0::smallint, null::integer, 1::smallint
        from staff_worksheet w
        where w.ddate between p_from and p_to
    )
    select k.bs_date::varchar,
           x.billtime,
           e.empname::varchar,
           c.firmname::varchar,
           x.visit,
           coalesce(d.due, 0)::numeric(12,2),
           kl.bs_date::varchar,
           coalesce(vc.cnt, 0)::integer,
           (to_char(x.ddate, 'YYYY/MM/DD') || ' ' || coalesce(x.billtime, ''))::varchar,
           x.in_time,
           x.telsupport,
           x.attendance,
           x.staff,
           x.sn,
           x.ddate,
           x.worksheet
    from lines x
    left join calendar k on k.ad_date = x.ddate
    left join emplist e on e.id = x.staff
    left join client c on c.sn = x.sn
    left join lateral (
        select sum(i.amount - i.paid) as due, max(i.ddate) as last_inv
        from invoice i
        where i.sn = x.sn
    ) d on true
    left join calendar kl on kl.ad_date = d.last_inv
    left join lateral (
        select count(*) as cnt
        from clientvisit v2
        where v2.sn = x.sn
          and v2.ddate between v_fystart and p_to
    ) vc on true
    order by x.ddate desc, x.billtime desc nulls last, x.worksheet;
end
$$;

-- Per staff member (the invoices' staff): open invoices and their due, this
-- BS month's receipts against that staff member's invoices with their
-- discounts, the month's collection target from staff_target, what remains of
-- it, the share of the rest for each day left in the month, and the money
-- received yesterday and today (twodays). Staff with none of these are left
-- out.
create or replace function sp_StaffDueSummary()
returns table (
    empname        varchar,
    cnt            integer,
    amt            numeric(12,2),
    r_cnt          integer,
    discount       numeric(12,2),
    receipt        numeric(12,2),
    target         numeric(12,2),
    remaing_target numeric(12,2),
    daily_target   numeric(12,2),
    twodays        numeric(12,2),
    staff          integer)
language plpgsql stable
set max_parallel_workers_per_gather = 0 as $$
declare
    v_today date := current_date;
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
           coalesce(d.amt, 0)::numeric(12,2),
           coalesce(r.r_cnt, 0)::integer,
           coalesce(r.discount, 0)::numeric(12,2),
           coalesce(r.receipt, 0)::numeric(12,2),
           coalesce(t.target, 0)::numeric(12,2),
           greatest(coalesce(t.target, 0) - coalesce(r.receipt, 0), 0)::numeric(12,2),
           round(greatest(coalesce(t.target, 0) - coalesce(r.receipt, 0), 0)
                 / greatest(v_last - v_today + 1, 1), 2)::numeric(12,2),
           coalesce(r.twodays, 0)::numeric(12,2),
           s.staff
    from staff_ids s
    left join emplist e on e.id = s.staff
    left join dues d on d.staff is not distinct from s.staff
    left join receipts r on r.staff is not distinct from s.staff
    left join targets t on t.staff is not distinct from s.staff
    order by coalesce(e.empname, ''), s.staff;
end
$$;

-- Open amounts per client account: the due of the client's program invoices
-- (due), the part of it already billed with an original VAT bill (vatbill),
-- money received beyond the invoices (advance), and the age in days of the
-- oldest open invoice (dy). A client without an account code is listed under
-- its contract row.
create or replace function sp_DueListFromAccount()
returns table (
    empname    varchar,
    particular varchar,
    regno      varchar,
    dy         integer,
    vatbill    numeric(12,2),
    advance    numeric(12,2),
    due        numeric(12,2),
    ac_code    integer)
language plpgsql stable as $$
begin
    return query
    with open_inv as (
        select case when coalesce(c.ac_code, 0) <> 0 then c.ac_code else -c.sn end as acc,
               min(c.sn) as sn,
               sum(greatest(i.amount - i.paid, 0)) as due,
               sum(greatest(i.paid - i.amount, 0)) as advance,
               sum(case when i.original_inv = 1 then greatest(i.amount - i.paid, 0) else 0 end)
                   as vatbill,
               min(i.ddate) filter (where i.amount > i.paid) as oldest
        from invoice i
        join client c on c.sn = i.sn
        where i.amount <> i.paid
        group by 1
    )
    select coalesce(e.empname, '')::varchar,
           coalesce(a.particular, c.firmname)::varchar,
           c.regno::varchar,
           (current_date - o.oldest)::integer,
           o.vatbill::numeric(12,2),
           o.advance::numeric(12,2),
           o.due::numeric(12,2),
           greatest(o.acc, 0)
    from open_inv o
    join client c on c.sn = o.sn
    left join clientinfo ci on ci.id = c.id
    left join emplist e on e.id = ci.staff
    left join ac_code a on a.ac_code = o.acc
    order by coalesce(e.empname, ''), o.due desc;
end
$$;
