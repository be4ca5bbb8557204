-- The main menu's dashboards without summing every open invoice on each refresh: the writes
-- keep the open balances per staff and per contract row, and a change stamp tells a
-- workstation whether anything its dashboards read has moved since its last read.

-- An invoice is open while it is live and its amount and paid differ. The kept rows are only
-- ever added to, so that two workstations writing the same staff's or client's invoices
-- never overwrite each other's sums; a row whose count fell to 0 stays, owing nothing.

-- Per staff (null staff is a staff of its own): the open invoices and what they still owe.
create table if not exists dash_staff_due (
    staff integer,
    cnt   integer not null default 0,
    amt   numeric not null default 0
);
create unique index if not exists dash_staff_due_staff on dash_staff_due (staff) nulls not distinct;

-- Per contract row: the open invoices, what is due on them, what was paid ahead, and what is
-- due on VAT bills.
create table if not exists dash_client_due (
    sn      integer primary key,
    cnt     integer not null default 0,
    due     numeric not null default 0,
    advance numeric not null default 0,
    vatbill numeric not null default 0
);

-- What the statements of a transaction added, folded into the kept rows when it commits:
-- every transaction then takes the kept rows' locks last and in one order, so that they
-- never stand in the way of its other locks. client false: key is a staff, true: a contract
-- row.
create table if not exists dash_pending (
    client  boolean not null,
    key     integer,
    cnt     integer not null,
    amt     numeric not null,
    due     numeric not null,
    advance numeric not null,
    vatbill numeric not null
);

-- Moves whenever a table a dashboard reads is written; never goes back.
create sequence if not exists dash_change;

-- One open invoice taken away (d = -1) or made (+1).
drop type if exists dash_open_change cascade;
create type dash_open_change as (
    d            integer,
    staff        integer,
    sn           integer,
    amount       numeric,
    paid         numeric,
    original_inv smallint
);

-- The sums of the contract rows given, afresh from their open invoices.
create or replace function dash_client_due_of(p_sns integer[])
returns table (sn integer, cnt integer, due numeric, advance numeric, vatbill numeric)
language sql stable as $$
    select i.sn,
           count(*)::integer,
           sum(greatest(i.amount - i.paid, 0)),
           sum(greatest(i.paid - i.amount, 0)),
           sum(case when i.original_inv = 1 then greatest(i.amount - i.paid, 0) else 0 end)
    from invoice i
    where i.sn = any (p_sns)
      and i.amount <> i.paid
      and i.cancelled_at is null
    group by i.sn
$$;

-- After each invoice statement: the open rows it took away and those it made, as pending
-- additions; rows it rewrote unchanged cancel out, so a print count or a remark adds nothing.
create or replace function dash_due_keep() returns trigger
language plpgsql as $$
declare
    v_changes dash_open_change[];
begin
    if tg_op = 'INSERT' then
        select array_agg(row(1, n.staff, n.sn, n.amount, n.paid, n.original_inv)::dash_open_change)
        into v_changes
        from new_rows n
        where n.cancelled_at is null and n.amount <> n.paid;
    elsif tg_op = 'DELETE' then
        select array_agg(row(-1, o.staff, o.sn, o.amount, o.paid, o.original_inv)::dash_open_change)
        into v_changes
        from old_rows o
        where o.cancelled_at is null and o.amount <> o.paid;
    else
        with o as (
            select r.staff, r.sn, r.amount, r.paid, r.original_inv
            from old_rows r
            where r.cancelled_at is null and r.amount <> r.paid
        ),
        n as (
            select r.staff, r.sn, r.amount, r.paid, r.original_inv
            from new_rows r
            where r.cancelled_at is null and r.amount <> r.paid
        )
        select array_agg(c) into v_changes
        from (select row(-1, g.*)::dash_open_change as c
              from (select * from o except all select * from n) g
              union all
              select row(1, g.*)::dash_open_change
              from (select * from n except all select * from o) g) x;
    end if;
    if v_changes is not null then
        insert into dash_pending (client, key, cnt, amt, due, advance, vatbill)
        select false, x.staff, sum(x.d), sum(x.d * (x.amount - x.paid)), 0, 0, 0
        from unnest(v_changes) x
        group by x.staff
        having sum(x.d) <> 0 or sum(x.d * (x.amount - x.paid)) <> 0
        union all
        select true, x.sn, sum(x.d), sum(x.d * (x.amount - x.paid)),
               sum(x.d * greatest(x.amount - x.paid, 0)),
               sum(x.d * greatest(x.paid - x.amount, 0)),
               sum(x.d * case when x.original_inv = 1 then greatest(x.amount - x.paid, 0)
                              else 0 end)
        from unnest(v_changes) x
        where x.sn is not null
        group by x.sn;
        perform set_config('orvante.dash_pending', 'on', true);
    end if;
    perform nextval('dash_change');
    return null;
