-- Sound money: no amount below zero, one receipt letter per firm, and sums of
-- amounts that never overflow the width of a single amount.

-- A database made before these rules may hold rows they refuse. Those rows are
-- named and nothing is changed: the administrator corrects them and runs the
-- upgrade again. All problems are gathered first, so one run names them all.
do $$
declare
    v_problems text[] := '{}';
    v_check    record;
    v_count    bigint;
    v_rows     text;
begin
    for v_check in
        select *
        from (values
            ('invoice',     'amount',    $l$inv_no$l$),
            ('invoice',     'paid',      $l$inv_no$l$),
            ('cashreceipt', 'amount',    $l$r_no$l$),
            ('cashreceipt', 'total',     $l$r_no$l$),
            ('cashreceipt', 'discount',  $l$r_no$l$),
            ('cashreceipt', 'tds',       $l$r_no$l$),
            ('ledger',      'debit',     $l$'voucher ' || coalesce(vr_no, '?') || ' line ' || coalesce(sn::text, '?') || ' account ' || coalesce(ac_code::text, '?')$l$),
            ('ledger',      'credit',    $l$'voucher ' || coalesce(vr_no, '?') || ' line ' || coalesce(sn::text, '?') || ' account ' || coalesce(ac_code::text, '?')$l$),
            ('client',      'annualfee', $l$'contract row ' || sn || ' ' || coalesce(firmname, '')$l$),
            ('clientinfo',  'prog_rate', $l$'site ' || id$l$)
        ) as c (tbl, col, label)
    loop
        execute format(
            'select count(*), string_agg(lbl || '' ('' || val || '')'', '', '' order by n) '
            '       filter (where n <= 10) '
            'from (select %s as lbl, %I::text as val, row_number() over (order by %s) as n '
            '      from %I where %I < 0) x',
            v_check.label, v_check.col, v_check.label, v_check.tbl, v_check.col)
        into v_count, v_rows;
        if v_count > 0 then
            v_problems := v_problems || format('%s.%s below 0: %s%s', v_check.tbl, v_check.col,
                v_rows, case when v_count > 10 then format(' and %s more', v_count - 10) else '' end);
        end if;
    end loop;

    -- Receipt numbers carry the firm's letter while each firm counts its own serials,
    -- so two firms with one letter would number the same receipt twice. Letters are
    -- compared without regard to case, as receipt numbers are looked up.
    for v_check in
        select upper(f.firmtype) as letter,
               string_agg(format('firm %s (%s)', f.firm, coalesce(f.firmname, '')), ', '
                          order by f.firm) as firms
        from firms f
        where btrim(f.firmtype) <> ''
        group by upper(f.firmtype)
        having count(*) > 1
        order by 1
    loop
        v_problems := v_problems || format('firms sharing the receipt letter %s: %s',
                                           v_check.letter, v_check.firms);
    end loop;

    if cardinality(v_problems) > 0 then
        raise exception '%', 'Rows this version refuses; nothing was changed. Correct them '
                             || 'and run the upgrade again:' || E'\n  '
                             || array_to_string(v_problems, E'\n  ');
    end if;
end
$$;

-- ---------------------------------------------------------------------------
-- No money below zero
-- ---------------------------------------------------------------------------

-- A refund or a correction is a document of its own, never a negative amount;
-- a receipt's amount is its total, discount and TDS together.
alter table invoice
    add constraint invoice_amount_not_negative check (amount >= 0),
    add constraint invoice_paid_not_negative check (paid >= 0);

alter table cashreceipt
    add constraint cashreceipt_amount_not_negative check (amount >= 0),
    add constraint cashreceipt_total_not_negative check (total >= 0),
    add constraint cashreceipt_discount_not_negative check (discount >= 0),
    add constraint cashreceipt_tds_not_negative check (tds >= 0);

-- A line is on one side only: what would be a negative debit is a credit.
alter table Ledger
    add constraint ledger_debit_not_negative check (debit >= 0),
    add constraint ledger_credit_not_negative check (credit >= 0);

alter table client
    add constraint client_annualfee_not_negative check (annualfee >= 0);

alter table clientinfo
    add constraint clientinfo_prog_rate_not_negative check (prog_rate >= 0);

-- ---------------------------------------------------------------------------
-- One receipt letter per firm
-- ---------------------------------------------------------------------------

-- A firm without a letter yet is left out: it gets one when it is next saved.
create unique index firms_firmtype_unique on firms (upper(firmtype))
    where btrim(firmtype) <> '';

-- As before, a firm keeps the letter it has, and a new one gets the letter of its
-- number (1 = A, 2 = B, ...). So does a firm still without a letter. When another
-- firm holds that letter, the first free one is taken; there are as many letters
-- as firm numbers, so one is always free.
create or replace function sp_update_firms(
    p_firmname  varchar,
    p_active    integer,
    p_regno     varchar,
    p_shortfirm varchar,
    p_store     integer,
    p_count     integer,
    p_firm      integer,
    p_x1        integer,
    p_x2        integer,
    p_pan       varchar)
returns void
language plpgsql as $$
declare
    v_type varchar(1);
begin
    -- Two new firms saved at once would otherwise pick the same free letter.
    perform pg_advisory_xact_lock(hashtext('firms'));
    select nullif(btrim(f.firmtype), '') into v_type
    from firms f
    where f.firm = p_firm;
    if v_type is null then
        select c.letter into v_type
        from (select chr(ascii('A') + p_firm - 1) as letter, 0 as pref
              union all
              select chr(ascii('A') + g), 1
              from generate_series(0, 25) as g) c
        where not exists (select 1
                          from firms f
                          where upper(f.firmtype) = c.letter
                            and f.firm <> p_firm)
        order by c.pref, c.letter
        limit 1;
    end if;
    insert into firms as f (firm, firmname, active, RegNo, shortfirm, store, ac_code, firm_pan, firmtype)
    values (p_firm, p_firmname, p_active, p_regno, p_shortfirm, p_store, p_count, p_pan, v_type)
    on conflict (firm) do update
    set firmname  = excluded.firmname,
        active    = excluded.active,
        RegNo     = excluded.RegNo,
        shortfirm = excluded.shortfirm,
        store     = excluded.store,
        ac_code   = excluded.ac_code,
        firm_pan  = excluded.firm_pan,
        firmtype  = excluded.firmtype;
end
$$;

-- ---------------------------------------------------------------------------
-- Sums of amounts as plain numerics
-- ---------------------------------------------------------------------------

-- A single amount fits numeric(12,2); a sum of them need not. The results keep
-- two places (round(..., 2)) without a limit on their width.

create or replace function sp_InvoiceclientDue(p_sn integer)
returns table (due numeric)
language plpgsql stable as $$
begin
    return query
    select round(coalesce(sum(i.amount - i.paid), 0), 2)
    from invoice i
    where i.sn = p_sn;
end
$$;

-- A changed result type needs a new function; the settings of the old one go
-- with it and are given again here.
drop function sp_visitwithworksheet(date, date);
create function sp_visitwithworksheet(p_from date, p_to date)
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

drop function sp_StaffDueSummary();
create function sp_StaffDueSummary()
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

drop function sp_DueListFromAccount();
create function sp_DueListFromAccount()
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
           (current_date - o.oldest)::integer,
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
