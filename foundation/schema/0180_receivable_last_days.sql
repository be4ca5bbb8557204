-- The fiscal-yearwise due without a look-up per contract row: the last invoice, receipt and
-- visit days are kept per contract row by the writes themselves, and the five years are read
-- as five ranges of the yearly table instead of one sum per year and row.

-- The yearly rows of one fiscal year in contract-row order, read from the index alone.
create index if not exists receivable_year_fy on receivable_year (fy, sn)
    include (invoices, invoiced, discount, paid);

create table if not exists receivable_last (
    sn          integer primary key,
    invoice_day date,
    receipt_day date,
    visit_day   date,
    -- The same days in BS, as the list shows them.
    invoice_bs  varchar(10),
    receipt_bs  varchar(10),
    visit_bs    varchar(10)
);

-- Keeps one kind of day (the trigger's argument: invoice, receipt or visit) for the contract
-- rows a statement wrote. An insert can only move a day later; an edit or a delete may take
-- away the last one, so those read the contract row's last day again from its (sn, ddate)
-- index, and only for rows whose contract row or day changed.
create or replace function receivable_last_keep() returns trigger
language plpgsql as $$
declare
    kind text := tg_argv[0];
    touched text;
begin
    if tg_op = 'INSERT' then
        touched := 'select n.sn, max(n.ddate) as day from new_rows n group by n.sn';
    else
        touched := format('select t.sn, (select max(a.ddate) from %I a where a.sn = t.sn) as day
                           from (%s) t group by t.sn',
                          tg_table_name,
                          case tg_op
                              when 'DELETE' then 'select o.sn from old_rows o'
                              else 'select o.sn, o.ddate from old_rows o
                                    union
                                    select n.sn, n.ddate from new_rows n
                                    except
                                    (select o.sn, o.ddate from old_rows o
                                     intersect
                                     select n.sn, n.ddate from new_rows n)'
                          end);
    end if;
    execute format('insert into receivable_last as r (sn, %1$I, %2$I)
                    select t.sn, t.day, (select c.bs_date from calendar c where c.ad_date = t.day)
                    from (%3$s) t
                    where t.sn is not null
                    on conflict (sn) do update
                        set %1$I = excluded.%1$I, %2$I = excluded.%2$I
                        where %4$s',
                   kind || '_day', kind || '_bs', touched,
                   case tg_op
                       when 'INSERT' then format('r.%1$I < excluded.%1$I or r.%1$I is null',
                                                 kind || '_day')
                       else format('r.%1$I is distinct from excluded.%1$I', kind || '_day')
                   end);
    return null;
end
$$;

drop trigger if exists invoice_receivable_last_insert on invoice;
drop trigger if exists invoice_receivable_last_update on invoice;
drop trigger if exists invoice_receivable_last_delete on invoice;
create trigger invoice_receivable_last_insert after insert on invoice
    referencing new table as new_rows
    for each statement execute function receivable_last_keep('invoice');
create trigger invoice_receivable_last_update after update on invoice
    referencing old table as old_rows new table as new_rows
    for each statement execute function receivable_last_keep('invoice');
create trigger invoice_receivable_last_delete after delete on invoice
    referencing old table as old_rows
    for each statement execute function receivable_last_keep('invoice');

drop trigger if exists cashreceipt_receivable_last_insert on cashreceipt;
drop trigger if exists cashreceipt_receivable_last_update on cashreceipt;
drop trigger if exists cashreceipt_receivable_last_delete on cashreceipt;
create trigger cashreceipt_receivable_last_insert after insert on cashreceipt
    referencing new table as new_rows
    for each statement execute function receivable_last_keep('receipt');
create trigger cashreceipt_receivable_last_update after update on cashreceipt
    referencing old table as old_rows new table as new_rows
    for each statement execute function receivable_last_keep('receipt');
create trigger cashreceipt_receivable_last_delete after delete on cashreceipt
    referencing old table as old_rows
    for each statement execute function receivable_last_keep('receipt');

drop trigger if exists clientvisit_receivable_last_insert on clientvisit;
drop trigger if exists clientvisit_receivable_last_update on clientvisit;
drop trigger if exists clientvisit_receivable_last_delete on clientvisit;
create trigger clientvisit_receivable_last_insert after insert on clientvisit
    referencing new table as new_rows
    for each statement execute function receivable_last_keep('visit');
create trigger clientvisit_receivable_last_update after update on clientvisit
    referencing old table as old_rows new table as new_rows
    for each statement execute function receivable_last_keep('visit');
create trigger clientvisit_receivable_last_delete after delete on clientvisit
    referencing old table as old_rows
    for each statement execute function receivable_last_keep('visit');

-- A calendar that is corrected (its projected years replaced) names the kept days anew.
create or replace function receivable_last_calendar() returns trigger
language plpgsql as $$
begin
    update receivable_last r
    set invoice_bs = b.invoice_bs, receipt_bs = b.receipt_bs, visit_bs = b.visit_bs
    from (select l.sn,
                 (select c.bs_date from calendar c where c.ad_date = l.invoice_day) as invoice_bs,
                 (select c.bs_date from calendar c where c.ad_date = l.receipt_day) as receipt_bs,
                 (select c.bs_date from calendar c where c.ad_date = l.visit_day) as visit_bs
          from receivable_last l) b
    where b.sn = r.sn
      and (r.invoice_bs, r.receipt_bs, r.visit_bs)
          is distinct from (b.invoice_bs, b.receipt_bs, b.visit_bs);
    return null;
end
$$;

drop trigger if exists calendar_receivable_last on calendar;
create trigger calendar_receivable_last after insert or update or delete on calendar
    for each statement execute function receivable_last_calendar();

-- The rows written before the triggers.
delete from receivable_last;
insert into receivable_last (sn, invoice_day, receipt_day, visit_day)
select s.sn,
       (select max(a.ddate) from invoice a where a.sn = s.sn),
       (select max(a.ddate) from cashreceipt a where a.sn = s.sn),
       (select max(a.ddate) from clientvisit a where a.sn = s.sn)
from (select a.sn from invoice a where a.sn is not null
      union
      select a.sn from cashreceipt a where a.sn is not null
      union
      select a.sn from clientvisit a where a.sn is not null) s;
update receivable_last r
set invoice_bs = (select c.bs_date from calendar c where c.ad_date = r.invoice_day),
    receipt_bs = (select c.bs_date from calendar c where c.ad_date = r.receipt_day),
    visit_bs = (select c.bs_date from calendar c where c.ad_date = r.visit_day);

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
        from invoice i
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
