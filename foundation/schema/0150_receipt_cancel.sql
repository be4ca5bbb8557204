-- Cancelling a receipt undoes its post: the invoice's paid falls by what the
-- receipt settled, its ledger lines go, and the row itself moves to
-- cashreceipt_cancelled. The number stays taken there, so a cancelled number
-- is never given to another receipt and the paper trail keeps no hole.

create table cashreceipt_cancelled (
    r_no         varchar(11) not null,
    fy           varchar(1),
    firm         integer,
    id           integer,
    sn           integer,
    inv_no       varchar(11),
    amount       numeric(12,2),
    staff        integer,
    cash         integer,
    bankname     varchar(50),
    chequeno     varchar(50),
    cheque_date  date,
    ac_code      integer,
    userid       integer,
    deposit_date date,
    ddate        date,
    total        numeric(12,2),
    discount     numeric(12,2),
    tds          numeric(12,2),
    new          smallint,
    remarks      varchar(100),
    mobileno     varchar,
    docno        varchar(11),
    staff1       integer,
    ledgerpost   smallint,
    bs_month     varchar(7),
    cancelled_at timestamp not null default getdate()
);
create unique index cashreceipt_cancelled_r_no on cashreceipt_cancelled (r_no);
create index cashreceipt_cancelled_firm_fy_r_no on cashreceipt_cancelled (firm, fy, r_no);

-- The receipt of that number cancelled; an unknown number is an error. Takes
-- the receipts' key lock, as numbering does, so a number being given out
-- meanwhile sees the cancelled one.
create or replace function sp_CashReceiptCancel(p_r_no varchar)
returns table (r_no varchar, inv_no varchar, amount numeric)
language plpgsql as $$
declare
    v_row cashreceipt%rowtype;
begin
    perform pg_advisory_xact_lock(hashtext('cashreceipt'));
    select c.* into v_row from cashreceipt c where upper(c.r_no) = upper(p_r_no) for update;
    if not found then
        raise exception 'Receipt % not found', p_r_no using errcode = 'P0002';
    end if;
    update invoice i set paid = i.paid - v_row.amount where i.inv_no = v_row.inv_no;
    delete from ledger l where l.vr_no = v_row.r_no and l.vr_type = 'RE';
    insert into cashreceipt_cancelled (
        r_no, fy, firm, id, sn, inv_no, amount, staff, cash, bankname, chequeno,
        cheque_date, ac_code, userid, deposit_date, ddate, total, discount, tds, new,
        remarks, mobileno, docno, staff1, ledgerpost, bs_month)
    values (
        v_row.r_no, v_row.fy, v_row.firm, v_row.id, v_row.sn, v_row.inv_no, v_row.amount,
        v_row.staff, v_row.cash, v_row.bankname, v_row.chequeno, v_row.cheque_date,
        v_row.ac_code, v_row.userid, v_row.deposit_date, v_row.ddate, v_row.total,
        v_row.discount, v_row.tds, v_row.new, v_row.remarks, v_row.mobileno, v_row.docno,
        v_row.staff1, v_row.ledgerpost, v_row.bs_month);
    delete from cashreceipt c where c.r_no = v_row.r_no;
    return query select v_row.r_no, v_row.inv_no, v_row.amount;
end
$$;
