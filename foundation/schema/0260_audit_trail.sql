-- The audit trail of the money documents, cancelling instead of deleting, and the count of
-- printed estimates.
--
-- Every insert, update and cancel of invoice, cashreceipt, Ledger and hardwarebill writes a
-- row of audit_log: the table, the document's number, the user and workstation of the
-- session (the program sets orvante.userid and orvante.station on every connection it
-- opens), the server time and the columns that changed, old and new. Those tables refuse
-- deletes, and the log refuses any change, whoever asks: a document is cancelled instead.
--
-- Maintenance: a session of the tables' owner that sets orvante.maintenance to 'on' inserts
-- without log rows and may delete (the demo data builder's COPY, the benchmarks putting
-- their data back). The program never sets it; updates are logged whatever it says.

-- ---------------------------------------------------------------------------
-- Cancel marks and the print count
-- ---------------------------------------------------------------------------

alter table invoice
    add column cancelled_by  integer,
    add column cancelled_at  timestamp,
    add column cancel_reason varchar(100),
    add column prints        integer not null default 0;
alter table cashreceipt
    add column cancelled_by  integer,
    add column cancelled_at  timestamp,
    add column cancel_reason varchar(100);

-- ---------------------------------------------------------------------------
-- The log
-- ---------------------------------------------------------------------------

create table audit_log (
    sno        bigint generated always as identity primary key,
    table_name varchar not null,
    action     varchar(6) not null check (action in ('INSERT', 'UPDATE', 'CANCEL')),
    docno      varchar,
    userid     integer,
    station    varchar,
    dbuser     varchar not null default current_user,
    logged_at  timestamp not null default getdate(),
    -- column -> {"old": value, "new": value}; an insert gives only "new", of the columns set
    changes    jsonb not null
);
create index audit_log_logged_at on audit_log (logged_at);
create index audit_log_docno on audit_log (docno);

create or replace function audit_userid() returns integer
language sql stable as $$
    select case when current_setting('orvante.userid', true) ~ '^[0-9]+$'
                then current_setting('orvante.userid', true)::integer end
$$;

create or replace function audit_station() returns varchar
language sql stable as $$
    select nullif(current_setting('orvante.station', true), '')::varchar
$$;

-- Whether this is a maintenance session: only the owner of the table may be one.
create or replace function audit_maintenance(p_table oid) returns boolean
language sql stable as $$
    select coalesce(current_setting('orvante.maintenance', true), '') = 'on'
       and pg_has_role(current_user, (select c.relowner from pg_class c where c.oid = p_table),
                       'MEMBER')
$$;

-- After insert, per statement: one log row per row inserted. Argument: the key column.
create or replace function audit_inserted() returns trigger
language plpgsql as $$
begin
    if audit_maintenance(tg_relid) then
        return null;
    end if;
    insert into audit_log (table_name, action, docno, userid, station, changes)
    select tg_table_name, 'INSERT', j.row ->> tg_argv[0], audit_userid(), audit_station(),
           coalesce((select jsonb_object_agg(e.key, jsonb_build_object('new', e.value))
                     from jsonb_each(j.row) e
                     where e.value <> 'null'::jsonb), '{}'::jsonb)
    from (select to_jsonb(n) as row from new_rows n) j;
    return null;
end
$$;

-- After update, per row: the columns that changed; a row that gets its cancel mark is a
-- cancel. An update that changes nothing leaves no row.
create or replace function audit_updated() returns trigger
language plpgsql as $$
declare
    v_old jsonb := to_jsonb(old);
    v_new jsonb := to_jsonb(new);
    v_changes jsonb;