end
$$;

-- At the commit: the transaction's pending additions into the kept rows, staff first, each in
-- key order. The first of its pending rows does it for all.
create or replace function dash_fold() returns trigger
language plpgsql as $$
declare
    v_rows dash_pending[];
begin
    if coalesce(current_setting('orvante.dash_pending', true), '') <> 'on' then
        return null;
    end if;
    perform set_config('orvante.dash_pending', 'off', true);
    with mine as (delete from dash_pending returning *)
    select array_agg(m) into v_rows from mine m;
    insert into dash_staff_due as k (staff, cnt, amt)
    select p.key, sum(p.cnt), sum(p.amt)
    from unnest(v_rows) p
    where not p.client
    group by p.key
    having sum(p.cnt) <> 0 or sum(p.amt) <> 0
    order by p.key
    on conflict (staff) do update
        set cnt = k.cnt + excluded.cnt, amt = k.amt + excluded.amt;
    insert into dash_client_due as k (sn, cnt, due, advance, vatbill)
    select p.key, sum(p.cnt), sum(p.due), sum(p.advance), sum(p.vatbill)
    from unnest(v_rows) p
    where p.client
    group by p.key
    having sum(p.cnt) <> 0 or sum(p.due) <> 0 or sum(p.advance) <> 0 or sum(p.vatbill) <> 0
    order by p.key
    on conflict (sn) do update
        set cnt = k.cnt + excluded.cnt, due = k.due + excluded.due,
            advance = k.advance + excluded.advance, vatbill = k.vatbill + excluded.vatbill;
    return null;
end
$$;

drop trigger if exists dash_pending_fold on dash_pending;
create constraint trigger dash_pending_fold after insert on dash_pending
    deferrable initially deferred
    for each row execute function dash_fold();

drop trigger if exists invoice_dash_due_insert on invoice;
drop trigger if exists invoice_dash_due_update on invoice;
drop trigger if exists invoice_dash_due_delete on invoice;
create trigger invoice_dash_due_insert after insert on invoice
    referencing new table as new_rows
    for each statement execute function dash_due_keep();
create trigger invoice_dash_due_update after update on invoice
    referencing old table as old_rows new table as new_rows
    for each statement execute function dash_due_keep();
create trigger invoice_dash_due_delete after delete on invoice
    referencing old table as old_rows
    for each statement execute function dash_due_keep();

create or replace function dash_touch() returns trigger
language plpgsql as $$
begin
    perform nextval('dash_change');
    return null;
end
$$;

-- The other tables the dashboards read.
do $$
declare
    t text;
