-- Procedures of the receivable reports.

-- The last receipt of a contract row, read from the index alone.
create index if not exists cashreceipt_sn_ddate on cashreceipt (sn, ddate);

-- What each contract row was invoiced, discounted and paid per fiscal year, kept by the
-- invoice and receipt writes themselves: the fiscal-yearwise due reads some thousands of
-- these instead of summing every invoice and receipt of five years.
create table if not exists receivable_year (
    sn       integer not null,
    fy       varchar(1) not null,
    invoices integer not null default 0,
    invoiced numeric not null default 0,
    discount numeric not null default 0,
    paid     numeric not null default 0,
    primary key (sn, fy)
);

create or replace function receivable_year_invoice() returns trigger
language plpgsql as $$
begin
    if tg_op in ('UPDATE', 'DELETE') then
        insert into receivable_year as r (sn, fy, invoices, invoiced)
        select o.sn, o.fy, -count(*), -sum(o.amount)
        from old_rows o
        where o.sn is not null and o.fy is not null
        group by o.sn, o.fy
        on conflict (sn, fy) do update
            set invoices = r.invoices + excluded.invoices,
                invoiced = r.invoiced + excluded.invoiced;
    end if;
    if tg_op in ('UPDATE', 'INSERT') then
        insert into receivable_year as r (sn, fy, invoices, invoiced)
        select n.sn, n.fy, count(*), sum(n.amount)
        from new_rows n
        where n.sn is not null and n.fy is not null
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
        where o.sn is not null and o.fy is not null
        group by o.sn, o.fy
        on conflict (sn, fy) do update
            set discount = r.discount + excluded.discount,
                paid = r.paid + excluded.paid;
    end if;
    if tg_op in ('UPDATE', 'INSERT') then
        insert into receivable_year as r (sn, fy, discount, paid)
        select n.sn, n.fy, sum(n.discount), sum(n.total + n.tds)
        from new_rows n
        where n.sn is not null and n.fy is not null
        group by n.sn, n.fy
        on conflict (sn, fy) do update
            set discount = r.discount + excluded.discount,
                paid = r.paid + excluded.paid;
    end if;
    return null;
end
$$;

drop trigger if exists invoice_receivable_year_insert on invoice;
drop trigger if exists invoice_receivable_year_update on invoice;
drop trigger if exists invoice_receivable_year_delete on invoice;
create trigger invoice_receivable_year_insert after insert on invoice
    referencing new table as new_rows
    for each statement execute function receivable_year_invoice();
create trigger invoice_receivable_year_update after update on invoice
    referencing old table as old_rows new table as new_rows
    for each statement execute function receivable_year_invoice();
create trigger invoice_receivable_year_delete after delete on invoice
    referencing old table as old_rows
    for each statement execute function receivable_year_invoice();

drop trigger if exists cashreceipt_receivable_year_insert on cashreceipt;
drop trigger if exists cashreceipt_receivable_year_update on cashreceipt;
drop trigger if exists cashreceipt_receivable_year_delete on cashreceipt;
create trigger cashreceipt_receivable_year_insert after insert on cashreceipt
    referencing new table as new_rows
    for each statement execute function receivable_year_receipt();
create trigger cashreceipt_receivable_year_update after update on cashreceipt
    referencing old table as old_rows new table as new_rows
    for each statement execute function receivable_year_receipt();
create trigger cashreceipt_receivable_year_delete after delete on cashreceipt
    referencing old table as old_rows
    for each statement execute function receivable_year_receipt();

-- The rows written before the triggers.
delete from receivable_year;
insert into receivable_year (sn, fy, invoices, invoiced)
select i.sn, i.fy, count(*), sum(i.amount)
from invoice i
where i.sn is not null and i.fy is not null
group by i.sn, i.fy;
insert into receivable_year as r (sn, fy, discount, paid)
select c.sn, c.fy, sum(c.discount), sum(c.total + c.tds)
from cashreceipt c
where c.sn is not null and c.fy is not null
group by c.sn, c.fy
on conflict (sn, fy) do update
    set discount = excluded.discount,
        paid = excluded.paid;