begin
    select jsonb_object_agg(n.key, jsonb_build_object('old', v_old -> n.key, 'new', n.value))
    into v_changes
    from jsonb_each(v_new) n
    where n.value is distinct from v_old -> n.key;
    if v_changes is null then
        return null;
    end if;
    insert into audit_log (table_name, action, docno, userid, station, changes)
    values (tg_table_name,
            case when v_old ->> 'cancelled_at' is null and v_new ->> 'cancelled_at' is not null
                 then 'CANCEL' else 'UPDATE' end,
            v_new ->> tg_argv[0], audit_userid(), audit_station(), v_changes);
    return null;
end
$$;

create or replace function audit_refuse_delete() returns trigger
language plpgsql as $$
begin
    if audit_maintenance(tg_relid) then
        return null;
    end if;
    raise exception 'Rows of % are never deleted: cancel the document instead.', tg_table_name
        using errcode = 'restrict_violation';
end
$$;

create or replace function audit_log_refuse_change() returns trigger
language plpgsql as $$
begin
    raise exception 'The audit trail is never changed.' using errcode = 'restrict_violation';
end
$$;

create trigger audit_log_no_change before update or delete on audit_log
    for each statement execute function audit_log_refuse_change();
create trigger audit_log_no_truncate before truncate on audit_log
    for each statement execute function audit_log_refuse_change();

create trigger invoice_audit_insert after insert on invoice
    referencing new table as new_rows
    for each statement execute function audit_inserted('inv_no');
create trigger invoice_audit_update after update on invoice
    for each row execute function audit_updated('inv_no');
create trigger invoice_no_delete before delete on invoice
    for each statement execute function audit_refuse_delete();
create trigger invoice_no_truncate before truncate on invoice
    for each statement execute function audit_refuse_delete();

create trigger cashreceipt_audit_insert after insert on cashreceipt
    referencing new table as new_rows
    for each statement execute function audit_inserted('r_no');
create trigger cashreceipt_audit_update after update on cashreceipt
    for each row execute function audit_updated('r_no');
create trigger cashreceipt_no_delete before delete on cashreceipt
    for each statement execute function audit_refuse_delete();
create trigger cashreceipt_no_truncate before truncate on cashreceipt
    for each statement execute function audit_refuse_delete();

create trigger ledger_audit_insert after insert on Ledger
    referencing new table as new_rows
    for each statement execute function audit_inserted('vr_no');
create trigger ledger_audit_update after update on Ledger
    for each row execute function audit_updated('vr_no');
create trigger ledger_no_delete before delete on Ledger
    for each statement execute function audit_refuse_delete();
create trigger ledger_no_truncate before truncate on Ledger
    for each statement execute function audit_refuse_delete();

create trigger hardwarebill_audit_insert after insert on hardwarebill
    referencing new table as new_rows
    for each statement execute function audit_inserted('inv_no');
create trigger hardwarebill_audit_update after update on hardwarebill
    for each row execute function audit_updated('inv_no');
create trigger hardwarebill_no_delete before delete on hardwarebill
    for each statement execute function audit_refuse_delete();
create trigger hardwarebill_no_truncate before truncate on hardwarebill
    for each statement execute function audit_refuse_delete();

-- ---------------------------------------------------------------------------
-- Cancelled documents count in no total: the kept yearly sums leave them out
-- ---------------------------------------------------------------------------

create or replace function receivable_year_invoice() returns trigger
language plpgsql as $$
begin
    if tg_op in ('UPDATE', 'DELETE') then
        insert into receivable_year as r (sn, fy, invoices, invoiced)
        select o.sn, o.fy, -count(*), -sum(o.amount)
        from old_rows o
        where o.sn is not null and o.fy is not null and o.cancelled_at is null
        group by o.sn, o.fy
        on conflict (sn, fy) do update
            set invoices = r.invoices + excluded.invoices,
                invoiced = r.invoiced + excluded.invoiced;
    end if;
    if tg_op in ('UPDATE', 'INSERT') then
        insert into receivable_year as r (sn, fy, invoices, invoiced)
        select n.sn, n.fy, count(*), sum(n.amount)
        from new_rows n
        where n.sn is not null and n.fy is not null and n.cancelled_at is null
        group by n.sn, n.fy
        on conflict (sn, fy) do update
            set invoices = r.invoices + excluded.invoices,
                invoiced = r.invoiced + excluded.invoiced;
    end if;
    return null;
