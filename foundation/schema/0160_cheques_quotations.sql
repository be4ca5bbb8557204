-- Cheque leaf positions, the web application's quotations and templates, and the
-- staffwise collection against target of one BS month.

-- Stores the positions of one bank account's cheque leaf: a new row, or the
-- account's row changed. The payee address position is not set here.
create or replace function sp_ChequeSlipPrintSetup(
    p_ac_code integer, p_top_margin double precision,
    p_left_date_top double precision, p_left_date_left double precision,
    p_left_party_top double precision, p_left_party_left double precision,
    p_left_naration_top double precision, p_left_naration_left double precision,
    p_left_amount_top double precision, p_left_amount_left double precision,
    p_right_date_top double precision, p_right_date_left double precision,
    p_right_party_top double precision, p_right_party_left double precision,
    p_right_inwords_top double precision, p_right_inwords_left double precision,
    p_right_amount_top double precision, p_right_amount_left double precision,
    p_day1 double precision, p_day2 double precision,
    p_month1 double precision, p_month2 double precision,
    p_year1 double precision, p_year2 double precision,
    p_year3 double precision, p_year4 double precision)
returns void
language plpgsql as $$
begin
    if p_ac_code is null then
        raise exception 'Ac Code: enter the bank account''s code.';
    end if;
    insert into cheque_slip_print (
        ac_code, top_margin, Left_Date_Top, Left_Date_Left, Left_Party_Top, Left_Party_Left,
        Left_Naration_Top, Left_Naration_Left, Left_Amount_Top, Left_Amount_Left,
        Right_Date_Top, Right_Date_Left, Right_Party_Top, Right_Party_Left,
        Right_Inwords_Top, Right_Inwords_Left, Right_Amount_Top, Right_Amount_Left,
        day1, day2, month1, month2, year1, year2, year3, year4)
    values (
        p_ac_code, p_top_margin, p_left_date_top, p_left_date_left, p_left_party_top,
        p_left_party_left, p_left_naration_top, p_left_naration_left, p_left_amount_top,
        p_left_amount_left, p_right_date_top, p_right_date_left, p_right_party_top,
        p_right_party_left, p_right_inwords_top, p_right_inwords_left, p_right_amount_top,
        p_right_amount_left, p_day1, p_day2, p_month1, p_month2, p_year1, p_year2, p_year3,
        p_year4)
    on conflict (ac_code) do update set
        top_margin = excluded.top_margin,
        Left_Date_Top = excluded.Left_Date_Top,
        Left_Date_Left = excluded.Left_Date_Left,
        Left_Party_Top = excluded.Left_Party_Top,
        Left_Party_Left = excluded.Left_Party_Left,
        Left_Naration_Top = excluded.Left_Naration_Top,
        Left_Naration_Left = excluded.Left_Naration_Left,
        Left_Amount_Top = excluded.Left_Amount_Top,
        Left_Amount_Left = excluded.Left_Amount_Left,
        Right_Date_Top = excluded.Right_Date_Top,
        Right_Date_Left = excluded.Right_Date_Left,
        Right_Party_Top = excluded.Right_Party_Top,
        Right_Party_Left = excluded.Right_Party_Left,
        Right_Inwords_Top = excluded.Right_Inwords_Top,
        Right_Inwords_Left = excluded.Right_Inwords_Left,
        Right_Amount_Top = excluded.Right_Amount_Top,
        Right_Amount_Left = excluded.Right_Amount_Left,
        day1 = excluded.day1,
        day2 = excluded.day2,
        month1 = excluded.month1,
        month2 = excluded.month2,
        year1 = excluded.year1,
        year2 = excluded.year2,
        year3 = excluded.year3,
        year4 = excluded.year4;
end
$$;

-- Quotations whose reference, client, address, attention or detail holds the
-- text, in any letter case (the text is matched as it is: % and _ are no
-- wildcards); the newest first.
create or replace function sp_quotationReport(p_search varchar)
returns table (
    bs_date    varchar,
    refno      varchar,
    clientname varchar,
    address    varchar,
    attn       varchar,
    detail     text,
    ddate      date,
    userid     integer)
language sql stable as $$
    select k.bs_date::varchar, q.refno::varchar, q.clientname, q.address, q.attn, q.detail,
           q.ddate, q.userid
    from quotation q
    left join calendar k on k.ad_date = q.ddate
    where coalesce(p_search, '') = ''
       or strpos(lower(q.refno), lower(p_search)) > 0
       or strpos(lower(q.clientname), lower(p_search)) > 0
       or strpos(lower(q.address), lower(p_search)) > 0
       or strpos(lower(q.attn), lower(p_search)) > 0
       or strpos(lower(q.detail), lower(p_search)) > 0
    order by q.ddate desc nulls last, q.refno desc
$$;

create or replace function sp_quotationTemplateSelect()
returns table (sn integer, title varchar, detail text)
language sql stable as $$
    select t.sn, t.title, t.detail
    from quotation_template t
    order by t.sn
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
        from invoice i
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
        from cashreceipt r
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
