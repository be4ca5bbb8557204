-- The client lists read each account's open dues and its last paying receipt; these keep
-- both to a few index entries per account instead of a pass over every invoice and receipt.
create index if not exists invoice_open_sn on invoice (sn) include (amount, paid)
    where amount <> paid;
create index if not exists cashreceipt_paying_sn on cashreceipt (sn, ddate)
    where total > 0;