end
$$;

create or replace function receivable_year_receipt() returns trigger
language plpgsql as $$
begin
    if tg_op in ('UPDATE', 'DELETE') then
        insert into receivable_year as r (sn, fy, discount, paid)
        select o.sn, o.fy, -sum(o.discount), -sum(o.total + o.tds)
        from old_rows o
        where o.sn is not null and o.fy is not null and o.cancelled_at is null
        group by o.sn, o.fy
        on conflict (sn, fy) do update
            set discount = r.discount + excluded.discount,
                paid = r.paid + excluded.paid;
    end if;
    if tg_op in ('UPDATE', 'INSERT') then
        insert into receivable_year as r (sn, fy, discount, paid)
        select n.sn, n.fy, sum(n.discount), sum(n.total + n.tds)
        from new_rows n
        where n.sn is not null and n.fy is not null and n.cancelled_at is null
        group by n.sn, n.fy
        on conflict (sn, fy) do update
            set discount = r.discount + excluded.discount,
                paid = r.paid + excluded.paid;
    end if;
    return null;
end
$$;

-- ---------------------------------------------------------------------------
-- Cancelling
-- ---------------------------------------------------------------------------

-- The receipt marked cancelled: its invoice's paid falls by what it settled, and each of
-- its ledger lines gets a mirror line (debit and credit swapped) dated the cancel day. The
-- row stays, with its number. An unknown or already cancelled receipt is an error.
drop function if exists sp_CashReceiptCancel(varchar);
create or replace function sp_CashReceiptCancel(p_r_no varchar, p_reason varchar default null)
returns table (r_no varchar, inv_no varchar, amount numeric)
language plpgsql as $$
declare
    v_row cashreceipt%rowtype;
    v_day date := getdate()::date;
begin
    select c.* into v_row from cashreceipt c where upper(c.r_no) = upper(p_r_no) for update;
    if not found then
        raise exception 'Receipt % not found', p_r_no using errcode = 'P0002';
    end if;
    if v_row.cancelled_at is not null then
        raise exception 'Receipt % is already cancelled.', v_row.r_no using errcode = 'P0001';
    end if;
    update invoice i set paid = i.paid - v_row.amount where i.inv_no = v_row.inv_no;
    insert into Ledger (sn, firm, vr_no, ddate, ddate1, ac_code, inv_no, naration, debit, credit,
                        vr_type)
    select l.sn, l.firm, l.vr_no, v_day, v_day, l.ac_code, l.inv_no,
           'Cancelled ' || coalesce(l.naration, ''), l.credit, l.debit, l.vr_type
    from Ledger l
    where l.vr_no = v_row.r_no and l.vr_type = 'RE'
    order by l.ddate, l.sn;
    update cashreceipt c
    set cancelled_by = audit_userid(), cancelled_at = getdate(),
        cancel_reason = left(nullif(btrim(p_reason), ''), 100)
    where c.r_no = v_row.r_no;
    return query select v_row.r_no, v_row.inv_no, v_row.amount;
end
$$;

-- The invoice marked cancelled, with the reason given. Refused while a receipt against it
-- is not cancelled.
create or replace function sp_InvoiceCancel(p_inv_no varchar, p_reason varchar)
returns table (inv_no varchar, amount numeric)
language plpgsql as $$
declare
    v_row invoice%rowtype;
