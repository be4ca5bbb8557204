-- A cheque receipt is received with the receipt, cleared when the bank pays it
-- (the receipt book's cheque posting) or bounced. cashreceipt.cheque_state says
-- where the cheque stands now (empty for cash); cheque_state_history keeps each
-- step: its day, the reason of a bounce, who made it, from which workstation and
-- when. "Cheques in Hand" is a menu item of its own.

alter table cashreceipt add column cheque_state varchar(8)
    check (cheque_state in ('Received', 'Cleared', 'Bounced'));

create table cheque_state_history (
    sno        bigint generated always as identity primary key,
    r_no       varchar(11) not null,
    state      varchar(8) not null check (state in ('Received', 'Cleared', 'Bounced')),
    ddate      date not null,
    reason     varchar(100),
    userid     integer,
    station    varchar(128),
    entered_at timestamp not null default getdate()
);
-- Each state at most once a cheque: a second bounce or clearing is refused here too.
create unique index cheque_state_history_r_no_state on cheque_state_history (r_no, state);

-- The program says the state of each cheque it writes and keeps its history.
-- A cheque written without one (by another program on the same database) is
-- taken as the step below takes the cheques on record, history and all.
create or replace function cashreceipt_cheque_state() returns trigger
language plpgsql as $$
begin
    if coalesce(new.cash, 0) = 0 and new.cheque_state is null then
        new.cheque_state :=
            case when coalesce(new.ledgerpost, 0) = 1 then 'Cleared' else 'Received' end;
        insert into cheque_state_history (r_no, state, ddate, userid)
        values (new.r_no, 'Received', coalesce(new.ddate, getdate()::date), new.userid);
        if new.cheque_state = 'Cleared' then
            insert into cheque_state_history (r_no, state, ddate)
            values (new.r_no, 'Cleared', coalesce(new.ddate, getdate()::date));
        end if;
    end if;
    return new;
end
$$;
create trigger cashreceipt_cheque_state before insert on cashreceipt
    for each row execute function cashreceipt_cheque_state();

-- The cheques on record: received on the receipt's day, and those already posted
-- cleared on the day of their ledger lines (a payment taken with an invoice has
-- none: its receipt's day).
insert into cheque_state_history (r_no, state, ddate, userid)
select c.r_no, 'Received', coalesce(c.ddate, getdate()::date), c.userid
from cashreceipt c
where coalesce(c.cash, 0) = 0;

insert into cheque_state_history (r_no, state, ddate)
select c.r_no, 'Cleared',
       coalesce((select min(l.ddate) from ledger l
                 where l.vr_no = c.r_no and l.vr_type = 'RE'),
                c.ddate, getdate()::date)
from cashreceipt c
where coalesce(c.cash, 0) = 0 and coalesce(c.ledgerpost, 0) = 1;

update cashreceipt c
set cheque_state = case when coalesce(c.ledgerpost, 0) = 1 then 'Cleared' else 'Received' end
where coalesce(c.cash, 0) = 0;

-- Cheques in hand by day; the receipt book's totals leave bounced cheques out and
-- still read a year from the index alone.
create index cashreceipt_in_hand on cashreceipt (ddate, r_no) where cheque_state = 'Received';
drop index if exists cashreceipt_book;
create index cashreceipt_book on cashreceipt (ddate, r_no)
    include (sn, total, discount, tds, amount, staff, staff1, cash, ledgerpost, cheque_state);

insert into menusys (menuid, menuname) values (53, 'Cheques in Hand');
