-- The client search reads the client tables a page at a time instead of copying every client
-- into a table of the user's on each opening: the last invoice day of each contract row is
-- kept by the invoice writes, and names and PANs are found through trigram indexes in any
-- letter case.

create extension if not exists pg_trgm;

-- The last invoice day of a contract row under the client id its invoices carry: a contract
-- row moved to another client shows no last invoice until one is written under the new id.
create table if not exists client_last_invoice (
    sn    integer not null,
    id    integer not null,
    ddate date    not null,
    primary key (sn, id)
);

-- Reads the last day again for the given (contract row, client) pairs: an edit or a delete
-- may have taken away the last one.
create or replace function client_last_invoice_recount(sns integer[], ids integer[])
returns void
language sql as $$
    with fresh as (
        select t.sn, t.id,
               (select max(i.ddate) from invoice i where i.sn = t.sn and i.id = t.id) as ddate
        from unnest(sns, ids) as t(sn, id)
    ), gone as (
        delete from client_last_invoice k
        using fresh f
        where k.sn = f.sn and k.id = f.id and f.ddate is null
    )
    insert into client_last_invoice as k (sn, id, ddate)
    select f.sn, f.id, f.ddate from fresh f where f.ddate is not null
    on conflict (sn, id) do update set ddate = excluded.ddate
        where k.ddate is distinct from excluded.ddate;
$$;

-- Keeps the rows for the (contract row, client) pairs a statement wrote. An insert can only
-- move a day later; an edit or a delete recounts the pairs whose key or day changed, from
-- the invoice's contract-row index (receipts rewriting paid amounts touch none).
create or replace function client_last_invoice_keep() returns trigger
language plpgsql as $$
declare
    sns integer[];
    ids integer[];
begin
    if tg_op = 'INSERT' then
        insert into client_last_invoice as k (sn, id, ddate)
        select n.sn, n.id, max(n.ddate)
        from new_rows n
        where n.sn is not null and n.id is not null and n.ddate is not null
        group by n.sn, n.id
        on conflict (sn, id) do update set ddate = excluded.ddate
            where k.ddate < excluded.ddate;
        return null;
    elsif tg_op = 'DELETE' then
        select array_agg(t.sn), array_agg(t.id) into sns, ids
        from (select distinct o.sn, o.id from old_rows o
              where o.sn is not null and o.id is not null) t;
    else
        select array_agg(t.sn), array_agg(t.id) into sns, ids
        from (select distinct c.sn, c.id
              from (select o.sn, o.id, o.ddate from old_rows o
                    union
                    select n.sn, n.id, n.ddate from new_rows n
                    except
                    (select o.sn, o.id, o.ddate from old_rows o
                     intersect
                     select n.sn, n.id, n.ddate from new_rows n)) c
              where c.sn is not null and c.id is not null) t;
    end if;
    if sns is not null then
        perform client_last_invoice_recount(sns, ids);
    end if;
    return null;
end
$$;

drop trigger if exists invoice_client_last_insert on invoice;
drop trigger if exists invoice_client_last_update on invoice;
drop trigger if exists invoice_client_last_delete on invoice;
create trigger invoice_client_last_insert after insert on invoice
    referencing new table as new_rows
    for each statement execute function client_last_invoice_keep();
create trigger invoice_client_last_update after update on invoice
    referencing old table as old_rows new table as new_rows
    for each statement execute function client_last_invoice_keep();
create trigger invoice_client_last_delete after delete on invoice
    referencing old table as old_rows
    for each statement execute function client_last_invoice_keep();

-- The invoices written before the triggers.
insert into client_last_invoice (sn, id, ddate)
select sn, id, max(ddate)
from invoice
where sn is not null and id is not null and ddate is not null
group by sn, id
on conflict (sn, id) do update set ddate = excluded.ddate;

-- The list in name order a page at a time; contract rows of one name in their own order.
create index if not exists client_firmname_sn on client (firmname, sn);
-- Parts of a name or PAN in any letter case.
create index if not exists client_firmname_trgm on client using gin (firmname gin_trgm_ops);
create index if not exists client_regno_trgm on client using gin (regno gin_trgm_ops);

-- The per-user copies the search made before are read no more.
do $$
declare
    t record;
begin
    for t in select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace
             where n.nspname = current_schema() and c.relkind = 'r'
               and c.relname ~ '^tclientsearch[0-9]+$' loop
        execute format('drop table %I', t.relname);
    end loop;
end
$$;