begin
    if coalesce(btrim(p_reason), '') = '' then
        raise exception 'Reason: say why the invoice is cancelled.' using errcode = 'P0001';
    end if;
    select i.* into v_row from invoice i where i.inv_no = p_inv_no for update;
    if not found then
        raise exception 'Invoice % not found', p_inv_no using errcode = 'P0002';
    end if;
    if v_row.cancelled_at is not null then
        raise exception 'Invoice % is already cancelled.', p_inv_no using errcode = 'P0001';
    end if;
    if exists (select 1 from cashreceipt c
               where c.inv_no = p_inv_no and c.cancelled_at is null) then
        raise exception 'Invoice % has receipts: cancel them first in the receipt book.',
            p_inv_no using errcode = 'P0001';
    end if;
    update invoice i
    set cancelled_by = audit_userid(), cancelled_at = getdate(),
        cancel_reason = left(btrim(p_reason), 100)
    where i.inv_no = p_inv_no;
    return query select v_row.inv_no, v_row.amount;
end
$$;

-- Counts one more print of the estimate and returns the count: 1 is the original, n + 1 is
-- copy n. The row lock orders two workstations printing at once.
create or replace function sp_InvoicePrinted(p_inv_no varchar)
returns integer
language sql as $$
    update invoice set prints = prints + 1 where inv_no = p_inv_no returning prints
$$;

insert into menusys (menuid, menuname) values (54, 'Audit Trail');

-- ---------------------------------------------------------------------------
-- The documents that count: dues, totals and dashboards read these
-- ---------------------------------------------------------------------------

create view invoice_live as select * from invoice where cancelled_at is null;
create view cashreceipt_live as select * from cashreceipt where cancelled_at is null;

-- The procedures below are those of the earlier steps, reading the live documents.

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
        from invoice_live i
        where i.amount <> i.paid
        group by i.staff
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
        from invoice_live i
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

create or replace function sp_InvoiceclientDue(p_sn integer)
returns table (due numeric)
language plpgsql stable as $$
begin
    return query
    select round(coalesce(sum(i.amount - i.paid), 0), 2)
    from invoice_live i
    where i.sn = p_sn;
end
$$;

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
           round(coalesce(d.due, 0), 2),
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
        from invoice_live i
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
        from invoice_live i
        where i.amount <> i.paid
        group by i.sn)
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
                       from invoice_live x where x.sn = c.sn) i on true
    where c.ddate between p_from and p_to
      and (coalesce(p_sector, 0) = 0 or ci.sector = p_sector)
      and (coalesce(p_staff, 0) = 0 or ci.staff = p_staff)
      and (coalesce(p_search, '') = ''
           or strpos(lower(c.firmname), lower(p_search)) > 0
           or strpos(lower(ci.address), lower(p_search)) > 0)
    order by c.ddate, c.firmname, c.sn
$$;

-- Collection against target of one BS month, period 'YYYY/MM', one row per
-- staff member (every active one, and any other with an amount or a target).
-- Invoices and receipts count for the staff member of the invoice. "The
-- year" is the fiscal year the month's first day falls in, "last year" the
-- fiscal year before it; a receipt belongs to the year of its invoice.
--   ly_invoice             invoices dated in last year
--   ly_receipt             money received (total) in last year against them
--   cur_invoice            invoices dated in the year up to the month's end
--   ly_receipt_upto_month  money received in the year before the month against
--                          last year's invoices
--   ly_receipt_this_month  the same, received in the month
--   cur_receipt_upto_month money received in the year before the month against
--                          the year's invoices
--   cur_receipt_month      the same, received in the month
--   ly_due                 what last year's invoices still owed at the month's
--                          end: their amount less what receipts settled of
--                          them up to then (money, discount and TDS)
--   cur_uptodue            the same for the year's invoices up to the month's end
--   target                 the month's collection target (staff_target)
--   total_receipt          money received in the month:
--                          ly_receipt_this_month + cur_receipt_month
--   remaing_target         what is left of the target: target - total_receipt,
--                          never below 0
--   remaining_month        months of the year from this one to its last,
--                          both counted (12 in the first month, 1 in the last)
create or replace function sp_StaffwiseMonthlyCollectionTarget(p_period varchar)
returns table (
    id                     integer,
    empname                varchar,
    remaining_month        integer,
    ly_invoice             numeric,
    ly_receipt             numeric,
    cur_invoice            numeric,
    ly_receipt_upto_month  numeric,
    ly_receipt_this_month  numeric,
    cur_receipt_upto_month numeric,
    cur_receipt_month      numeric,
    ly_due                 numeric,
    cur_uptodue            numeric,
    target                 numeric,
    total_receipt          numeric,
    remaing_target         numeric)