begin
    foreach t in array array['cashreceipt', 'userlog', 'userlist', 'clientvisit',
                             'staff_worksheet', 'client', 'clientinfo', 'emplist',
                             'staff_target', 'calendar', 'config', 'fiscalyr', 'ac_code']
    loop
        execute format('drop trigger if exists %1$s_dash_touch on %1$I', t);
        execute format('create trigger %1$s_dash_touch
                            after insert or update or delete or truncate on %1$I
                            for each statement execute function dash_touch()', t);
    end loop;
end
$$;

-- Sums the kept balances afresh from the invoices, for data written while the triggers were
-- off (a restore, a bulk load). What this transaction's writes left pending is in the new
-- sums already.
create or replace function dash_rebuild() returns void
language plpgsql as $$
begin
    delete from dash_pending;
    perform set_config('orvante.dash_pending', 'off', true);
    delete from dash_staff_due;
    insert into dash_staff_due (staff, cnt, amt)
    select i.staff, count(*), sum(i.amount - i.paid)
    from invoice_live i
    where i.amount <> i.paid
    group by i.staff;
    delete from dash_client_due;
    insert into dash_client_due (sn, cnt, due, advance, vatbill)
    select * from dash_client_due_of(array(select distinct i.sn from invoice i
                                           where i.sn is not null and i.amount <> i.paid));
    perform nextval('dash_change');
end
$$;

-- What a workstation compares with its last read: the change count, the program's day, and
-- the writers still at work, whose changes may be counted before they can be read: those the
-- snapshot lists, and beyond its upper bound those not yet done (the bound moves when any
-- writer ends). The change count is read first, so a writer it counts is done or at work.
create or replace function dash_stamp() returns text
language plpgsql volatile as $$
declare
    v_changes bigint;
    v_snapshot pg_snapshot;
    v_busy text;
begin
    select d.last_value into v_changes from dash_change d;
    v_snapshot := pg_current_snapshot();
    select string_agg(x::text, ',' order by x) into v_busy from pg_snapshot_xip(v_snapshot) x;
    return v_changes || ';' || getdate()::date || ';' || pg_snapshot_xmax(v_snapshot) || ';'
           || coalesce(v_busy, '');
end
$$;

-- The month's receipts of the staff summary, the cancelled ones left out by the index.
create index if not exists cashreceipt_live_ddate_staff on cashreceipt (ddate, staff)
    include (total, discount) where cancelled_at is null;

-- The procedures below are those of the audit step, reading the kept balances.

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
        select k.staff, k.cnt, k.amt
        from dash_staff_due k
        where k.cnt <> 0
    ),
    receipts as (
        select r.staff,
               count(*) filter (where r.ddate >= v_first) as r_cnt,
               sum(r.discount) filter (where r.ddate >= v_first) as discount,
               sum(r.total) filter (where r.ddate >= v_first) as receipt,
               sum(r.total) filter (where r.ddate >= v_today - 1) as twodays
        from cashreceipt_live r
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
language plpgsql stable
set random_page_cost = 1.1 as $$
begin
    return query
    with oldest as (
        select i.sn, min(i.ddate) as oldest
        from invoice_live i
        where i.amount > i.paid
        group by i.sn
    ),
    owed as (
        select case when coalesce(c.ac_code, 0) <> 0 then c.ac_code else -c.sn end as acc,
               c.sn, c.id, c.firmname, c.regno, p.due, p.advance, p.vatbill, d.oldest
        from dash_client_due p
        join client c on c.sn = p.sn
        left join oldest d on d.sn = p.sn
        where p.cnt <> 0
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
    -- Rows of one staff owing the same come in account order, not as the plan falls.
    order by coalesce(e.empname, ''), o.due desc, o.acc;
end
$$;

-- A client's due is its open invoices' due less what it paid ahead.
create or replace function sp_visitwithworksheet(p_from date, p_to date)
returns table (
    dayss      varchar,
    billtime   varchar,
    empname    varchar,
    firmname   varchar,
    visit      text,
    due        numeric,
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
set max_parallel_workers_per_gather = 0
set random_page_cost = 1.1 as $$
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
           round(coalesce(d.due - d.advance, 0), 2),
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
    left join dash_client_due d on d.sn = x.sn
    left join lateral (
        select max(i.ddate) as last_inv
        from invoice_live i
        where i.sn = x.sn
    ) li on true
    left join calendar kl on kl.ad_date = li.last_inv
    left join lateral (
        select count(*) as cnt
        from clientvisit v2
        where v2.sn = x.sn
          and v2.ddate between v_fystart and p_to
    ) vc on true
    order by x.ddate desc, x.billtime desc nulls last, x.worksheet;
end
$$;

-- The kept balances of what was written before the triggers.
select dash_rebuild();
