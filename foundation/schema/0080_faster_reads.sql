-- Reads of the main menu and the client screens on a house of real size.

-- The database fits in memory, so an index look-up costs about what a
-- sequential page does. Set for the database where this script may (its
-- owner); the procedures below carry it themselves as well.
do $$
begin
    execute format('alter database %I set random_page_cost = 1.1', current_database());
exception when insufficient_privilege then
    raise notice 'random_page_cost of the database left as it is';
end
$$;

-- The client search copies every contract row with the date of its latest
-- invoice: read from this index alone, in order, instead of hashing every
-- invoice row.
create index invoice_id_sn_ddate on invoice (id, sn, ddate);

-- The three procedures the main menu re-reads every ten seconds touch a few
-- hundred rows through indexes. With the default cost of a random page the
-- planner hashes whole tables (the calendar, all clients) to join them.
alter function sp_StaffLoginByDate(date) set random_page_cost = 1.1;
alter function sp_visitwithworksheet(date, date) set random_page_cost = 1.1;
alter function sp_StaffDueSummary() set random_page_cost = 1.1;

-- Same rows as before: the open invoices are summed per contract row first
-- (a few thousand invoices to some hundreds of rows), and the clients are
-- read once for both the account and the name.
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
           o.vatbill::numeric(12,2),
           o.advance::numeric(12,2),
           o.due::numeric(12,2),
           greatest(o.acc, 0)
    from open_inv o
    join owed r on r.sn = o.sn
    left join clientinfo ci on ci.id = r.id
    left join emplist e on e.id = ci.staff
    left join ac_code a on a.ac_code = o.acc
    order by coalesce(e.empname, ''), o.due desc;
end
$$;