language plpgsql stable as $$
declare
    v_first    date;
    v_last     date;
    v_fy_bs    varchar;
    v_fy_start date;
    v_fy_end   date;
    v_ly_start date;
    v_months   integer;
begin
    if p_period is null or p_period !~ '^[0-9]{4}/(0[1-9]|1[0-2])$' then
        raise exception 'Period "%" is not a BS year and month written YYYY/MM (such as 2081/04).',
            coalesce(p_period, '');
    end if;
    select min(c.ad_date), max(c.ad_date) into v_first, v_last
    from calendar c
    where c.bs_date like p_period || '/%';
    if v_first is null then
        raise exception 'The calendar has no days of the month %.', p_period;
    end if;
    select f.startdate, s.ad_date into v_fy_bs, v_fy_start
    from FiscalYr f
    join calendar s on s.bs_date = f.startdate
    where s.ad_date <= v_first
    order by f.startdate desc
    limit 1;
    if v_fy_start is null then
        raise exception 'No fiscal year holds the month %.', p_period;
    end if;
    select min(s.ad_date) - 1 into v_fy_end
    from FiscalYr f
    join calendar s on s.bs_date = f.startdate
    where s.ad_date > v_fy_start;
    if v_fy_end is null then
        -- The last fiscal year on record runs for a year.
        select max(c.ad_date) into v_fy_end
        from calendar c
        where c.bs_date < (left(v_fy_bs, 4)::integer + 1)::text || substr(v_fy_bs, 5);
    end if;
    select max(s.ad_date) into v_ly_start
    from FiscalYr f
    join calendar s on s.bs_date = f.startdate
    where s.ad_date < v_fy_start;
    -- Without an earlier fiscal year there is no last year: an empty range.
    v_ly_start := coalesce(v_ly_start, v_fy_start);
    select count(distinct left(c.bs_date, 7)) into v_months
    from calendar c
    where c.ad_date between v_first and v_fy_end;

    return query
    with inv as (
        select i.inv_no, i.staff, i.amount,
               case when i.ddate >= v_fy_start then 'C' else 'L' end as yr
        from invoice_live i
        where (i.ddate >= v_ly_start and i.ddate < v_fy_start)
           or (i.ddate >= v_fy_start and i.ddate <= v_last)
    ),
    invoiced as (
        select v.staff,
               sum(v.amount) filter (where v.yr = 'L') as ly_invoice,
               sum(v.amount) filter (where v.yr = 'C') as cur_invoice
        from inv v
        group by v.staff
    ),
    received as (
        select v.staff,
               sum(r.total) filter (where v.yr = 'L' and r.ddate < v_fy_start) as ly_receipt,
               sum(r.total) filter (where v.yr = 'L' and r.ddate >= v_fy_start
                                      and r.ddate < v_first) as ly_upto,
               sum(r.total) filter (where v.yr = 'L' and r.ddate >= v_first) as ly_month,
               sum(r.total) filter (where v.yr = 'C' and r.ddate < v_first) as cur_upto,
               sum(r.total) filter (where v.yr = 'C' and r.ddate >= v_first) as cur_month,
               sum(r.amount) filter (where v.yr = 'L') as ly_settled,
               sum(r.amount) filter (where v.yr = 'C') as cur_settled
        from cashreceipt_live r
        join inv v on v.inv_no = r.inv_no
        where r.ddate <= v_last
        group by v.staff
    ),
    targets as (
        select t.staff, t.target
        from staff_target t
        where t.bs_month = p_period
    ),
    staff_ids as (
        select e.id as staff from emplist e where e.status = 1
        union
        select i.staff from invoiced i
        union
        select t.staff from targets t
    )
    select s.staff,
           coalesce(e.empname, '')::varchar,
           v_months,
           coalesce(i.ly_invoice, 0),
           coalesce(r.ly_receipt, 0),
           coalesce(i.cur_invoice, 0),
           coalesce(r.ly_upto, 0),
           coalesce(r.ly_month, 0),
           coalesce(r.cur_upto, 0),
           coalesce(r.cur_month, 0),
           coalesce(i.ly_invoice, 0) - coalesce(r.ly_settled, 0),
           coalesce(i.cur_invoice, 0) - coalesce(r.cur_settled, 0),
           coalesce(t.target, 0),
           coalesce(r.ly_month, 0) + coalesce(r.cur_month, 0),
           greatest(coalesce(t.target, 0) - coalesce(r.ly_month, 0) - coalesce(r.cur_month, 0),
                    0)
    from staff_ids s
    left join emplist e on e.id = s.staff
    left join invoiced i on i.staff is not distinct from s.staff
    left join received r on r.staff is not distinct from s.staff
    left join targets t on t.staff is not distinct from s.staff
    order by coalesce(e.empname, ''), s.staff;
