-- The billing tables that came with the AMC run, the due reminders and the cheque states keep
-- the audit trail as the money documents do, and a cancelled invoice takes its part in them
-- back.

-- A cancelled run invoice frees its period: the period's row is marked with the cancel, not
-- deleted, and only unmarked rows hold a period.
alter table amcrun add column if not exists cancelled_at timestamp;
alter table amcrun drop constraint if exists amcrun_period;
create unique index if not exists amcrun_period on amcrun (sn, fy, period)
    where cancelled_at is null;

create or replace function amcrun_invoice_cancelled() returns trigger
language plpgsql as $$
begin
    update amcrun r set cancelled_at = new.cancelled_at
    where r.inv_no = new.inv_no and r.cancelled_at is null;
    return null;
end
$$;

drop trigger if exists invoice_amcrun_cancelled on invoice;
create trigger invoice_amcrun_cancelled after update of cancelled_at on invoice
    for each row when (old.cancelled_at is null and new.cancelled_at is not null)
    execute function amcrun_invoice_cancelled();

-- A bounced cheque settled nothing: it does not hold its invoice back from a cancel.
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
               where c.inv_no = p_inv_no and c.cancelled_at is null
                 and c.cheque_state is distinct from 'Bounced') then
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

-- Inserts and updates logged, deletes refused, on each of them (the key column logged as the
-- document).
do $$
declare
    t record;
begin
    for t in select * from (values ('amcrun', 'inv_no'), ('duereminder', 'sno'),
                                   ('duereminder_invoice', 'inv_no'),
                                   ('cheque_state_history', 'r_no')) v(name, key)
    loop
        execute format('drop trigger if exists %1$s_audit_insert on %1$I;
                        drop trigger if exists %1$s_audit_update on %1$I;
                        drop trigger if exists %1$s_audit_delete on %1$I;
                        drop trigger if exists %1$s_audit_truncate on %1$I;
                        create trigger %1$s_audit_insert after insert on %1$I
                            referencing new table as new_rows
                            for each statement execute function audit_inserted(%2$L);
                        create trigger %1$s_audit_update after update on %1$I
                            for each row execute function audit_updated(%2$L);
                        create trigger %1$s_audit_delete before delete on %1$I
                            for each statement execute function audit_refuse_delete();
                        create trigger %1$s_audit_truncate before truncate on %1$I
                            for each statement execute function audit_refuse_delete();',
                       t.name, t.key);
    end loop;
end
$$;

-- The open-invoice and book indexes carry the cancel mark, so that the sums that leave
-- cancelled documents out still read the index alone.
drop index if exists invoice_open_staff;
create index invoice_open_staff on invoice (staff) include (amount, paid, cancelled_at)
    where amount <> paid;
drop index if exists invoice_open_sn;
create index invoice_open_sn on invoice (sn)
    include (amount, paid, ddate, original_inv, cancelled_at)
    where amount <> paid;
drop index if exists invoice_sn_ddate;
create index invoice_sn_ddate on invoice (sn, ddate) include (amount, paid, cancelled_at);
drop index if exists invoice_unpaid;
create index invoice_unpaid on invoice (sn)
    include (inv_no, ddate, payment_date, staff, firm, amount, paid, cancelled_at)
    where amount > paid;
drop index if exists invoice_book;
create index invoice_book on invoice (ddate, inv_no)
    include (sn, amount, paid, staff, firm, salestype, distribute, original_inv, payment_date,
             cancelled_at);
drop index if exists cashreceipt_book;
create index cashreceipt_book on cashreceipt (ddate, r_no)
    include (sn, total, discount, tds, amount, staff, staff1, cash, ledgerpost, cheque_state,
             cancelled_at);