-- Text matched anywhere, in any letter case, its wildcards taken literally.
create or replace function orv_contains(haystack varchar, needle varchar)
returns boolean language sql immutable as $$
    select coalesce(needle, '') = ''
        or haystack ilike '%' || replace(replace(replace(needle, '\', '\\'), '%', '\%'),
                                         '_', '\_') || '%'
$$;

-- One row per contract row: the site's staff, group, version and contact, the due of all
-- its invoices, its last invoice, receipt and visit days (BS), and for the current fiscal
-- year (4, the PREFIX item) and the four before it (3 .. 0) what was invoiced (INV), the
-- receipts' discount (DISC) and what they settled in money and TDS (PAID), each counted in
-- the year its row carries (fy).
--
-- p_staff and p_sector 0 take every one; p_status '--All--' takes every status. The three
-- flags each admit a class of rows: no invoice in the five years, an invoice still due,
-- invoiced in the five years and nothing due. No flag set admits every row.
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
set random_page_cost = 1.1 as $$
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
    with picked as (
        select c.sn, c.id, c.firmname, c.regno, c.annualfee, c.status,
               s.staff, s.grpid, s.program_version_id, s.supervisor, s.address, s.mobile,
               s.telephone
        from client c
        left join clientinfo s on s.id = c.id
        where (coalesce(p_staff, 0) = 0 or s.staff = p_staff)
          and (coalesce(p_sector, 0) = 0 or s.sector = p_sector)
          and (coalesce(p_status, '--All--') = '--All--' or c.status = p_status)
          and (orv_contains(c.firmname, p_search) or orv_contains(s.address, p_search))
    ),
    -- The due comes from the open invoices alone.
    yr as (
        select b.sn,
               sum(b.invoices) as invoices,
               sum(b.invoiced) filter (where b.fy = y[1]) as inv4,
               sum(b.invoiced) filter (where b.fy = y[2]) as inv3,
               sum(b.invoiced) filter (where b.fy = y[3]) as inv2,
               sum(b.invoiced) filter (where b.fy = y[4]) as inv1,
               sum(b.invoiced) filter (where b.fy = y[5]) as inv0,
               sum(b.discount) filter (where b.fy = y[1]) as disc4,
               sum(b.paid) filter (where b.fy = y[1]) as paid4,
               sum(b.discount) filter (where b.fy = y[2]) as disc3,
               sum(b.paid) filter (where b.fy = y[2]) as paid3,
               sum(b.discount) filter (where b.fy = y[3]) as disc2,
               sum(b.paid) filter (where b.fy = y[3]) as paid2,
               sum(b.discount) filter (where b.fy = y[4]) as disc1,
               sum(b.paid) filter (where b.fy = y[4]) as paid1,
               sum(b.discount) filter (where b.fy = y[5]) as disc0,
               sum(b.paid) filter (where b.fy = y[5]) as paid0
        from receivable_year b
        where b.fy = any (y)
        group by b.sn
    ),
    owing as (
        select i.sn, sum(i.amount - i.paid) as due, bool_or(i.amount > i.paid) as owes
        from invoice i
        where i.amount <> i.paid
        group by i.sn
    ),
    chosen as materialized (
        select x.*, i.inv4, i.inv3, i.inv2, i.inv1, i.inv0, o.due,
               i.disc4, i.paid4, i.disc3, i.paid3, i.disc2, i.paid2, i.disc1, i.paid1,
               i.disc0, i.paid0,
               (select max(a.ddate) from invoice a where a.sn = x.sn) as last_inv,
               (select max(a.ddate) from cashreceipt a where a.sn = x.sn) as last_r,
               (select max(a.ddate) from clientvisit a where a.sn = x.sn) as last_v
        from picked x
        left join yr i on i.sn = x.sn
        left join owing o on o.sn = x.sn
        where v_all
           or (p_noinvoice = 1 and coalesce(i.invoices, 0) = 0)
           or (p_invoice = 1 and coalesce(o.owes, false))
           or (p_paid = 1 and coalesce(i.invoices, 0) > 0 and not coalesce(o.owes, false))
    )
    select (row_number() over (order by e.empname, k.firmname, k.sn))::integer,
           e.empname::varchar,
           g.groupname::varchar,
           pv.version_name::varchar,
           k.firmname::varchar,
           k.supervisor::varchar,
           k.address::varchar,
           k.regno::varchar,
           k.mobile::varchar,
           k.telephone::varchar,
           k.annualfee,
           k.status::varchar,
           round(coalesce(k.due, 0), 2),
           (select d.bs_date from calendar d where d.ad_date = k.last_inv)::varchar,
           (select d.bs_date from calendar d where d.ad_date = k.last_r)::varchar,
           (select d.bs_date from calendar d where d.ad_date = k.last_v)::varchar,
           round(coalesce(k.inv4, 0), 2), round(coalesce(k.disc4, 0), 2),
           round(coalesce(k.paid4, 0), 2),
           round(coalesce(k.inv3, 0), 2), round(coalesce(k.disc3, 0), 2),
           round(coalesce(k.paid3, 0), 2),
           round(coalesce(k.inv2, 0), 2), round(coalesce(k.disc2, 0), 2),
           round(coalesce(k.paid2, 0), 2),
           round(coalesce(k.inv1, 0), 2), round(coalesce(k.disc1, 0), 2),
           round(coalesce(k.paid1, 0), 2),
           round(coalesce(k.inv0, 0), 2), round(coalesce(k.disc0, 0), 2),
           round(coalesce(k.paid0, 0), 2)
    from chosen k
    left join emplist e on e.id = k.staff
    left join clientgroup g on g.grpid = k.grpid
    left join program_version pv on pv.sn = k.program_version_id
    order by e.empname, k.firmname, k.sn;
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
          from invoice i
          where i.amount <> i.paid and i.amount > i.paid
          group by i.sn
          having count(*) > 1) d
    join client c on c.sn = d.sn
    order by c.firmname, c.sn
$$;