end
$$;

-- The same rows and columns as before. Each of the five years is a range of the yearly
-- table's (fy, sn) index joined on the contract row (a row per contract row and year, so
-- nothing is summed), and the last days come from receivable_last.
-- The joins are planned in the order written: working out an order for this many tables costs
-- more than it saves. Each call is planned for its own arguments: a plan made for any
-- arguments tests the search, staff and sector on every row and takes twice as long.
create or replace function sp_ClientBalanceFy(p_staff integer, p_search varchar,
                                              p_sector integer, p_status varchar,
                                              p_noinvoice integer, p_invoice integer,
                                              p_paid integer)
returns table (
    sno            integer,
    empname        varchar,
    groupname      varchar,
    version_name   varchar,
    firmname       varchar,
    supervisor     varchar,
    address        varchar,
    regno          varchar,
    mobile         varchar,
    telephone      varchar,
    annualfee      numeric,
    status         varchar,
    due            numeric,
    max_inv_date   varchar,
    r_date         varchar,
    max_visit_date varchar,
    inv4 numeric, disc4 numeric, paid4 numeric,
    inv3 numeric, disc3 numeric, paid3 numeric,
    inv2 numeric, disc2 numeric, paid2 numeric,
    inv1 numeric, disc1 numeric, paid1 numeric,
    inv0 numeric, disc0 numeric, paid0 numeric)
language plpgsql stable
set max_parallel_workers_per_gather = 0
set random_page_cost = 1.1
set join_collapse_limit = 1
set from_collapse_limit = 1
set plan_cache_mode = force_custom_plan as $$
declare
    -- y[1] is the current year, y[5] four years back; missing years stay null.
    y varchar[];
    v_all boolean := coalesce(p_noinvoice, 0) = 0 and coalesce(p_invoice, 0) = 0
                     and coalesce(p_paid, 0) = 0;
begin
    select array_agg(f.prefix order by f.startdate desc) into y
    from (select f2.prefix, f2.startdate
          from FiscalYr f2
          where f2.startdate <= (select c.startdate
                                 from FiscalYr c
                                 where c.prefix = (select g.value from config g
                                                   where g.item = 'PREFIX'))
          order by f2.startdate desc
          limit 5) f;
    y := coalesce(y, array[]::varchar[]);

    return query
    with owing as (
        -- The due comes from the open invoices alone.
        select i.sn, sum(i.amount - i.paid) as due, bool_or(i.amount > i.paid) as owes
        from invoice_live i
        where i.amount <> i.paid
        group by i.sn
    )
    select (row_number() over (order by e.empname, c.firmname, c.sn))::integer,
           e.empname::varchar,
           g.groupname::varchar,
           pv.version_name::varchar,
           c.firmname::varchar,
           s.supervisor::varchar,
           s.address::varchar,
           c.regno::varchar,
           s.mobile::varchar,
           s.telephone::varchar,
           c.annualfee,
           c.status::varchar,
           round(coalesce(o.due, 0), 2),
           l.invoice_bs::varchar,
           l.receipt_bs::varchar,
           l.visit_bs::varchar,
           round(coalesce(y4.invoiced, 0), 2), round(coalesce(y4.discount, 0), 2),
           round(coalesce(y4.paid, 0), 2),
           round(coalesce(y3.invoiced, 0), 2), round(coalesce(y3.discount, 0), 2),
           round(coalesce(y3.paid, 0), 2),
           round(coalesce(y2.invoiced, 0), 2), round(coalesce(y2.discount, 0), 2),
           round(coalesce(y2.paid, 0), 2),
           round(coalesce(y1.invoiced, 0), 2), round(coalesce(y1.discount, 0), 2),
           round(coalesce(y1.paid, 0), 2),
           round(coalesce(y0.invoiced, 0), 2), round(coalesce(y0.discount, 0), 2),
           round(coalesce(y0.paid, 0), 2)
    from client c
    left join clientinfo s on s.id = c.id
    left join receivable_year y4 on y4.sn = c.sn and y4.fy = y[1]
    left join receivable_year y3 on y3.sn = c.sn and y3.fy = y[2]
    left join receivable_year y2 on y2.sn = c.sn and y2.fy = y[3]
    left join receivable_year y1 on y1.sn = c.sn and y1.fy = y[4]
    left join receivable_year y0 on y0.sn = c.sn and y0.fy = y[5]
    left join owing o on o.sn = c.sn
    left join receivable_last l on l.sn = c.sn
    left join emplist e on e.id = s.staff
    left join clientgroup g on g.grpid = s.grpid
    left join program_version pv on pv.sn = s.program_version_id
    where (coalesce(p_staff, 0) = 0 or s.staff = p_staff)
      and (coalesce(p_sector, 0) = 0 or s.sector = p_sector)
      and (coalesce(p_status, '--All--') = '--All--' or c.status = p_status)
      and (orv_contains(c.firmname, p_search) or orv_contains(s.address, p_search))
      and (v_all
           or (p_noinvoice = 1
               and coalesce(y4.invoices, 0) + coalesce(y3.invoices, 0) + coalesce(y2.invoices, 0)
                   + coalesce(y1.invoices, 0) + coalesce(y0.invoices, 0) = 0)
           or (p_invoice = 1 and coalesce(o.owes, false))
           or (p_paid = 1
               and coalesce(y4.invoices, 0) + coalesce(y3.invoices, 0) + coalesce(y2.invoices, 0)
                   + coalesce(y1.invoices, 0) + coalesce(y0.invoices, 0) > 0
               and not coalesce(o.owes, false)))
    order by e.empname, c.firmname, c.sn;
end
$$;

-- Contract rows with more than one invoice still due: how many (cnt) and their due
-- together (amount), in name order.
create or replace function sp_ClientMultipleInvoice()
returns table (sn integer, id integer, firmname varchar, cnt integer, amount numeric)
language sql stable
set random_page_cost = 1.1 as $$
    select c.sn, c.id, c.firmname::varchar, d.cnt::integer, round(d.amount, 2)
    from (select i.sn, count(*) as cnt, sum(i.amount - i.paid) as amount
          from invoice_live i
          where i.amount <> i.paid and i.amount > i.paid
          group by i.sn
          having count(*) > 1) d
    join client c on c.sn = d.sn
    order by c.firmname, c.sn
$$;

